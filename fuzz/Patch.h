// The fixed-size binary files (catalogues, tables, lists) are hundreds of kilobytes, mostly
// numbers a mutator would need ages to reach at random. Their targets therefore start from the
// demo file of the data root the fuzz build made and let the input change it: the input is a
// list of edits, so a few bytes of input move a count, a length byte or a field anywhere in the
// file, cut it short or make it longer.
//
//   input  = flags, then edits: 3-byte offset (little-endian, modulo the file size + 1),
//            1-byte length n, n bytes written there (the file grows when they run past its end)
//   flags  bit 0: cut the file where the last edit ends (a truncation)
//          bits 1..7: free for the target (which second file to break, say)
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace coolsel::fuzz {

// The data root the fuzz build made, or COOLSEL_FUZZ_DATA.
inline std::string DataRoot() {
  if (const char* env = std::getenv("COOLSEL_FUZZ_DATA"); env && *env) return std::string(env) + "/";
#ifdef COOLSEL_FUZZ_DATA_DIR
  return COOLSEL_FUZZ_DATA_DIR "/";
#else
  return "data/";
#endif
}

// A demo file as bytes; when it is not there, `size` zero bytes (the targets still run, on less).
inline std::string DemoFile(const std::string& relative, std::size_t size) {
  std::ifstream in(DataRoot() + relative, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && bytes.empty()) bytes.assign(size, '\0');
  return bytes;
}

struct Patched {
  std::string bytes;
  uint8_t flags = 0;
};

inline Patched ApplyEdits(std::string base, std::string_view input) {
  Patched p;
  if (input.empty()) {
    p.bytes = std::move(base);
    return p;
  }
  p.flags = uint8_t(input[0]);
  std::size_t i = 1, end = 0;
  bool any = false;
  while (i + 4 <= input.size()) {
    const std::size_t off = (std::size_t(uint8_t(input[i])) | std::size_t(uint8_t(input[i + 1])) << 8 |
                             std::size_t(uint8_t(input[i + 2])) << 16) %
                            (base.size() + 1);
    std::size_t n = uint8_t(input[i + 3]);
    i += 4;
    if (n > input.size() - i) n = input.size() - i;
    if (off + n > base.size()) base.resize(off + n, '\0');
    base.replace(off, n, input.substr(i, n));
    i += n;
    end = off + n;
    any = true;
  }
  if ((p.flags & 1) && any) base.resize(end);
  p.bytes = std::move(base);
  return p;
}

// A folder of this process for the files the readers open by path; removed at exit.
class Scratch {
 public:
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "coolsel-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl + "/";
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& Dir() const { return dir_; }
  // Writes `bytes` to `relative` (folders made as needed) and gives the full path.
  std::string Put(const std::string& relative, std::string_view bytes) const {
    const std::string path = dir_ + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) std::abort();
    return path;
  }
  void Remove(const std::string& relative) const {
    std::error_code ec;
    std::filesystem::remove(dir_ + relative, ec);
  }
  // `relative` made a link to the data root's `demo` (a file or a folder), so a folder reader
  // finds the files the input does not change.
  void LinkDemo(const std::string& relative, const std::string& demo) const {
    const std::string path = dir_ + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) return;
    std::filesystem::create_symlink(DataRoot() + demo, path, ec);
  }

 private:
  std::string dir_;
};

inline Scratch& ScratchDir() {
  static Scratch s;
  return s;
}

}  // namespace coolsel::fuzz
