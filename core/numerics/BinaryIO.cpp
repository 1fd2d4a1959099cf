#include "numerics/BinaryIO.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/DataRoot.h"

namespace coolsel {

namespace {

// Code points of Windows-1251 bytes 0x80..0xBF (0x98 is unassigned; it maps to U+0098 so that
// every byte survives a round trip). 0xC0..0xFF are U+0410..U+044F.
constexpr char32_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t DecodeByte(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

int EncodeCodePoint(char32_t c) {
  if (c < 0x80) return int(c);
  if (c >= 0x0410 && c <= 0x044F) return int(0xC0 + (c - 0x0410));
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) AppendUtf8(out, DecodeByte(b));
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    char32_t c;
    int len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      len = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool good = i + len <= text.size();
    for (int k = 1; good && k < len; ++k) {
      auto cb = static_cast<unsigned char>(text[i + k]);
      if ((cb & 0xC0) != 0x80) good = false;
      else
        c = (c << 6) | (cb & 0x3F);
    }
    if (!good) {
      out += '?';
      ++i;
      continue;
    }
    int e = EncodeCodePoint(c);
    out += e < 0 ? '?' : char(e);
    i += len;
  }
  return out;
}

long double DecodeExtended(const unsigned char* p) {
  uint64_t mant = 0;
  for (int i = 7; i >= 0; --i) mant = (mant << 8) | p[i];
  int se = p[8] | (p[9] << 8);
  bool neg = (se & 0x8000) != 0;
  int e = se & 0x7FFF;
  long double v;
  if (e == 0x7FFF) {
    v = (mant << 1) == 0 ? HUGE_VALL : NAN;
  } else if (e == 0 && mant == 0) {
    v = 0.0L;
  } else {
    // The integer bit is explicit in this format: value = mant * 2^(e - 16383 - 63).
    v = std::ldexp(static_cast<long double>(mant), (e == 0 ? 1 : e) - 16383 - 63);
  }
  return neg ? -v : v;
}

void EncodeExtended(long double v, unsigned char* p) {
  uint64_t mant = 0;
  int se = 0;
  if (std::signbit(v)) se = 0x8000;
  long double a = std::fabs(v);
  if (std::isnan(a)) {
    se |= 0x7FFF;
    mant = 0xC000000000000000ULL;
  } else if (std::isinf(a)) {
    se |= 0x7FFF;
    mant = 0x8000000000000000ULL;
  } else if (a != 0.0L) {
    int exp2;
    long double fr = std::frexp(a, &exp2);  // a = fr * 2^exp2, fr in [0.5, 1)
    int e = exp2 - 1 + 16383;
    if (e <= 0) {  // subnormal in the 80-bit format
      mant = static_cast<uint64_t>(std::ldexp(a, 16382 + 63));
      e = 0;
    } else {
      mant = static_cast<uint64_t>(std::ldexp(fr, 64));
    }
    se |= e;
  }
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(mant >> (8 * i));
  p[8] = static_cast<unsigned char>(se & 0xFF);
  p[9] = static_cast<unsigned char>(se >> 8);
}

bool BinaryReader::need(std::size_t n) {
  if (!ok()) return false;
  if (n > data_.size() - pos_) {
    fail("файл обрывается (нужно байт: " + std::to_string(n) + ", осталось: " +
         std::to_string(data_.size() - pos_) + ")");
    return false;
  }
  return true;
}

void BinaryReader::fail(std::string_view message) {
  if (!ok()) return;
  error_ = "Файл \"" + name_ + "\": " + std::string(message) + ", смещение " + std::to_string(pos_);
  // Names quoted from a damaged file may hold control characters; a message stays one line.
  for (char& c : error_)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
}

int32_t BinaryReader::i32() {
  if (!need(4)) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data_[pos_ + i]);
  pos_ += 4;
  return static_cast<int32_t>(v);
}

double BinaryReader::f64() {
  if (!need(8)) return 0.0;
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data_[pos_ + i]);
  pos_ += 8;
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

long double BinaryReader::f80() {
  if (!need(10)) return 0.0L;
  long double v = DecodeExtended(reinterpret_cast<const unsigned char*>(data_.data() + pos_));
  pos_ += 10;
  return v;
}

uint8_t BinaryReader::u8() {
  if (!need(1)) return 0;
  return static_cast<uint8_t>(data_[pos_++]);
}

