#include "modules/STEvList.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace coolsel {

namespace {

constexpr int kTextCapacity = 100;

// Counts beyond any evaporator: the element rating builds passes × compartments elements and the
// models multiply tube counts in 32 bits.
struct CountLimit {
  const char* name;
  int32_t MainProperty::*field;
  int32_t max;
};
constexpr CountLimit kCountLimits[] = {
    {"Ntubex", &MainProperty::Ntubex, 100000},
    {"NRowsx", &MainProperty::NRowsx, 1000},
    {"NPassesX", &MainProperty::NPassesX, 100},
    {"CircuitX", &MainProperty::CircuitX, 100},
    {"NBaffles", &MainProperty::NBaffles, 1000},
    {"FinNum", &MainProperty::FinNum, 10000},
    {"LiqInletNumber", &MainProperty::LiqInletNumber, 100}};

// Builds a record and remembers which of its bytes the format leaves undefined (padding, the
// bytes past each text), which hold flags and which hold extended values.
struct RecordWriter {
  BinaryWriter w;
  std::vector<std::pair<std::size_t, std::size_t>> gaps;  // offset, length
  std::vector<std::pair<std::size_t, bool>> flags;
  std::vector<std::pair<std::size_t, long double>> exts;

  std::size_t size() const { return w.bytes().size(); }
  void text(const std::string& s) {
    const std::size_t off = size();
    w.str(s, kTextCapacity);
    const std::size_t len = static_cast<unsigned char>(w.bytes()[off]);
    gaps.emplace_back(off + 1 + len, std::size_t(kTextCapacity) - len);
  }
  void flag(bool b) {
    flags.emplace_back(size(), b);
    w.u8(b ? 1 : 0);
  }
  void ext(long double v) {
    exts.emplace_back(size(), v);
    w.f80(v);
  }
  // Padding up to the next field's offset.
  void padTo(std::size_t offset) {
    if (offset > size()) {
      gaps.emplace_back(size(), offset - size());
      w.pad(offset - size());
    }
  }
};

// The first size, figure or grooving value of a design that is not a finite number.
const char* NonFiniteField(const MainProperty& d) {
  const std::pair<const char*, double> fields[] = {
      {"Sdx", d.Sdx},
      {"Sfx", d.Sfx},
      {"TubeLength", d.TubeLength},
      {"DnarX", d.DnarX},
      {"WallTickX", d.WallTickX},
      {"FirstBaffleDistance", d.FirstBaffleDistance},
      {"LastBaffleDistance", d.LastBaffleDistance},
      {"BaffleDistance", d.BaffleDistance},
      {"BaffleCut", d.BaffleCut},
      {"DiamNozzles", d.DiamNozzles},
      {"DiamRefin", d.DiamRefin},
      {"DiamRefOut", d.DiamRefOut},
      {"DiamLiqInOutlet", d.DiamLiqInOutlet},
      {"ThermocondTr", d.ThermocondTr},
      {"DensityTr", d.DensityTr},
      {"ThermocondShell", d.ThermocondShell},
      {"DensityShell", d.DensityShell},
      {"ShellDensity", d.ShellDensity},
      {"ShellDiameter", d.ShellDiameter},
      {"ShellWallThickness", d.ShellWallThickness},
      {"ShellLength", d.ShellLength},
      {"CoefAlfa", d.CoefAlfa},
      {"CoefDP", d.CoefDP},
      {"CoefposAlfa", d.CoefposAlfa},
      {"CoefPosDp", d.CoefPosDp},
      {"massInst", d.massInst},
      {"Price", d.Price}};
  for (const auto& [name, v] : fields)
    if (!std::isfinite(v)) return name;
  // The extended values are used as doubles: one beyond a double's range is as unusable.
  const std::pair<const char*, long double> exts[] = {
      {"FinHeightBefore", d.FinHeightBefore},
      {"FinHeight", d.FinHeight},
      {"FinTwist", d.FinTwist}};
  for (const auto& [name, v] : exts)
    if (!std::isfinite(v) || std::fabs(v) > static_cast<long double>(DBL_MAX)) return name;
  return nullptr;
}

// Reads the record at `start`; the reader fails on a text longer than its field.
MainProperty ReadRecord(BinaryReader& r, std::size_t start) {
  MainProperty d;
  auto to = [&](std::size_t offset) { r.skip(start + offset - r.offset()); };
  d.Name = r.str(kTextCapacity);
  to(104);
  d.Sdx = r.f64();
  d.Sfx = r.f64();
  d.Ntubex = r.i32();
  d.NRowsx = r.i32();
  d.NPassesX = r.i32();
  d.CircuitX = r.i32();
  d.TubeLength = r.f64();
  d.DnarX = r.f64();
  d.WallTickX = r.f64();
  d.Configurationx = r.i32();
  to(168);
  d.FirstBaffleDistance = r.f64();
  d.LastBaffleDistance = r.f64();
  d.NBaffles = r.i32();
  to(192);
  d.BaffleDistance = r.f64();
  d.BaffleCut = r.f64();
  d.DiamNozzles = r.f64();
  d.DiamRefin = r.f64();
  d.DiamRefOut = r.f64();
  d.DiamLiqInOutlet = r.f64();
  d.LiqInletNumber = r.i32();
  to(248);
  d.ThermocondTr = r.f64();
  d.DensityTr = r.f64();
  d.ThermocondShell = r.f64();
  d.DensityShell = r.f64();
  d.ShellDensity = r.f64();
  d.ShellDiameter = r.f64();
  d.ShellWallThickness = r.f64();
  d.ShellLength = r.f64();
  d.CoefAlfa = r.f64();
  d.CoefDP = r.f64();
  d.CoefposAlfa = r.f64();
  d.CoefPosDp = r.f64();
  d.FinEnable = r.u8() != 0;
  to(348);
  d.FinNum = r.i32();
  d.FinHeightBefore = r.f80();
  to(368);
  d.FinHeight = r.f80();
  to(384);
  d.FinTwist = r.f80();
  d.Dimentions = r.str(kTextCapacity);
  d.TypeSTEv = r.str(kTextCapacity);
  d.InOutLiqDimentions = r.str(kTextCapacity);
  d.InOutRefDimentions = r.str(kTextCapacity);
  to(800);
  d.massInst = r.f64();
  d.Price = r.f64();
  d.Currency = r.str(kTextCapacity);
  d.Imagelink = r.str(kTextCapacity);
  d.DrawingLink = r.str(kTextCapacity);
  to(1120);
  d.aktual = r.i32();
  to(1128);
  for (double& v : d.r) v = r.f64();
  for (int32_t& v : d.i) v = r.i32();
  for (std::string& v : d.s) v = r.str(kTextCapacity);
  for (bool& v : d.b) v = r.u8() != 0;
  return d;
}

// Refuses the file at the start of record k (1-based in the message).
bool RefuseRecord(const std::string& fileName, std::string_view data, std::size_t start, int32_t k,
                  const std::string& name, const std::string& what, std::string& error) {
  BinaryReader at(fileName, data);
  at.skip(start);
  at.fail("запись " + std::to_string(k + 1) + " (\"" + name + "\"): " + what);
  error = at.error();
  return false;
}

}  // namespace

