#include "engines/Fan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace coolsel {

namespace {

// Offsets of the fields inside the image.
constexpr std::size_t kOffDp = 0;
constexpr std::size_t kOffVFlow = 808;
constexpr std::size_t kOffName = 1616;
constexpr std::size_t kOffType = 1717;
constexpr std::size_t kOffMaxPower = 1824;
constexpr std::size_t kOffMaxCurrent = 1832;
constexpr std::size_t kOffVoltage = 1840;
constexpr std::size_t kOffDiametr = 1944;
constexpr std::size_t kOffNoise = 1952;
constexpr std::size_t kOffPole = 1960;
constexpr std::size_t kOffMass = 1968;
constexpr std::size_t kOffCount = 1976;

void Put(std::string& img, std::size_t off, const BinaryWriter& w) {
  img.replace(off, w.bytes().size(), w.bytes());
}

void PutF64(std::string& img, std::size_t off, double v) {
  BinaryWriter w;
  w.f64(v);
  Put(img, off, w);
}

void PutI32(std::string& img, std::size_t off, int32_t v) {
  BinaryWriter w;
  w.i32(v);
  Put(img, off, w);
}

// Only the length byte and the text are written: the bytes past the length keep what the image
// had, as the file format leaves them undefined.
void PutStr(std::string& img, std::size_t off, std::string_view utf8) {
  std::string key = FanNameKey(utf8);
  img[off] = char(static_cast<unsigned char>(key.size()));
  img.replace(off + 1, key.size(), key);
}

int PointCount(const PropFan& f) { return std::clamp<int32_t>(f.Count, 0, kFanMaxPoints); }

// The first value the ratings read that is not a finite number: a point of the curve or a
// figure of the record. Its name and its offset in the image; false when all are numbers.
bool NonFinite(const PropFan& f, std::string& field, std::size_t& off) {
  for (int i = 0; i < PointCount(f); ++i) {
    const std::size_t k = std::size_t(i);
    if (!std::isfinite(f.Dp[k])) {
      field = "Dp[" + std::to_string(i) + "]";
      off = kOffDp + 8 * k;
      return true;
    }
    if (!std::isfinite(f.VFlow[k])) {
      field = "VFlow[" + std::to_string(i) + "]";
      off = kOffVFlow + 8 * k;
      return true;
    }
  }
  const std::tuple<const char*, double, std::size_t> figures[] = {
      {"MaxPower", f.MaxPower, kOffMaxPower},
      {"MaxCurrent", f.MaxCurrent, kOffMaxCurrent},
      {"Diametr", f.Diametr, kOffDiametr},
      {"NoiseLevel", f.NoiseLevel, kOffNoise},
      {"Mass", f.Mass, kOffMass}};
  for (const auto& [name, v, at] : figures)
    if (!std::isfinite(v)) {
      field = name;
      off = at;
      return true;
    }
  return false;
}

}  // namespace

std::string FanNameKey(std::string_view utf8Name) {
  std::string s = Utf8ToCp1251(utf8Name);
  if (s.size() > std::size_t(kFanTextCapacity)) s.resize(std::size_t(kFanTextCapacity));
  return s;
}

std::string EncodePropFan(const PropFan& fan) {
  std::string img(reinterpret_cast<const char*>(fan.image.data()), fan.image.size());
  for (int i = 0; i < kFanMaxPoints; ++i) {
    PutF64(img, kOffDp + 8 * std::size_t(i), fan.Dp[std::size_t(i)]);
    PutF64(img, kOffVFlow + 8 * std::size_t(i), fan.VFlow[std::size_t(i)]);
  }
  PutStr(img, kOffName, fan.FanName);
  PutStr(img, kOffType, fan.funtype);
  PutF64(img, kOffMaxPower, fan.MaxPower);
  PutF64(img, kOffMaxCurrent, fan.MaxCurrent);
  PutStr(img, kOffVoltage, fan.Voltage);
  PutF64(img, kOffDiametr, fan.Diametr);
  PutF64(img, kOffNoise, fan.NoiseLevel);
  PutI32(img, kOffPole, fan.Pole);
  PutF64(img, kOffMass, fan.Mass);
  PutI32(img, kOffCount, fan.Count);
  return img;
}

bool DecodePropFan(const std::string& fileName, std::string_view fileData, std::size_t offset, PropFan& fan,
                   std::string& error) {
  BinaryReader in(fileName, fileData);
  in.skip(offset);
  if (in.ok() && in.remaining() < kPropFanSize)
    in.fail("запись вентилятора неполная (нужно байт: " + std::to_string(kPropFanSize) +
            ", осталось: " + std::to_string(in.remaining()) + ")");
  PropFan f;
  for (auto& v : f.Dp) v = in.f64();
  for (auto& v : f.VFlow) v = in.f64();
  f.FanName = in.str(kFanTextCapacity);
  f.funtype = in.str(kFanTextCapacity);
  in.skip(6);
  f.MaxPower = in.f64();
  f.MaxCurrent = in.f64();
  f.Voltage = in.str(kFanTextCapacity);
  in.skip(3);
  f.Diametr = in.f64();
  f.NoiseLevel = in.f64();
  f.Pole = in.i32();
  in.skip(4);
  f.Mass = in.f64();
  f.Count = in.i32();
  if (in.ok() && (f.Count < 0 || f.Count > kFanMaxPoints)) {
    // Reported at the count field itself.
    BinaryReader at(fileName, fileData);
    at.skip(offset + kOffCount);
    at.fail("число точек кривой " + std::to_string(f.Count) + " вне пределов 0..101");
    error = at.error();
    return false;
  }
  std::string field;
  std::size_t at = 0;
  if (in.ok() && NonFinite(f, field, at)) {
    BinaryReader bad(fileName, fileData);
    bad.skip(offset + at);
    bad.fail("вентилятор \"" + f.FanName + "\": " + field + " — не число (NaN или бесконечность)");
    error = bad.error();
    return false;
  }
  if (!in.ok()) {
    error = in.error();
    return false;
  }
  std::memcpy(f.image.data(), fileData.data() + offset, kPropFanSize);
  fan = std::move(f);
  return true;
}

double TFan::DpfromVflow(double VF) const {
  return LinInterpChord(Properties.VFlow, Properties.Dp, PointCount(Properties) - 1, VF);
}

double TFan::VFlowfromDP(double DrPr) const {
  const int c = PointCount(Properties);
  mass x{}, y{};
  for (int i = 0; i < c; ++i) {
    x[std::size_t(i)] = Properties.Dp[std::size_t(c - 1 - i)];
    y[std::size_t(i)] = Properties.VFlow[std::size_t(c - 1 - i)];
  }
  return LinInterpChord(x, y, c - 1, DrPr);
}

}  // namespace coolsel
