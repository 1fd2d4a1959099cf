#include "modules/DCList.h"

#include <cmath>
#include <utility>

#include "correlations/Geometry.h"
#include "engines/Fan.h"

namespace coolsel {

namespace {

constexpr int kTextCapacity = 100;
// Offset of the four padding bytes inside the Geometry image.
constexpr std::size_t kGeometryPadding = 28;
constexpr int32_t kMaxRows = 1000;
constexpr int32_t kMaxTubesInRow = 10000;

// Builds a record and remembers where its undefined bytes are.
struct RecordWriter {
  BinaryWriter w;
  std::vector<std::pair<std::size_t, std::size_t>> gaps;  // offset, length
  std::vector<std::pair<std::size_t, bool>> flags;

  void text(const std::string& s) {
    const std::size_t off = w.bytes().size();
    w.str(s, kTextCapacity);
    const std::size_t len = static_cast<unsigned char>(w.bytes()[off]);
    gaps.emplace_back(off + 1 + len, std::size_t(kTextCapacity) - len);
  }
  void flag(bool b) {
    flags.emplace_back(w.bytes().size(), b);
    w.u8(b ? 1 : 0);
  }
};

// The first size or figure of a design that the ratings read and that is not a finite number.
const char* NonFiniteField(const DrycoolerProperty& d) {
  const Geometry& g = d.Geom;
  const std::pair<const char*, double> fields[] = {
      {"Sdx", g.Sdx},
      {"Sfx", g.Sfx},
      {"FinLengthx", g.FinLengthx},
      {"FinStepX", g.FinStepX},
      {"DnarX", g.DnarX},
      {"WallTickX", g.WallTickX},
      {"TicknessLamX", g.TicknessLamX},
      {"ThermocondTr", g.ThermocondTr},
      {"ThermocondLam", g.ThermocondLam},
      {"DensityTr", g.DensityTr},
      {"DensityLam", g.DensityLam},
      {"CoilPower", d.CoilPower},
      {"AirFlowx", d.AirFlowx},
      {"Price", d.Price},
      {"massadd1", d.massadd1},
      {"massadd2", d.massadd2},
      {"NoiseLevel", d.NoiseLevel},
      {"DiamColl", d.DiamColl},
      {"DiamInOutlet", d.DiamInOutlet},
      {"AREA", d.AREA}};
  for (const auto& [name, v] : fields)
    if (!std::isfinite(v)) return name;
  return nullptr;
}

}  // namespace

std::string EncodeDCRecord(const DrycoolerProperty& d) {
  RecordWriter rw;
  BinaryWriter& w = rw.w;
  rw.text(d.Name);
  w.f64(d.CoilPower);
  rw.gaps.emplace_back(w.bytes().size() + kGeometryPadding, 4);
  WriteGeometry(w, d.Geom);
  w.i32(d.FanNumber);
  w.i32(d.AirMethod);
  w.f64(d.AirFlowx);
  w.f64(d.Price);
  w.bytes() += EncodePropFan(d.FanProp);
  w.i32(d.CoilNumber);
  rw.text(d.Imagelink);
  rw.text(d.DrawingLink);
  w.f64(d.massadd1);
  w.f64(d.massadd2);
  w.f64(d.NoiseLevel);
  w.f64(d.DiamColl);
  w.f64(d.DiamInOutlet);
  w.i32(d.InletNumber);
  w.f64(d.AREA);
  w.f64(d.c5);
  rw.text(d.Dimentions);
  rw.text(d.TypeDC);
  rw.text(d.InOutDimentions);
  w.i32(d.aktual);
  w.f64(d.c1);
  w.f64(d.c2);
  w.f64(d.c3);
  w.f64(d.c4);
  w.i32(d.i1);
  w.i32(d.i2);
  w.i32(d.i3);
  rw.text(d.s1);
  rw.text(d.s2);
  rw.text(d.s3);
  rw.text(d.s4);
  rw.text(d.s5);
  rw.flag(d.bool1);
  rw.flag(d.bool2);
  rw.flag(d.bool3);
  std::string rec = std::move(w.bytes());
  const std::string& old = d.ListImage;
  if (old.size() == kDCListRecordSize) {
    for (auto [off, len] : rw.gaps) rec.replace(off, len, old, off, len);
    // A true flag stored as another non-zero byte keeps that byte.
    for (auto [off, b] : rw.flags)
      if (b && old[off] != 0) rec[off] = old[off];
  }
  return rec;
}

std::string EncodeDCList(const DCListArray& list) {
  BinaryWriter w;
  w.i32(static_cast<int32_t>(list.size()));
  w.bytes().reserve(4 + list.size() * kDCListRecordSize);
  for (const DrycoolerProperty& d : list) w.bytes() += EncodeDCRecord(d);
  return std::move(w.bytes());
}

bool DecodeDCList(const std::string& fileName, std::string_view data, DCListArray& list,
                  std::string& error) {
  BinaryReader in(fileName, data);
  const int32_t n = in.i32();
  if (!in.expectRecords(n, kDCListRecordSize, "драйкулеры")) {
    error = in.error();
    return false;
  }
  const std::size_t end = 4 + std::size_t(n) * kDCListRecordSize;
  if (data.size() != end) {
    // Trailing bytes mean another kind of file or a damaged one; a save would drop them.
    in.skip(std::size_t(n) * kDCListRecordSize);
    in.fail("после " + std::to_string(n) + " записей драйкулеров лишние байты (" +
            std::to_string(data.size() - end) + ")");
    error = in.error();
    return false;
  }
  DCListArray read(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const std::size_t start = 4 + std::size_t(k) * kDCListRecordSize;
    DrycoolerProperty& d = read[std::size_t(k)];
    BinaryReader r(fileName, data);
    r.skip(start);
    d.Name = r.str(kTextCapacity);
    d.CoilPower = r.f64();
    d.Geom = ReadGeometry(r);
    d.FanNumber = r.i32();
    d.AirMethod = r.i32();
    d.AirFlowx = r.f64();
    d.Price = r.f64();
    if (!r.ok()) {
      error = r.error();
      return false;
    }
    if (!DecodePropFan(fileName, data, r.offset(), d.FanProp, error)) return false;
    r.skip(kPropFanSize);
    d.CoilNumber = r.i32();
    d.Imagelink = r.str(kTextCapacity);
    d.DrawingLink = r.str(kTextCapacity);
    d.massadd1 = r.f64();
    d.massadd2 = r.f64();
    d.NoiseLevel = r.f64();
    d.DiamColl = r.f64();
    d.DiamInOutlet = r.f64();
    d.InletNumber = r.i32();
    d.AREA = r.f64();
    d.c5 = r.f64();
    d.Dimentions = r.str(kTextCapacity);
    d.TypeDC = r.str(kTextCapacity);
    d.InOutDimentions = r.str(kTextCapacity);
    d.aktual = r.i32();
    d.c1 = r.f64();
    d.c2 = r.f64();
    d.c3 = r.f64();
    d.c4 = r.f64();
    d.i1 = r.i32();
    d.i2 = r.i32();
    d.i3 = r.i32();
    d.s1 = r.str(kTextCapacity);
    d.s2 = r.str(kTextCapacity);
    d.s3 = r.str(kTextCapacity);
    d.s4 = r.str(kTextCapacity);
    d.s5 = r.str(kTextCapacity);
    d.bool1 = r.u8() != 0;
    d.bool2 = r.u8() != 0;
    d.bool3 = r.u8() != 0;
    if (!r.ok()) {
      error = r.error();
      return false;
    }
    if (const char* field = NonFiniteField(d)) {
      BinaryReader at(fileName, data);
      at.skip(start);
      at.fail("запись " + std::to_string(k + 1) + " (\"" + d.Name + "\"): поле " + field +
              " — не число (NaN или бесконечность)");
      error = at.error();
      return false;
    }
    // Far beyond any coil: the models multiply these counts in 32 bits and loop over the rows.
    if (d.Geom.Nrowsx < 0 || d.Geom.Nrowsx > kMaxRows || d.Geom.Ntubex < 0 || d.Geom.Ntubex > kMaxTubesInRow) {
      BinaryReader at(fileName, data);
      at.skip(start);
      at.fail("запись " + std::to_string(k + 1) + " (\"" + d.Name + "\"): рядов " + std::to_string(d.Geom.Nrowsx) +
              ", трубок в ряду " + std::to_string(d.Geom.Ntubex) + " — вне 0…" + std::to_string(kMaxRows) + " и 0…" +
              std::to_string(kMaxTubesInRow));
      error = at.error();
      return false;
    }
    d.Fan.Properties = d.FanProp;
    d.ListImage = std::string(data.substr(start, kDCListRecordSize));
  }
  list = std::move(read);
  return true;
}

ReadStatus ReadDCListFile(const std::string& path, DCListArray& list, std::string& error) {
  std::string data;
  const ReadStatus st = ReadWholeFile(path, data, error);
  if (st != ReadStatus::Ok) return st;
  return DecodeDCList(path, data, list, error) ? ReadStatus::Ok : ReadStatus::Failed;
}

bool WriteDCListFile(const std::string& path, const DCListArray& list, std::string& error) {
  if (path.empty()) return true;
  return AtomicWriteFile(path, EncodeDCList(list), error);
}

}  // namespace coolsel