std::string EncodeSTEvRecord(const MainProperty& d) {
  RecordWriter rw;
  BinaryWriter& w = rw.w;
  rw.text(d.Name);
  rw.padTo(104);
  w.f64(d.Sdx);
  w.f64(d.Sfx);
  w.i32(d.Ntubex);
  w.i32(d.NRowsx);
  w.i32(d.NPassesX);
  w.i32(d.CircuitX);
  w.f64(d.TubeLength);
  w.f64(d.DnarX);
  w.f64(d.WallTickX);
  w.i32(d.Configurationx);
  rw.padTo(168);
  w.f64(d.FirstBaffleDistance);
  w.f64(d.LastBaffleDistance);
  w.i32(d.NBaffles);
  rw.padTo(192);
  w.f64(d.BaffleDistance);
  w.f64(d.BaffleCut);
  w.f64(d.DiamNozzles);
  w.f64(d.DiamRefin);
  w.f64(d.DiamRefOut);
  w.f64(d.DiamLiqInOutlet);
  w.i32(d.LiqInletNumber);
  rw.padTo(248);
  w.f64(d.ThermocondTr);
  w.f64(d.DensityTr);
  w.f64(d.ThermocondShell);
  w.f64(d.DensityShell);
  w.f64(d.ShellDensity);
  w.f64(d.ShellDiameter);
  w.f64(d.ShellWallThickness);
  w.f64(d.ShellLength);
  w.f64(d.CoefAlfa);
  w.f64(d.CoefDP);
  w.f64(d.CoefposAlfa);
  w.f64(d.CoefPosDp);
  rw.flag(d.FinEnable);
  rw.padTo(348);
  w.i32(d.FinNum);
  rw.ext(d.FinHeightBefore);
  rw.padTo(368);
  rw.ext(d.FinHeight);
  rw.padTo(384);
  rw.ext(d.FinTwist);
  rw.text(d.Dimentions);
  rw.text(d.TypeSTEv);
  rw.text(d.InOutLiqDimentions);
  rw.text(d.InOutRefDimentions);
  rw.padTo(800);
  w.f64(d.massInst);
  w.f64(d.Price);
  rw.text(d.Currency);
  rw.text(d.Imagelink);
  rw.text(d.DrawingLink);
  rw.padTo(1120);
  w.i32(d.aktual);
  rw.padTo(1128);
  for (double v : d.r) w.f64(v);
  for (int32_t v : d.i) w.i32(v);
  for (const std::string& v : d.s) rw.text(v);
  for (bool v : d.b) rw.flag(v);
  std::string rec = std::move(w.bytes());
  const std::string& old = d.ListImage;
  if (old.size() == kSTEvListRecordSize) {
    for (auto [off, len] : rw.gaps) rec.replace(off, len, old, off, len);
    // A true flag stored as another non-zero byte keeps that byte.
    for (auto [off, b] : rw.flags)
      if (b && old[off] != 0) rec[off] = old[off];
    // An unchanged extended value keeps its bytes even when they are not the canonical form of
    // that value (an unnormal, a negative zero).
    for (auto [off, v] : rw.exts)
      if (DecodeExtended(reinterpret_cast<const unsigned char*>(old.data() + off)) == v)
        rec.replace(off, 10, old, off, 10);
  }
  return rec;
}

