#include "properties/LiquidCatalogue.h"

#include <cmath>
#include <utility>

namespace coolsel {

namespace {

constexpr int kNameCapacity = 255;
constexpr int32_t kMaxCount = 101;  // entries of a catalogue vector
constexpr std::size_t kAlignGap = 4;

void WriteShort(BinaryWriter& w, const std::string& text, const std::string& tail) {
  const std::string bytes = Utf8ToCp1251(text);
  if (bytes.size() + tail.size() == std::size_t(kNameCapacity)) {
    w.u8(static_cast<uint8_t>(bytes.size()));
    w.bytes() += bytes;
    w.bytes() += tail;
  } else {
    w.str(text, kNameCapacity);
  }
}

// Reads a short string field and keeps what follows its text inside the field, unless that is
// only zeros (the common case, which the writer reproduces anyway).
std::string ReadShort(BinaryReader& r, std::string& tail) {
  const int len = r.u8();
  std::string raw(kNameCapacity, '\0');
  for (char& c : raw) c = static_cast<char>(r.u8());
  tail = raw.substr(std::size_t(len));
  if (tail.find_first_not_of('\0') == std::string::npos) tail.clear();
  return Cp1251ToUtf8(std::string_view(raw).substr(0, std::size_t(len)));
}

void WriteTable(BinaryWriter& w, const massvv& t) {
  for (const mass& row : t)
    for (double v : row) w.f64(v);
}

void ReadTable(BinaryReader& r, massvv& t) {
  for (mass& row : t)
    for (double& v : row) v = r.f64();
}

void WriteVector(BinaryWriter& w, const mass& m) {
  for (double v : m) w.f64(v);
}

void ReadVector(BinaryReader& r, mass& m) {
  for (double& v : m) v = r.f64();
}

// A count field outside the vectors' 101 entries, or an unknown kind, means the bytes are not a
// liquid record (or the file is not a liquid catalogue).
bool CheckField(BinaryReader& r, int32_t value, int32_t lo, int32_t hi, const char* field) {
  if (value >= lo && value <= hi) return true;
  r.fail(std::string("поле ") + field + " = " + std::to_string(value) + " вне допустимых " +
         std::to_string(lo) + "…" + std::to_string(hi) + "; конец поля");
  return false;
}

// The first table or axis holding a value that is not a finite number. Interpolation over a
// solution reaches any entry of the 101 x 101 tables, not only those within the counts.
const char* NonFiniteTable(const liq& x) {
  const std::pair<const char*, const massvv*> tables[] = {
      {"Density", &x.Density},
      {"SpHeat", &x.SpHeat},
      {"Thermocond", &x.Thermocond},
      {"Dinvisc", &x.Dinvisc}};
  for (const auto& [name, t] : tables)
    for (const mass& row : *t)
      for (double v : row)
        if (!std::isfinite(v)) return name;
  const std::pair<const char*, const mass*> axes[] = {{"Percentage", &x.Percentage},
                                                      {"Temperature", &x.Temperature},
                                                      {"BoilPoint", &x.BoilPoint},
                                                      {"SolidPoint", &x.SolidPoint}};
  for (const auto& [name, m] : axes)
    for (double v : *m)
      if (!std::isfinite(v)) return name;
  return nullptr;
}

}  // namespace

void WriteLiqRecord(BinaryWriter& w, const liq& x) {
  w.i32(x.id);
  WriteShort(w, x.Name, x.imageTails[0]);
  WriteShort(w, x.NameEng, x.imageTails[1]);
  // The tables are 8-byte aligned: 4 bytes lie between NameEng (ending at 516) and Density.
  if (x.imageTails[7].size() == kAlignGap) w.bytes() += x.imageTails[7];
  else
    w.pad(kAlignGap);
  WriteTable(w, x.Density);
  WriteTable(w, x.SpHeat);
  WriteTable(w, x.Thermocond);
  WriteTable(w, x.Dinvisc);
  WriteVector(w, x.Percentage);
  WriteVector(w, x.Temperature);
  WriteVector(w, x.BoilPoint);
  WriteVector(w, x.SolidPoint);
  w.i32(x.PCount);
  w.i32(x.TCount);
  w.i32(x.atribute);
  const std::string* spare[5] = {&x.s1, &x.s2, &x.s3, &x.s4, &x.s5};
  for (int k = 0; k < 5; ++k) WriteShort(w, *spare[k], x.imageTails[std::size_t(2 + k)]);
  for (int32_t v : {x.i1, x.i2, x.i3, x.i4, x.i5}) w.i32(v);
  for (double v : {x.d1, x.d2, x.d3, x.d4, x.d5}) w.f64(v);
}

bool ReadLiqRecord(BinaryReader& r, liq& x) {
  if (r.remaining() < kLiqRecordSize) {
    r.fail("запись жидкости обрывается (нужно байт: " + std::to_string(kLiqRecordSize) +
           ", осталось: " + std::to_string(r.remaining()) + ")");
    return false;
  }
  x.id = r.i32();
  x.Name = ReadShort(r, x.imageTails[0]);
  x.NameEng = ReadShort(r, x.imageTails[1]);
  std::string gap(kAlignGap, '\0');
  for (char& c : gap) c = static_cast<char>(r.u8());
  x.imageTails[7] = gap.find_first_not_of('\0') == std::string::npos ? std::string() : gap;
  ReadTable(r, x.Density);
  ReadTable(r, x.SpHeat);
  ReadTable(r, x.Thermocond);
  ReadTable(r, x.Dinvisc);
  ReadVector(r, x.Percentage);
  ReadVector(r, x.Temperature);
  ReadVector(r, x.BoilPoint);
  ReadVector(r, x.SolidPoint);
  x.PCount = r.i32();
  if (!CheckField(r, x.PCount, 0, kMaxCount, "PCount")) return false;
  x.TCount = r.i32();
  if (!CheckField(r, x.TCount, 0, kMaxCount, "TCount")) return false;
  x.atribute = r.i32();
  if (!CheckField(r, x.atribute, kLiqSolution, kLiqSinglePoint, "atribute")) return false;
  if (const char* field = NonFiniteTable(x)) {
    r.fail("жидкость \"" + x.Name + "\": в поле " + field + " не число (NaN или бесконечность)");
    return false;
  }
  std::string* spare[5] = {&x.s1, &x.s2, &x.s3, &x.s4, &x.s5};
  for (int k = 0; k < 5; ++k) *spare[k] = ReadShort(r, x.imageTails[std::size_t(2 + k)]);
  for (int32_t* v : {&x.i1, &x.i2, &x.i3, &x.i4, &x.i5}) *v = r.i32();
  for (double* v : {&x.d1, &x.d2, &x.d3, &x.d4, &x.d5}) *v = r.f64();
  return r.ok();
}

std::string EncodeLiquidCatalogue(const std::vector<liq>& list) {
  BinaryWriter w;
  w.bytes().reserve(4 + list.size() * kLiqRecordSize);
  w.i32(static_cast<int32_t>(list.size()));
  for (const liq& x : list) WriteLiqRecord(w, x);
  return std::move(w.bytes());
}

bool DecodeLiquidCatalogue(const std::string& fileName, std::string_view bytes, std::vector<liq>& list,
                           std::string& error) {
  list.clear();
  BinaryReader r(fileName, bytes);
  const int32_t count = r.i32();
  if (r.expectRecords(count, kLiqRecordSize, "жидкости")) {
    list.resize(std::size_t(count));
    for (liq& x : list)
      if (!ReadLiqRecord(r, x)) break;
    if (r.ok() && !r.atEnd())
      r.fail("после " + std::to_string(count) + " записей лишние байты (" + std::to_string(r.remaining()) +
             "): это не каталог жидкостей");
  }
  if (r.ok()) return true;
  list.clear();
  error = r.error();
  return false;
}

ReadStatus LoadLiquidCatalogue(const std::string& path, std::vector<liq>& list, std::string& error) {
  list.clear();
  std::string bytes;
  // The largest catalogue the editors can make is far below this; a bigger file is not one.
  const std::size_t maxBytes = 4 + 10000 * kLiqRecordSize;
  ReadStatus st = ReadWholeFile(path, bytes, error, maxBytes);
  if (st != ReadStatus::Ok) return st;
  return DecodeLiquidCatalogue(path, bytes, list, error) ? ReadStatus::Ok : ReadStatus::Failed;
}

bool SaveLiquidCatalogue(const std::string& path, const std::vector<liq>& list, std::string& error) {
  return AtomicWriteFile(path, EncodeLiquidCatalogue(list), error);
}

}  // namespace coolsel