std::string BinaryReader::str(int capacity) {
  if (!need(std::size_t(capacity) + 1)) return {};
  auto len = static_cast<unsigned char>(data_[pos_]);
  if (len > capacity) {
    fail("длина строки " + std::to_string(len) + " больше ее поля (" + std::to_string(capacity) + ")");
    return {};
  }
  std::string s = Cp1251ToUtf8(data_.substr(pos_ + 1, len));
  pos_ += std::size_t(capacity) + 1;
  return s;
}

void BinaryReader::skip(std::size_t n) {
  if (need(n)) pos_ += n;
}

bool BinaryReader::expectRecords(int64_t count, std::size_t recordSize, std::string_view what) {
  if (!ok()) return false;
  if (count < 0) {
    fail("отрицательное число записей \"" + std::string(what) + "\" (" + std::to_string(count) + ")");
    return false;
  }
  std::size_t left = data_.size() - pos_;
  if (recordSize != 0 && static_cast<uint64_t>(count) > left / recordSize) {
    fail("записей \"" + std::string(what) + "\" указано " + std::to_string(count) + " по " +
         std::to_string(recordSize) + " байт, а в файле осталось " + std::to_string(left) + " байт");
    return false;
  }
  return true;
}

void BinaryWriter::i32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out_ += char((u >> (8 * i)) & 0xFF);
}

void BinaryWriter::f64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) out_ += char((u >> (8 * i)) & 0xFF);
}

void BinaryWriter::f80(long double v) {
  unsigned char b[10];
  EncodeExtended(v, b);
  out_.append(reinterpret_cast<const char*>(b), 10);
}

void BinaryWriter::u8(uint8_t v) { out_ += char(v); }

void BinaryWriter::str(std::string_view utf8, int capacity) {
  std::string s = Utf8ToCp1251(utf8);
  if (s.size() > std::size_t(capacity)) s.resize(std::size_t(capacity));
  out_ += char(static_cast<unsigned char>(s.size()));
  out_ += s;
  out_.append(std::size_t(capacity) - s.size(), '\0');
}

void BinaryWriter::pad(std::size_t n, char fill) { out_.append(n, fill); }

ReadStatus ReadWholeFile(const std::string& given, std::string& out, std::string& error, std::size_t maxBytes) {
  out.clear();
  // Below an installed shared root the user's own copy wins.
  const std::string path = DataFileToRead(given);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return ReadStatus::Missing;
  if (std::filesystem::is_directory(path, ec)) {
    error = "\"" + path + "\" — это папка, а не файл";
    return ReadStatus::Failed;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "Не удается открыть \"" + path + "\": " + std::strerror(errno);
    return ReadStatus::Failed;
  }
  char buf[65536];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (out.size() + got > maxBytes) {
      std::fclose(f);
      out.clear();
      error = "Файл \"" + path + "\" слишком велик для файла каталога";
      return ReadStatus::Failed;
    }
    out.append(buf, got);
  }
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    error = "Ошибка чтения \"" + path + "\"";
    return ReadStatus::Failed;
  }
  return ReadStatus::Ok;
}

bool AtomicWriteFile(const std::string& given, std::string_view bytes, std::string& error) {
  namespace fs = std::filesystem;
  // Never into an installed shared root: its files are saved into the user's folder instead.
  std::string path;
  if (!DataFileToWrite(given, path, error)) return false;
  fs::path target(path);
  fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    error = "Не удается сохранить \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  auto failWith = [&](const std::string& what) {
    int saved = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    error = "Не удается сохранить \"" + path + "\" (" + what + "): " + std::strerror(saved) +
            "; прежний файл не изменен";
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return failWith("запись");
    }
    done += std::size_t(w);
  }
  if (::fsync(fd) != 0) return failWith("сброс на диск");
  // mkstemp creates 0600; a catalogue is an ordinary shared file.
  ::fchmod(fd, 0644);
  if (::close(fd) != 0) {
    fd = -1;
    ::unlink(tmpl.c_str());
    error = "Не удается сохранить \"" + path + "\": " + std::strerror(errno) + "; прежний файл не изменен";
    return false;
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    error = "Не удается сохранить \"" + path + "\": " + std::strerror(errno) + "; прежний файл не изменен";
    ::unlink(tmpl.c_str());
    return false;
  }
  return true;
}

}  // namespace coolsel
