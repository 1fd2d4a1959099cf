#include "CliRun.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

CliRun Cli(const std::string& args, const std::string& dataRoot) { return CliEnv("", args, dataRoot); }

CliRun CliEnv(const std::string& env, const std::string& args, const std::string& dataRoot) {
  namespace fs = std::filesystem;
  static std::atomic<int> serial{0};
  const std::string errFile = (fs::temp_directory_path() / ("coolsel-cli-err-" + std::to_string(::getpid()) +
                                                            "-" + std::to_string(serial++)))
                                  .string();
  // The locale of the machine that runs the tests must not choose the program's language.
  const std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANG " + env + " '" + COOLSEL_CLI + "' --data '" +
                          dataRoot + "' " + args + " 2>'" + errFile + "'";
  CliRun r;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
    const int st = ::pclose(f);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  in.close();
  fs::remove(errFile);
  return r;
}
