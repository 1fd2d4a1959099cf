#include <gtest/gtest.h>
#include <iconv.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "numerics/BinaryIO.h"

using namespace coolsel;

namespace {

// glibc's own Windows-1251 converter is the reference for the code page table.
std::string IconvToUtf8(const std::string& in) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  EXPECT_NE(cd, (iconv_t)-1);
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  char* dst = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (r == size_t(-1)) return "<error>";
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

TEST(Cp1251, EveryAssignedByteMatchesTheSystemConverter) {
  for (int b = 1; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned in Windows-1251
    std::string one(1, char(b));
    EXPECT_EQ(Cp1251ToUtf8(one), IconvToUtf8(one)) << "byte " << b;
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << b;
  }
}

TEST(Cp1251, TextOutsideTheCodePageBecomesQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1251("Вода"), std::string("\xC2\xEE\xE4\xE0"));
  EXPECT_EQ(Utf8ToCp1251("α=5 °C"), std::string("?=5 \xB0"
                                                "C"));
  EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x98\x80x"), "?x");  // an emoji: four bytes, one "?"
  EXPECT_EQ(Utf8ToCp1251("\xC3"), "?");                // a cut-off sequence
  EXPECT_EQ(Utf8ToCp1251("№ Ёё"), std::string("\xB9 \xA8\xB8"));
}

TEST(Extended, KnownImagesAndRoundTrip) {
  // 1.0 in the x87 format: mantissa 0x8000000000000000, exponent 0x3FFF.
  const unsigned char one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(DecodeExtended(one), 1.0L);
  const unsigned char minusTen[10] = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0xC0};
  EXPECT_EQ(DecodeExtended(minusTen), -10.0L);
  for (long double v : {0.0L, 1.0L, -2.5L, 3.14159265358979323846L, 1e-300L, 6.02e23L, 1e4000L,
                        LDBL_MIN, LDBL_MIN / 1024, LDBL_MAX}) {
    unsigned char img[10];
    EncodeExtended(v, img);
    EXPECT_EQ(DecodeExtended(img), v) << static_cast<double>(v);
#if LDBL_MANT_DIG == 64 && defined(__x86_64__)
    EXPECT_EQ(std::memcmp(img, &v, 10), 0) << "image differs from the machine's own";
#endif
  }
  unsigned char img[10];
  EncodeExtended(NAN, img);
  EXPECT_TRUE(std::isnan(DecodeExtended(img)));
  EncodeExtended(-INFINITY, img);
  EXPECT_EQ(DecodeExtended(img), -HUGE_VALL);
}

TEST(BinaryRecords, WriteThenReadEveryKind) {
  BinaryWriter w;
  w.i32(-7);
  w.f64(0.1);
  w.f80(1.5L);
  w.str("Этиленгликоль", 20);
  w.pad(3);
  ASSERT_EQ(w.bytes().size(), 4u + 8 + 10 + 21 + 3);
  EXPECT_EQ(w.bytes()[22], char(13));  // length byte: 13 single-byte characters

  BinaryReader r("t.bin", w.bytes());
  EXPECT_EQ(r.i32(), -7);
  EXPECT_EQ(r.f64(), 0.1);
  EXPECT_EQ(r.f80(), 1.5L);
  EXPECT_EQ(r.str(20), "Этиленгликоль");
  r.skip(3);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.atEnd());
}

TEST(BinaryRecords, LongTextIsCutToItsField) {
  BinaryWriter w;
  w.str("abcdefgh", 4);
  EXPECT_EQ(w.bytes(), std::string("\x04"
                                   "abcd",
                                   5));
}

TEST(BinaryRecords, FailuresNameTheFileAndOffsetAndStick) {
  BinaryWriter w;
  w.i32(1);
  w.u8(9);  // a length byte larger than the field
  w.pad(4);
  BinaryReader r("list.DCList", w.bytes());
  EXPECT_EQ(r.i32(), 1);
  EXPECT_EQ(r.str(4), "");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error().find("list.DCList"), std::string::npos);
  EXPECT_NE(r.error().find("4"), std::string::npos) << r.error();
  EXPECT_EQ(r.i32(), 0);  // later reads return zero
  EXPECT_EQ(r.remaining(), 0u);

  BinaryReader t("short.dat", std::string("\x01\x02", 2));
  EXPECT_EQ(t.f64(), 0.0);
  EXPECT_FALSE(t.ok());
  EXPECT_NE(t.error().find("short.dat"), std::string::npos);
}

TEST(BinaryRecords, CountsAreCheckedAgainstTheBytesLeft) {
  std::string data(100, '\0');
  struct Case {
    int64_t count;
    size_t size;
    bool ok;
  } cases[] = {{0, 50, true}, {2, 50, true}, {3, 50, false}, {-1, 50, false}, {INT32_MAX, 331536, false}};
  for (auto c : cases) {
    BinaryReader r("f", data);
    EXPECT_EQ(r.expectRecords(c.count, c.size, "records"), c.ok) << c.count;
    EXPECT_EQ(r.ok(), c.ok);
  }
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporaries) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("coolsel_io_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "a.dat").string();
  std::string err, back;
  EXPECT_EQ(ReadWholeFile(path, back, err), ReadStatus::Missing);
  ASSERT_TRUE(AtomicWriteFile(path, "first", err)) << err;
  ASSERT_TRUE(AtomicWriteFile(path, std::string("sec\0nd", 6), err)) << err;
  ASSERT_EQ(ReadWholeFile(path, back, err), ReadStatus::Ok);
  EXPECT_EQ(back, std::string("sec\0nd", 6));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // A folder that cannot be written keeps the old file and says so.
  if (::geteuid() != 0) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(AtomicWriteFile(path, "third", err));
    EXPECT_NE(err.find("a.dat"), std::string::npos);
    fs::permissions(dir, fs::perms::owner_all);
  }
  std::string notDir = (dir / "missing" / "b.dat").string();
  EXPECT_FALSE(AtomicWriteFile(notDir, "x", err));
  EXPECT_NE(err.find("b.dat"), std::string::npos);
  ASSERT_EQ(ReadWholeFile(path, back, err), ReadStatus::Ok);
  EXPECT_EQ(back.size(), 6u);
  fs::remove_all(dir);
}
