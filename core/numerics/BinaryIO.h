// Binary record images of the catalogue files: little-endian int32, IEEE double and 80-bit
// extended values, fixed-capacity length-prefixed strings in Windows-1251, padding.
// Readers never throw and never trust a count: the first failure is kept (with the file name
// and the byte offset) and every later read returns zero, so a record loop checks ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace coolsel {

// Windows-1251 <-> UTF-8. A character outside the code page becomes "?"; malformed UTF-8 too.
std::string Cp1251ToUtf8(std::string_view bytes);
std::string Utf8ToCp1251(std::string_view text);

// 80-bit x87 extended image (10 bytes, little-endian) <-> long double, portable.
long double DecodeExtended(const unsigned char* p);
void EncodeExtended(long double v, unsigned char* p);

class BinaryReader {
 public:
  BinaryReader(std::string fileName, std::string_view data) : name_(std::move(fileName)), data_(data) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return ok() ? data_.size() - pos_ : 0; }
  bool atEnd() const { return pos_ >= data_.size(); }
  const std::string& fileName() const { return name_; }

  int32_t i32();
  double f64();
  long double f80();
  uint8_t u8();
  // Delphi-style short string: one length byte then `capacity` bytes; returned as UTF-8.
  std::string str(int capacity);
  void skip(std::size_t n);

  // Checks that `count` records of `recordSize` bytes fit in what remains; fails otherwise.
  bool expectRecords(int64_t count, std::size_t recordSize, std::string_view what);
  // Records a failure at the current offset (only the first failure is kept).
  void fail(std::string_view message);

 private:
  bool need(std::size_t n);
  std::string name_;
  std::string_view data_;
  std::size_t pos_ = 0;
  std::string error_;
};

class BinaryWriter {
 public:
  void i32(int32_t v);
  void f64(double v);
  void f80(long double v);
  void u8(uint8_t v);
  // Writes `capacity + 1` bytes: the length, the Windows-1251 text cut to capacity, zero padding.
  void str(std::string_view utf8, int capacity);
  void pad(std::size_t n, char fill = 0);
  const std::string& bytes() const { return out_; }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

enum class ReadStatus { Ok,
                        Missing,
                        Failed };

// Reads a whole file; Missing when it does not exist (callers treat that as an empty list).
// `maxBytes` guards against reading something absurd into memory.
ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::string& error,
                         std::size_t maxBytes = std::size_t(1) << 30);

// Writes a temporary file in the same folder, flushes it to disk, then renames it over `path`,
// so a failed save leaves the old file as it was. Returns false with a message on failure.
bool AtomicWriteFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace coolsel