std::string EncodeSTEvList(const STEvList& list) {
  BinaryWriter w;
  w.i32(static_cast<int32_t>(list.size()));
  w.bytes().reserve(4 + list.size() * kSTEvListRecordSize);
  for (const MainProperty& d : list) w.bytes() += EncodeSTEvRecord(d);
  return std::move(w.bytes());
}

bool DecodeSTEvList(const std::string& fileName, std::string_view data, STEvList& list, std::string& error) {
  BinaryReader in(fileName, data);
  const int32_t n = in.i32();
  if (!in.expectRecords(n, kSTEvListRecordSize, "испарители")) {
    error = in.error();
    return false;
  }
  const std::size_t end = 4 + std::size_t(n) * kSTEvListRecordSize;
  if (data.size() != end) {
    // Trailing bytes mean another kind of file or a damaged one; a save would drop them.
    in.skip(std::size_t(n) * kSTEvListRecordSize);
    in.fail("после " + std::to_string(n) + " записей испарителей лишние байты (" + std::to_string(data.size() - end) +
            ")");
    error = in.error();
    return false;
  }
  STEvList read;
  read.reserve(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const std::size_t start = 4 + std::size_t(k) * kSTEvListRecordSize;
    BinaryReader r(fileName, data);
    r.skip(start);
    MainProperty d = ReadRecord(r, start);
    if (!r.ok()) {
      error = r.error();
      return false;
    }
    if (const char* field = NonFiniteField(d))
      return RefuseRecord(fileName, data, start, k, d.Name,
                          std::string("поле ") + field + " — не число (NaN, бесконечность или вне диапазона)", error);
    for (const CountLimit& c : kCountLimits) {
      const int32_t v = d.*(c.field);
      if (v < 0 || v > c.max)
        return RefuseRecord(fileName, data, start, k, d.Name,
                            std::string("поле ") + c.name + " = " + std::to_string(v) + " вне 0…" +
                                std::to_string(c.max),
                            error);
    }
    d.ListImage = std::string(data.substr(start, kSTEvListRecordSize));
    read.push_back(std::move(d));
  }
  list = std::move(read);
  return true;
}

ReadStatus ReadSTEvListFile(const std::string& path, STEvList& list, std::string& error) {
  std::string data;
  const ReadStatus st = ReadWholeFile(path, data, error);
  if (st != ReadStatus::Ok) return st;
  return DecodeSTEvList(path, data, list, error) ? ReadStatus::Ok : ReadStatus::Failed;
}

bool WriteSTEvListFile(const std::string& path, const STEvList& list, std::string& error) {
  if (path.empty()) return true;
  return AtomicWriteFile(path, EncodeSTEvList(list), error);
}

}  // namespace coolsel
