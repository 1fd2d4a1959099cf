// coolsel-benchlist: writes a dry-cooler list of COUNT designs made from a list file (the demo
// list by default) as the selection benchmarks make theirs, so that the command line can be timed
// on the same lists:
//   coolsel-benchlist OUT.DCList COUNT [FROM.DCList]
// Exit codes: 0 written, 2 bad arguments, 3 the source list unreadable or the output not written.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "../DCVariants.h"
#include "modules/DCList.h"

int main(int argc, char** argv) {
  using namespace coolsel;
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: coolsel-benchlist OUT.DCList COUNT [FROM.DCList]\n";
    return 2;
  }
  char* end = nullptr;
  const long count = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || count < 1 || count > 1000000) {
    std::cerr << "COUNT: a whole number from 1 to 1000000\n";
    return 2;
  }
  std::string from;
  if (argc == 4) {
    from = argv[3];
  } else {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    from = ((ec ? std::filesystem::path(".") : exe.parent_path()) / "data" / kDCListMain).string();
  }
  DCListArray demo;
  std::string error;
  if (ReadDCListFile(from, demo, error) != ReadStatus::Ok || demo.empty()) {
    std::cerr << from << ": " << (error.empty() ? "нет конструкций" : error) << "\n";
    return 3;
  }
  if (!WriteDCListFile(argv[1], bench::DCVariants(demo, int(count)), error)) {
    std::cerr << error << "\n";
    return 3;
  }
  return 0;
}
