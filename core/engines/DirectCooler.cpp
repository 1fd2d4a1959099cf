#include "engines/DirectCooler.h"

#include <cmath>
#include <cstring>

#include "numerics/UnitMath.h"

namespace coolsel {
namespace {

enum : std::size_t {
  kOffName = 0,
  kOffCapasity = 104,
  kOffAirflow = 112,
  kOffThrow = 120,
  kOffNumberFans = 128,
  kOffNoiseLevel = 136,
  kOffSurfaceArea = 144,
  kOffInletVolume = 152,
  kOffPowerDefrost = 160,
  kOffDimentions = 168,
  kOffWeight = 272,
  kOffConnections = 280,
  kOffCoilType = 381,
  kOffFinSpacing = 488,
  kOffTubeDiametr = 496,
  kOffLocationTube = 597,
  kOffDimetionBtwnTube = 698,
  kOffPrice = 800,
  kOffFunDiametr = 808,
  kOffVoltage = 816,
  kOffPoleNumber = 824,
  kOffFunPower = 832,
  kOffFunCurrent = 840,
  kOffFrequency = 848,
  kOffImageLink = 856,
  kOffCoolerType = 957,
  kOffDp = 1064,
  kOffT0min = 1072,
  kOffT0max = 1080,
  kOffCapm80 = 1088,
  kOffCapm75 = 1096,
  kOffCapm70 = 1104,
  kOffCapm65 = 1112,
  kOffCapm60 = 1120
};
constexpr int kTxt = 100;

struct TextField {
  std::size_t Off;
  std::string Cooler::*Field;
  const char* Name;
};
constexpr TextField kTexts[] = {
    {kOffName, &Cooler::Name, "Name"},
    {kOffDimentions, &Cooler::Dimentions, "Dimentions"},
    {kOffConnections, &Cooler::Connections, "Connections"},
    {kOffCoilType, &Cooler::CoilType, "CoilType"},
    {kOffTubeDiametr, &Cooler::TubeDiametr, "TubeDiametr"},
    {kOffLocationTube, &Cooler::LocationTube, "LocationTube"},
    {kOffDimetionBtwnTube, &Cooler::DimetionBtwnTube, "DimetionBtwnTube"},
    {kOffImageLink, &Cooler::ImageLink, "ImageLink"},
    {kOffCoolerType, &Cooler::CoolerType, "CoolerType"},
};
struct NumberField {
  std::size_t Off;
  double Cooler::*Field;
};
constexpr NumberField kNumbers[] = {
    {kOffCapasity, &Cooler::Capasity},
    {kOffAirflow, &Cooler::Airflow},
    {kOffThrow, &Cooler::Throw},
    {kOffNoiseLevel, &Cooler::NoiseLevel},
    {kOffSurfaceArea, &Cooler::SurfaceArea},
    {kOffInletVolume, &Cooler::InletVolume},
    {kOffPowerDefrost, &Cooler::PowerDefrost},
    {kOffWeight, &Cooler::Weight},
    {kOffFinSpacing, &Cooler::FinSpacing},
    {kOffPrice, &Cooler::Price},
    {kOffFunDiametr, &Cooler::FunDiametr},
    {kOffVoltage, &Cooler::Voltage},
    {kOffFunPower, &Cooler::FunPower},
    {kOffFunCurrent, &Cooler::FunCurrent},
    {kOffFrequency, &Cooler::Frequency},
    {kOffDp, &Cooler::Dp},
    {kOffT0min, &Cooler::t0min},
    {kOffT0max, &Cooler::t0max},
    {kOffCapm80, &Cooler::Capm80},
    {kOffCapm75, &Cooler::Capm75},
    {kOffCapm70, &Cooler::Capm70},
    {kOffCapm65, &Cooler::Capm65},
    {kOffCapm60, &Cooler::Capm60},
};
struct IntField {
  std::size_t Off;
  int32_t Cooler::*Field;
};
constexpr IntField kInts[] = {{kOffNumberFans, &Cooler::NumberFans}, {kOffPoleNumber, &Cooler::PoleNumber}};

// Decodes one record image; false with the message when a text's length byte exceeds its field.
bool Decode(const std::string& file, std::string_view rec, int index, Cooler& c, std::string& error) {
  for (const TextField& t : kTexts) {
    const auto len = static_cast<unsigned char>(rec[t.Off]);
    if (len > kTxt) {
      error = "Файл \"" + file + "\": запись " + std::to_string(index + 1) + ", поле " + t.Name +
              ": длина строки " + std::to_string(len) + " больше 100, смещение " +
              std::to_string(std::size_t(index) * kCoolerRecordSize + t.Off);
      return false;
    }
    c.*t.Field = Cp1251ToUtf8(rec.substr(t.Off + 1, len));
  }
  for (const NumberField& n : kNumbers) c.*n.Field = BinaryReader(file, rec.substr(n.Off, 8)).f64();
  for (const IntField& n : kInts) c.*n.Field = BinaryReader(file, rec.substr(n.Off, 4)).i32();
  c.Image = std::string(rec);
  return true;
}

bool Encode(const Cooler& c, int index, std::string& rec, std::string& error) {
  rec = c.Image.size() == std::size_t(kCoolerRecordSize) ? c.Image : std::string(kCoolerRecordSize, '\0');
  for (const TextField& t : kTexts) {
    const std::string cp = Utf8ToCp1251(c.*t.Field);
    if (cp.size() > std::size_t(kTxt)) {
      error = "запись " + std::to_string(index + 1) + ", поле " + t.Name + ": текст длиннее 100 знаков";
      return false;
    }
    rec[t.Off] = static_cast<char>(static_cast<unsigned char>(cp.size()));
    std::memcpy(rec.data() + t.Off + 1, cp.data(), cp.size());
  }
  for (const NumberField& n : kNumbers) {
    BinaryWriter w;
    w.f64(c.*n.Field);
    std::memcpy(rec.data() + n.Off, w.bytes().data(), 8);
  }
  for (const IntField& n : kInts) {
    BinaryWriter w;
    w.i32(c.*n.Field);
    std::memcpy(rec.data() + n.Off, w.bytes().data(), 4);
  }
  return true;
}

// The twelve evaporating temperatures of both factor tables.
constexpr double kT0[12] = {-40, -35, -30, -25, -20, -15, -10, -8, -5, 0, 5, 10};
// Condition factor columns: 6, 8, 10 K at 40 °C liquid, then at 20 °C.
constexpr double kDuty[6][12] = {
    {0.484, 0.528, 0.563, 0.616, 0.638, 0.711, 0.720, 0.722, 0.722, 0.771, 0.836, 0.922},
    {0.639, 0.707, 0.760, 0.844, 0.867, 0.977, 0.992, 1.000, 1.000, 1.203, 1.336, 1.516},
    {0.781, 0.875, 0.945, 1.055, 1.094, 1.234, 1.258, 1.266, 1.273, 1.648, 1.859, 2.141},
    {0.530, 0.561, 0.580, 0.626, 0.635, 0.702, 0.706, 0.709, 0.708, 0.736, 0.797, 0.875},
    {0.724, 0.772, 0.805, 0.875, 0.891, 0.984, 0.992, 0.992, 0.992, 1.180, 1.313, 1.484},
    {0.906, 0.969, 1.016, 1.109, 1.133, 1.258, 1.273, 1.273, 1.273, 1.648, 1.867, 2.148},
};
// Refrigerant factor columns: R134a, R22, R410A, R407C.
constexpr double kRef[4][12] = {
    {0.647, 0.683, 0.714, 0.744, 0.777, 0.793, 0.811, 0.813, 0.820, 0.721, 0.719, 0.716},
    {1.170, 1.127, 1.089, 1.056, 1.045, 1.032, 1.016, 1.008, 1.008, 1.000, 0.988, 0.974},
    {1.015, 0.978, 0.955, 0.935, 0.928, 0.928, 0.921, 0.914, 0.914, 0.844, 0.836, 0.825},
    {1.029, 1.028, 1.038, 1.074, 1.126, 1.152, 1.197, 1.227, 1.203, 1.201, 1.181, 1.072},
};

template <std::size_t N>
mass Vec(const double (&v)[N]) {
  mass m{};
  for (std::size_t i = 0; i < N; ++i) m[i] = v[i];
  return m;
}

// Limits compare numbers as they were typed: a difference of decimal inputs that lands a last bit
// beside a limit (−15.9 − −17.9 = 1.9999999999999982) counts as the limit itself.
constexpr double kTyped = 1e-9;

bool Ticked(const CoolerInputs& in, int s) { return in.Series[std::size_t(s)]; }

double Num(const std::string& text, char sep) {
  double v = 0;
  return ParseNumber(text, sep, v) ? v : 0;
}

}  // namespace

ReadStatus ReadCoolerTable(const std::string& lengthPath, const std::string& tablePath, CoolersMass& coolers,
                           std::string& error, std::string* note) {
  std::string len;
  const ReadStatus ls = ReadWholeFile(lengthPath, len, error, 1 << 20);
  if (ls == ReadStatus::Failed) return ls;
  if (ls == ReadStatus::Missing) {
    coolers.clear();
    return ReadStatus::Ok;
  }
  BinaryReader lr(lengthPath, len);
  const int32_t n = lr.i32();
  if (!lr.ok()) {
    error = "Файл \"" + lengthPath + "\": " + std::to_string(len.size()) +
            " байт, а в нем должно быть число записей (4 байта)";
    return ReadStatus::Failed;
  }
  if (n < 0 || n > kCoolerMaxRecords) {
    error = "Файл \"" + lengthPath + "\": число записей " + std::to_string(n) + " вне 0…" +
            std::to_string(kCoolerMaxRecords) + ", смещение 0";
    return ReadStatus::Failed;
  }
  const std::size_t want = std::size_t(n) * kCoolerRecordSize;
  std::string table;
  // Only the first N records count; a missing table leaves them all zero-filled.
  if (ReadWholeFile(tablePath, table, error, std::size_t(kCoolerMaxRecords + 1) * kCoolerRecordSize) ==
      ReadStatus::Failed)
    return ReadStatus::Failed;
  if (note) note->clear();
  if (table.size() < want && want > 0 && note)
    *note = "Файл \"" + tablePath + "\": " + std::to_string(table.size()) + " байт, а записей указано " +
            std::to_string(n) + " по " + std::to_string(kCoolerRecordSize) +
            " байт; недостающие записи пустые";
  table.resize(want, '\0');

  CoolersMass read(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (!Decode(tablePath, std::string_view(table).substr(std::size_t(i) * kCoolerRecordSize, kCoolerRecordSize),
                i, read[std::size_t(i)], error))
      return ReadStatus::Failed;
  coolers = std::move(read);
  return ReadStatus::Ok;
}

bool CoolerTableImages(const CoolersMass& coolers, std::string& length, std::string& table, std::string& error) {
  if (coolers.size() > std::size_t(kCoolerMaxRecords)) {
    error = "слишком много записей: " + std::to_string(coolers.size());
    return false;
  }
  BinaryWriter w;
  w.i32(int32_t(coolers.size()));
  std::string out;
  out.reserve(coolers.size() * kCoolerRecordSize);
  for (std::size_t i = 0; i < coolers.size(); ++i) {
    std::string rec;
    if (!Encode(coolers[i], int(i), rec, error)) return false;
    out += rec;
  }
  length = w.bytes();
  table = std::move(out);
  return true;
}

bool WriteCoolerTable(const std::string& lengthPath, const std::string& tablePath, const CoolersMass& coolers,
                      std::string& error) {
  std::string length, table;
  if (!CoolerTableImages(coolers, length, table, error)) {
    error = "Файл \"" + tablePath + "\": " + error;
    return false;
  }
  return AtomicWriteFile(tablePath, table, error) && AtomicWriteFile(lengthPath, length, error);
}

CoolerFamily CoolerFamilyOf(const Cooler& c) {
  if (c.CoolerType == "RZM" || c.CoolerType == "VYH-UPF") return CoolerFamily::BlastFreezer;
  if (c.CoolerType == "NKY") return CoolerFamily::R23;
  return CoolerFamily::Standard;
}

double CoolerDutyFactor(double tliq, double tair, double tevap) {
  const mass x = Vec(kT0);
  double col[6];
  for (int j = 0; j < 6; ++j) col[j] = SplineSolve(x, Vec(kDuty[j]), tevap, 11);
  const mass dts = Vec({6.0, 8.0, 10.0});
  const double f40 = SplineSolve(dts, Vec({col[0], col[1], col[2]}), tair - tevap, 2);
  const double f20 = SplineSolve(dts, Vec({col[3], col[4], col[5]}), tair - tevap, 2);
  return f20 + (f40 - f20) / 20 * (tliq - 20);
}

double CoolerRefFactor(CoolerRef ref, double tevap) {
  int column;
  switch (ref) {
    case CoolerRef::R134a: column = 0; break;
    case CoolerRef::R22: column = 1; break;
    case CoolerRef::R410A: column = 2; break;
    case CoolerRef::R407C: column = 3; break;
    default: return 1;
  }
  return LinInterp(Vec(kT0), Vec(kRef[column]), 11, tevap);
}

InputChecks CoolerCheckInputs(const CoolerInputs& in) {
  InputChecks c;
  const bool r23 = in.Ref == CoolerRef::R23, r134 = in.Ref == CoolerRef::R134a;
  const double dt = in.Tair - in.Tevap;
  c.Fail(r23 && in.Tevap < -80, "Для R23 температура кипения не допускается ниже -80°C");
  c.Fail(!r134 && !r23 && in.Tevap < -45 && !Ticked(in, kRZM), "Температура кипения не допускается ниже -45°C");
  c.Fail(in.Tevap > 10, "Температура кипения не допускается выше +10°C");
  c.Fail(r134 && in.Tevap < -25, "Для R134a температура кипения не допускается ниже -25°C");
  c.Fail(dt < 2 - kTyped, "Температура воздуха на входе должна быть больше температуры кипения более чем на 2°C");
  c.Fail(dt > 12 + kTyped, "Температура воздуха на входе должна быть больше температуры кипения менее чем на 12°C");
  c.Fail(!r23 && (in.Tliq > 50 || in.Tliq < 10),
         "Температура жидкости на входе в воздухоохладитель должна укладываться между+10°Cи+50°C");
  c.Fail(Ticked(in, kRZM) && (in.Tevap < -45 || in.Tevap > -15),
         "Температура кипения хладагента для шокфростеров должна укладываться между-45°Cи-15°C");
  return c;
}

bool CoolerPasses(const Cooler& c, const CoolerInputs& in) {
  bool series = false;
  for (int s = 0; s < kCoolerSeriesCount; ++s) series |= Ticked(in, s) && c.CoolerType == kCoolerSeries[std::size_t(s)].Code;
  if (!series) return false;
  bool fin = false;
  for (std::size_t f = 0; f < kCoolerFins.size(); ++f) fin |= in.Fins[f] && std::fabs(c.FinSpacing - kCoolerFins[f]) < 0.1 - kTyped;
  if (!fin) return false;
  if (in.CurrentOnly && c.Name.find("стар") != std::string::npos) return false;
  if (in.T0Limits && !(c.t0min <= in.Tevap && in.Tevap <= c.t0max)) return false;
  return true;
}

double CoolerCapFactor(const CoolerInputs& in) {
  if (Ticked(in, kRZM) || Ticked(in, kVYH)) return (in.Tair - in.Tevap) / 6;
  if (Ticked(in, kNKY)) return 1;
  return CoolerRefFactor(in.Ref, in.Tevap) * CoolerDutyFactor(in.Tliq, in.Tair, in.Tevap);
}

double DeltaTfromNumber(const Cooler& c, const CoolerInputs& in) {
  if (CoolerFamilyOf(c) == CoolerFamily::BlastFreezer)
    // A model without a rating cannot meet any duty.
    return c.Capasity > 0 ? in.QRequired / c.Capasity * 6 : 100;
  const double f = CoolerRefFactor(in.Ref, in.Tevap) * c.Capasity;
  auto F = [&](double x) { return f * CoolerDutyFactor(in.Tliq, in.Tevap + x, in.Tevap); };
  const double q = in.QRequired;
  if (q > F(21)) return 100;
  if (q < F(2)) return 0;
  double u = 2, t = 21, x = u;
  for (int round = 0; round < 3 && std::fabs(t - u) > 0.1; ++round) {
    const double fu = F(u), ft = F(t);
    // Equal ends (a flat curve) leave nothing to refine.
    if (ft == fu) break;
    x = u + (t - u) / (ft - fu) * (q - fu);
    const double fx = F(x);
    if (fx > q) t = x;
    else if (fx < q)
      u = x;
    else
      t = u = x;
  }
  return x;
}

double CoolerR23Capacity(const Cooler& c, double tevap) {
  return SplineSolve(Vec({-80.0, -75.0, -70.0, -65.0, -60.0}), Vec({c.Capm80, c.Capm75, c.Capm70, c.Capm65, c.Capm60}),
                     tevap, 4);
}

std::array<std::string, kCoolerGridColumns> CoolerGridHeaders(const char* column4) {
  return {"Модель", "Qх, Вт", "DT, К", "Vвозд, куб.м/час", column4, "Мощность, Вт", "Ур. шума, дБА", "Цена, Є",
          "Огр. по Т0, °C"};
}

CoolerSelection CoolerSelect(CoolersMass& coolers, const CoolerInputs& in, char sep) {
  CoolerSelection s;
  for (std::size_t k = 0; k < coolers.size(); ++k)
    if (CoolerPasses(coolers[k], in)) s.Rows.push_back(int(k));
  if (s.Rows.empty()) return s;
  s.CapFactor = CoolerCapFactor(in);

  // The list is sorted by the capacity the records hold now: the file's, or an R23 capacity an
  // earlier selection wrote (the window reads the catalogue anew only when it is shown).
  std::vector<double> keys;
  for (int k : s.Rows) keys.push_back(coolers[std::size_t(k)].Capasity);
  std::vector<int> sorted;
  for (int pos : SortIndexBy(keys)) sorted.push_back(s.Rows[std::size_t(pos)]);
  s.Rows = std::move(sorted);

  auto g = [&](double v) { return FormatGeneral(v, sep); };
  for (int k : s.Rows) {
    Cooler& c = coolers[std::size_t(k)];
    std::array<std::string, kCoolerGridColumns> row;
    row[0] = c.Name;
    const CoolerFamily fam = CoolerFamilyOf(c);
    if (fam == CoolerFamily::R23) {
      const double cap = CoolerR23Capacity(c, in.Tevap);
      c.Capasity = (in.Tair - in.Tevap) * cap / 8 * 1000;
      row[1] = g(std::nearbyint(c.Capasity));
      const double d = in.QRequired / (cap * 1000) * 8;
      row[2] = d > 20 ? "мал" : d >= 4 ? g(std::round(d * 100) / 100)
                                       : "велик";
    } else {
      row[1] = g(std::nearbyint(c.Capasity * s.CapFactor));
      const double d = DeltaTfromNumber(c, in);
      row[2] = d == 100 ? "мал" : d >= 4 ? g(std::round(d * 10) / 10)
                                         : "велик";
    }
    row[3] = g(c.Airflow);
    row[4] = g(fam == CoolerFamily::BlastFreezer ? c.Dp : c.Throw);
    row[5] = g(c.NumberFans * c.FunPower);
    row[6] = g(c.NoiseLevel);
    row[7] = FormatFixed(c.Price, 15, 0, sep);
    if (!in.T0Limits) row[8] = "от " + g(c.t0min) + " до " + g(c.t0max);
    s.Grid.push_back(std::move(row));
  }

  std::vector<double> value, price;
  for (std::size_t i = 0; i < s.Rows.size(); ++i) {
    value.push_back(CoolerListedCapacity(coolers, s, int(i)));
    price.push_back(coolers[std::size_t(s.Rows[i])].Price);
  }
  s.Current = ProposedRow(value, price, in.QRequired, in.MinPrice, in.QRequired * in.BandMin / 100,
                          in.QRequired * in.BandMax / 100);
  return s;
}

double CoolerListedCapacity(const CoolersMass& coolers, const CoolerSelection& s, int pos) {
  return coolers[std::size_t(s.Rows[std::size_t(pos)])].Capasity * s.CapFactor;
}

TTechar CoolerTechTable(const CoolersMass& coolers, const CoolerInputs& in, const CoolerSelection& s, int pos,
                        const CoolerTexts& texts, char sep) {
  TTechar t;
  t.list.resize(kCoolerTechRows);
  auto set = [&](int row, std::string label, std::string value = {}) {
    t.list[std::size_t(row)] = {std::move(label), std::move(value)};
  };
  auto g = [&](double v) { return FormatGeneral(v, sep); };
  set(0, "Характеристика", "Значение");
  if (pos < 0 || pos >= int(s.Rows.size())) return t;
  const Cooler& c = coolers[std::size_t(s.Rows[std::size_t(pos)])];
  const bool blast = CoolerFamilyOf(c) == CoolerFamily::BlastFreezer;
  set(2, "Заданный режим:");
  set(3, "Температура кипения хладагента,°C", texts.Tevap);
  set(4, "Температура в камере,°C", texts.Tair);
  set(5, "Требуемый перепад между температурами в камере и кипения, К", g(in.Tair - in.Tevap));
  set(6, "Температура жидкости на входе в испаритель,°C", texts.Tliq);
  set(7, "Хладагент", kCoolerRefNames[std::size_t(in.Ref)]);
  set(8, "Требуемая холодопроизводительность, Вт", texts.QRequired);
  set(10, "Результат выбора:");
  set(11, "Наименование воздухоохладителя", c.Name);
  set(12, "Холодопроизводительность на заданном режиме, Вт", g(std::nearbyint(c.Capasity * s.CapFactor)));
  set(13, "Перепад между температурами в камере и кипения, К", s.Grid[std::size_t(pos)][2]);
  set(14, "Расход воздуха через Воздухоохладитель, куб.м/ч", g(c.Airflow));
  if (blast) set(15, "Макс. сопр. давления по воздуху, Па", g(c.Dp));
  else
    set(15, "Длина струи,м", g(c.Throw));
  set(16, "Количество Вентиляторов", std::to_string(c.NumberFans));
  set(17, "Уровень шума на расстояние 3 м, дБа", g(c.NoiseLevel));
  set(18, "Площадь поверхности, кв.м", g(c.SurfaceArea));
  set(19, "Внутренний объем, л", g(c.InletVolume));
  set(20, "Мощность оттайки, Вт", g(c.PowerDefrost));
  set(21, "Размеры ДхШхВ, мм", c.Dimentions);
  set(22, "Масса, кг", g(c.Weight));
  set(23, "Присоединительные размеры, дюйм", c.Connections);
  set(26, "Данные по решетке:");
  set(27, "Тип теплообменной решетки", c.CoilType);
  set(28, "Расстояние между ламелями", g(c.FinSpacing));
  set(29, "Диаметр трубок теплообменной решетки", c.TubeDiametr);
  set(30, "Расположение трубок теплообменной решетки", c.LocationTube);
  set(31, "Расстояние между трубками теплообменной решетки,мм", c.DimetionBtwnTube);
  set(33, "Данные по вентиляторам:");
  set(34, "Количество вентиляторов", std::to_string(c.NumberFans));
  set(35, "Диаметр вентиляторов, мм", g(c.FunDiametr));
  set(36, "Рабочее напряжение, В", g(c.Voltage));
  set(37, "Количество полюсов вентиляторов", std::to_string(c.PoleNumber));
  set(38, "Мощность потребляемая вентилятором, Вт", g(c.FunPower));
  set(39, "Рабочий ток одного вентилятора, А", g(c.FunCurrent));
  set(40, "Частота вращения вентиляторов, об/мин", g(c.Frequency));
  return t;
}

std::string CoolerDrawingPath(const Cooler& c) {
  return c.ImageLink.empty() ? std::string(kCoolerNoDrawing) : std::string(kCoolerFolder) + c.ImageLink;
}

void CoolerSeriesClicked(CoolerControls& c, int item, char sep) {
  CoolerInputs& in = c.In;
  auto set = [&](std::initializer_list<int> items, bool on) {
    for (int s : items) in.Series[std::size_t(s)] = on;
  };
  const bool checked = item >= 0 && item < kCoolerSeriesCount && in.Series[std::size_t(item)];
  if (item == kNKY && checked) {
    c.Column4 = kCoolerThrowHeader;
    set({kNKW, kNKP, kWXT, kRZM, kNKV, kVYH, kJNX}, false);
    in.Ref = CoolerRef::R23;
    if (Num(c.Tevap, sep) > -60) c.Tevap = "-72";
    if (Num(c.Tair, sep) > -50) c.Tair = "-62";
    if (Num(c.QRequired, sep) > 25000) c.QRequired = "3000";
    c.Tliq = "-25";
    c.TliqReadOnly = true;
  } else if ((item == kRZM || item == kVYH) && checked) {
    c.Column4 = kCoolerDpHeader;
    set({kNKW, kNKP, kWXT, kNKY, kNKV, kJNX}, false);
    in.Ref = CoolerRef::R404a;
    c.Tevap = "-31";
    c.Tair = "-25";
    c.Tliq = "40";
    c.TliqReadOnly = true;
  } else if ((item == kNKW || item == kNKP || item == kWXT || item == kNKV || item == kJNX) &&
             (in.Series[kNKW] || in.Series[kNKP] || in.Series[kWXT] || in.Series[kNKV] || in.Series[kJNX])) {
    c.Column4 = kCoolerThrowHeader;
    set({kRZM, kNKY, kVYH}, false);
    if (in.Ref == CoolerRef::R23) {
      in.Ref = CoolerRef::R404a;
      c.Tevap = "-8";
      c.Tair = "0";
      c.QRequired = "25000";
      c.Tliq = "40";
    }
    c.TliqReadOnly = false;
  }
  in.Tevap = Num(c.Tevap, sep);
  in.Tair = Num(c.Tair, sep);
  in.Tliq = Num(c.Tliq, sep);
  in.QRequired = Num(c.QRequired, sep);
}

void CoolerRefChanged(CoolerControls& c, char sep) {
  CoolerInputs& in = c.In;
  switch (in.Ref) {
    case CoolerRef::R404a:
      for (int s : {kNKW, kNKP, kWXT, kNKV}) in.Series[std::size_t(s)] = true;
      in.Series[kNKY] = false;
      break;
    case CoolerRef::R23:
      in.Series[kNKY] = true;
      CoolerSeriesClicked(c, kNKY, sep);
      break;
    default:
      for (int s : {kNKW, kNKP, kWXT, kNKV}) in.Series[std::size_t(s)] = true;
      for (int s : {kNKY, kRZM, kVYH}) in.Series[std::size_t(s)] = false;
      break;
  }
}

}  // namespace coolsel
