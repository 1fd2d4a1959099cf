#include "engines/Condense.h"

#include <cmath>
#include <cstring>

#include "modules/SelectionCommon.h"

namespace coolsel {
namespace {

// Field offsets inside a record.
enum : std::size_t {
  kOffSeries = 0,
  kOffPoles = 256,
  kOffName = 260,
  kOffQ404 = 528,
  kOffQ407C = 536,
  kOffQ410A = 544,
  kOffQ134a = 552,
  kOffQ22 = 560,
  kOffAirFlow = 568,
  kOffFans = 576,
  kOffFanPower = 584,
  kOffSurface = 592,
  kOffVolume = 600,
  kOffNoise = 608,
  kOffDimensions = 616,
  kOffConnections = 872,
  kOffMass = 1128,
  kOffPrice = 1136,
  kOffFanDiameter = 1144,
  kOffCurrent = 1152,
  kOffVoltage = 1160,
  kOffFanType = 1168,
  kOffMaxPressure = 1424,
  kOffMaxDuct = 1432,
  kOffQ500 = 1440,
  kOffAirFlow500 = 1448,
  kOffDrawing = 1456,
  kOffAvailability = 2736,
  kOffCircuits = 2740,
  kOffConnection = 2744
};
constexpr int kStringCapacity = 255;

// The fields of one record image (a 255-character field holds any length byte).
void DecodeRecord(const std::string& fileName, std::string_view rec, CondenseModel& m) {
  auto f64 = [&](std::size_t off) { return BinaryReader(fileName, rec.substr(off, 8)).f64(); };
  auto i32 = [&](std::size_t off) { return BinaryReader(fileName, rec.substr(off, 4)).i32(); };
  auto text = [&](std::size_t off, std::string& out) {
    out = BinaryReader(fileName, rec.substr(off, kStringCapacity + 1)).str(kStringCapacity);
  };
  text(kOffSeries, m.Series);
  m.Poles = i32(kOffPoles);
  text(kOffName, m.Name);
  m.Q404 = f64(kOffQ404);
  m.Q407C = f64(kOffQ407C);
  m.Q410A = f64(kOffQ410A);
  m.Q134a = f64(kOffQ134a);
  m.Q22 = f64(kOffQ22);
  m.AirFlow = f64(kOffAirFlow);
  m.Fans = i32(kOffFans);
  m.FanPower = f64(kOffFanPower);
  m.Surface = f64(kOffSurface);
  m.Volume = f64(kOffVolume);
  m.Noise = f64(kOffNoise);
  text(kOffDimensions, m.Dimensions);
  text(kOffConnections, m.Connections);
  m.Mass = f64(kOffMass);
  m.Price = f64(kOffPrice);
  m.FanDiameter = f64(kOffFanDiameter);
  m.Current = f64(kOffCurrent);
  m.Voltage = f64(kOffVoltage);
  text(kOffFanType, m.FanType);
  m.MaxPressure = f64(kOffMaxPressure);
  m.MaxDuct = f64(kOffMaxDuct);
  m.Q500 = f64(kOffQ500);
  m.AirFlow500 = f64(kOffAirFlow500);
  text(kOffDrawing, m.Drawing);
  m.Availability = i32(kOffAvailability);
  m.Circuits = i32(kOffCircuits);
  m.Connection = i32(kOffConnection);
  m.Image = std::string(rec);
}

// Puts `v`'s bytes at `off` of `image`.
void Put(std::string& image, std::size_t off, const std::string& bytes) {
  std::memcpy(image.data() + off, bytes.data(), bytes.size());
}
void PutF64(std::string& image, std::size_t off, double v) {
  BinaryWriter w;
  w.f64(v);
  Put(image, off, w.bytes());
}
void PutI32(std::string& image, std::size_t off, int32_t v) {
  BinaryWriter w;
  w.i32(v);
  Put(image, off, w.bytes());
}
// The length byte and the text; the bytes behind the text stay as they were.
bool PutText(std::string& image, std::size_t off, const std::string& utf8, int record, const char* field,
             std::string& error) {
  const std::string cp = Utf8ToCp1251(utf8);
  if (cp.size() > kStringCapacity) {
    error = "запись " + std::to_string(record + 1) + ", поле \"" + field + "\": текст длиннее " +
            std::to_string(kStringCapacity) + " знаков";
    return false;
  }
  image[off] = static_cast<char>(static_cast<unsigned char>(cp.size()));
  Put(image, off + 1, cp);
  return true;
}

bool EncodeRecord(const CondenseModel& m, int index, std::string& image, std::string& error) {
  if (m.Image.size() == kCondenseRecordSize) image = m.Image;
  else
    image.assign(kCondenseRecordSize, '\0');
  const std::pair<std::size_t, std::pair<const std::string*, const char*>> texts[] = {
      {kOffSeries, {&m.Series, "серия"}},
      {kOffName, {&m.Name, "модель"}},
      {kOffDimensions, {&m.Dimensions, "габариты"}},
      {kOffConnections, {&m.Connections, "присоединения"}},
      {kOffFanType, {&m.FanType, "тип вентилятора"}},
      {kOffDrawing, {&m.Drawing, "чертеж"}},
  };
  for (const auto& [off, t] : texts)
    if (!PutText(image, off, *t.first, index, t.second, error)) return false;
  PutI32(image, kOffPoles, m.Poles);
  PutF64(image, kOffQ404, m.Q404);
  PutF64(image, kOffQ407C, m.Q407C);
  PutF64(image, kOffQ410A, m.Q410A);
  PutF64(image, kOffQ134a, m.Q134a);
  PutF64(image, kOffQ22, m.Q22);
  PutF64(image, kOffAirFlow, m.AirFlow);
  PutI32(image, kOffFans, m.Fans);
  PutF64(image, kOffFanPower, m.FanPower);
  PutF64(image, kOffSurface, m.Surface);
  PutF64(image, kOffVolume, m.Volume);
  PutF64(image, kOffNoise, m.Noise);
  PutF64(image, kOffMass, m.Mass);
  PutF64(image, kOffPrice, m.Price);
  PutF64(image, kOffFanDiameter, m.FanDiameter);
  PutF64(image, kOffCurrent, m.Current);
  PutF64(image, kOffVoltage, m.Voltage);
  PutF64(image, kOffMaxPressure, m.MaxPressure);
  PutF64(image, kOffMaxDuct, m.MaxDuct);
  PutF64(image, kOffQ500, m.Q500);
  PutF64(image, kOffAirFlow500, m.AirFlow500);
  PutI32(image, kOffAvailability, m.Availability);
  PutI32(image, kOffCircuits, m.Circuits);
  PutI32(image, kOffConnection, m.Connection);
  return true;
}

// Limits compare numbers as they were typed: 32.3 − 25.3 = 6.9999999999999964 is 7 K.
constexpr double kTyped = 1e-9;
bool DtAbove21(const CondenseInputs& in) { return in.dT() > 21 + kTyped; }
bool DtBelow7(const CondenseInputs& in) { return in.dT() < 7 - kTyped; }

double Round2(double v) { return std::round(v * 100) / 100; }

}  // namespace

ReadStatus ReadCondenseCatalogue(const std::string& path, CondenseCatalogue& cat, std::string& error) {
  std::string bytes;
  const ReadStatus st = ReadWholeFile(path, bytes, error, std::size_t(kCondenseFileSize) + 1);
  if (st != ReadStatus::Ok) return st;
  if (bytes.size() != std::size_t(kCondenseFileSize)) {
    error = "Файл \"" + path + "\": " + std::to_string(bytes.size()) + " байт, а каталог конденсаторов — это " +
            std::to_string(kCondenseRecords) + " записей по " + std::to_string(kCondenseRecordSize) + " байт (" +
            std::to_string(kCondenseFileSize) + " байт)";
    return ReadStatus::Failed;
  }
  CondenseCatalogue read;
  for (int i = 0; i < kCondenseMaxModels; ++i) {
    const std::string_view rec = std::string_view(bytes).substr(std::size_t(i) * kCondenseRecordSize,
                                                                kCondenseRecordSize);
    if (static_cast<unsigned char>(rec[kOffName]) == 0) break;
    CondenseModel m;
    DecodeRecord(path, rec, m);
    read.Models.push_back(std::move(m));
  }
  read.Image = std::move(bytes);
  cat = std::move(read);
  return ReadStatus::Ok;
}

bool CondenseCatalogueImage(const CondenseCatalogue& cat, std::string& bytes, std::string& error) {
  if (cat.Models.size() > std::size_t(kCondenseMaxModels)) {
    error = "в каталоге конденсаторов " + std::to_string(cat.Models.size()) + " моделей, а файл вмещает " +
            std::to_string(kCondenseMaxModels);
    return false;
  }
  std::string out = cat.Image.size() == std::size_t(kCondenseFileSize) ? cat.Image
                                                                       : std::string(kCondenseFileSize, '\0');
  for (std::size_t i = 0; i < cat.Models.size(); ++i) {
    std::string rec;
    if (!EncodeRecord(cat.Models[i], int(i), rec, error)) return false;
    Put(out, i * kCondenseRecordSize, rec);
  }
  // The record after the last model ends the list.
  out[cat.Models.size() * kCondenseRecordSize + kOffName] = 0;
  bytes = std::move(out);
  return true;
}

bool WriteCondenseCatalogue(const std::string& path, const CondenseCatalogue& cat, std::string& error) {
  std::string bytes;
  if (!CondenseCatalogueImage(cat, bytes, error)) {
    error = "Файл \"" + path + "\": " + error;
    return false;
  }
  return AtomicWriteFile(path, bytes, error);
}

int CondenseSeriesIndex(const std::string& code) {
  for (std::size_t i = 0; i < kCondenseSeries.size(); ++i)
    if (code == kCondenseSeries[i].Code) return int(i);
  return -1;
}

CondenseRefLimits CondenseRefTable(CondenseRef ref) {
  switch (ref) {
    case CondenseRef::R134a: return {0.93, 86.22, 101.1};
    case CondenseRef::R22: return {0.96, 70.7, 87.06};
    case CondenseRef::R404a: return {1.0, 62.0, 77.36};
    case CondenseRef::R407C: return {0.87, 64.06, 81.1};
    case CondenseRef::R410A: return {1.05, 49.35, 64.64};
  }
  return {1.0, 62.0, 77.36};
}

double CondenseFactor(const CondenseModel& m, CondenseRef ref) {
  // A model without an R404A/R507 rating has no basis: its factor is 0 and it is never listed.
  if (m.Q404 == 0) return 0;
  switch (ref) {
    case CondenseRef::R134a: return m.Q134a / m.Q404;
    case CondenseRef::R22: return m.Q22 / m.Q404;
    case CondenseRef::R404a: return 1;
    case CondenseRef::R407C: return m.Q407C / m.Q404;
    case CondenseRef::R410A: return m.Q410A / m.Q404;
  }
  return 0;
}

bool CondenseIsCentrifugal(const CondenseModel& m) { return m.Series == kCondenseCentrifugal; }

double CondenseBasis(const CondenseModel& m, double duct) {
  if (!CondenseIsCentrifugal(m)) return m.Q404;
  return m.Q404 + (m.Q500 - m.Q404) / (500 - 200) * (duct - 200);
}

double CondenseAirFlow(const CondenseModel& m, double duct) {
  if (!CondenseIsCentrifugal(m)) return m.AirFlow;
  return m.AirFlow + (m.AirFlow500 - m.AirFlow) / (500 - 200) * (duct - 200);
}

double CondenseCapacity(const CondenseModel& m, const CondenseInputs& in) {
  return in.dT() / 15 * CondenseFactor(m, in.Ref) * CondenseBasis(m, in.Duct);
}

double CondenseDTreq(const CondenseModel& m, const CondenseInputs& in) {
  const double qm = CondenseBasis(m, in.Duct), f = CondenseFactor(m, in.Ref);
  if (qm == 0 || f == 0) return 0;
  return in.Duty * 15 / qm / f;
}

double CondenseAirOut(const CondenseModel& m, const CondenseInputs& in) {
  return in.Ambient + CondenseCapacity(m, in) / CondenseAirFlow(m, in.Duct) * 2982;
}

std::vector<std::string> CondenseRangeMessages(const CondenseInputs& in) {
  std::vector<std::string> out;
  if (DtAbove21(in))
    out.push_back("Перепад между температурой конденсации и температурой окружающей среды не может быть больше 21К!");
  if (DtBelow7(in))
    out.push_back("Перепад между температурой конденсации и температурой окружающей среды не может быть меньше 7К!");
  if (in.Condens < 0) out.push_back("Недопустимо низкая температура конденсации(<0 град. Цельсия)!");
  return out;
}

CondenseFilter CondenseFilterStep(const CondenseModel& m, const CondenseInputs& in, bool tolerance) {
  const int s = CondenseSeriesIndex(m.Series);
  if (s < 0 || !in.Series[std::size_t(s)]) return CondenseFilter::Series;
  if (CondenseFactor(m, in.Ref) == 0) return CondenseFilter::Factor;
  bool pole = false;
  for (std::size_t i = 0; i < kCondensePoles.size(); ++i) pole |= in.Poles[i] && m.Poles == kCondensePoles[i];
  if (!pole) return CondenseFilter::Poles;
  if (m.Connection < 0 || m.Connection >= 4 || !in.Connection[std::size_t(m.Connection)])
    return CondenseFilter::Connection;
  if (!((m.Circuits == 1 && in.Circuits[0]) || (m.Circuits == 2 && in.Circuits[1]))) return CondenseFilter::Circuits;
  if (in.Ref == CondenseRef::R410A && m.MaxPressure < (tolerance ? 40 : 37)) return CondenseFilter::Pressure410;
  if (CondenseIsCentrifugal(m) && m.MaxDuct < in.Duct) return CondenseFilter::Duct;
  if (in.NoiseLimit && m.Noise > in.MaxNoise) return CondenseFilter::Noise;
  const double dtreq = CondenseDTreq(m, in);
  if (tolerance && in.ToleranceSwitch && !(dtreq >= in.dT() - in.DtTolerance)) return CondenseFilter::Tolerance;
  if ((m.Poles == 4 || m.Poles == 6 || m.Poles == 8) && !(CondenseAirOut(m, in) <= 70)) return CondenseFilter::AirOut;
  if (DtAbove21(in) || DtBelow7(in) || !(in.Condens >= 0)) return CondenseFilter::Range;
  const CondenseRefLimits lim = CondenseRefTable(in.Ref);
  if (in.Ambient + dtreq > lim.Limit30 && (m.MaxPressure == 30 || m.MaxPressure == 32))
    return CondenseFilter::PressureClass;
  if (in.Ambient + dtreq > lim.Limit42 && m.MaxPressure == 42) return CondenseFilter::PressureClass;
  if (in.CurrentOnly && m.Availability != 0) return CondenseFilter::Availability;
  return CondenseFilter::Passed;
}

CondenseRun CondenseSelect(const std::vector<CondenseModel>& models, const CondenseInputs& in) {
  CondenseRun run;
  run.Tolerance = in.ByDt;
  std::vector<int> suitable;
  for (std::size_t i = 0; i < models.size(); ++i)
    if (CondenseFilterStep(models[i], in, run.Tolerance) == CondenseFilter::Passed) suitable.push_back(int(i));
  if (suitable.empty()) return run;

  std::vector<double> keys;
  for (int k : suitable) {
    const CondenseModel& m = models[std::size_t(k)];
    keys.push_back(run.Tolerance ? m.Price : CondenseFactor(m, in.Ref) * CondenseBasis(m, in.Duct));
  }
  for (int pos : SortIndexBy(keys)) run.Rows.push_back(suitable[std::size_t(pos)]);
  if (run.Tolerance) {
    run.Current = 0;
    return run;
  }

  const int n = int(run.Rows.size());
  auto cap = [&](int r) { return CondenseCapacity(models[std::size_t(run.Rows[std::size_t(r)])], in); };
  int p;
  if (cap(0) >= in.Duty) p = 0;
  else if (cap(n - 1) <= in.Duty)
    p = n - 1;
  else {
    p = 0;
    while (p < n && cap(p) < in.Duty) ++p;
  }
  int current = p;
  if (in.MinPrice) {
    auto price = [&](int r) { return models[std::size_t(run.Rows[std::size_t(r)])].Price; };
    // The cheapest candidate wins; on equal prices the later row.
    int best = -1;
    for (int r = 0; r < n; ++r) {
      const bool candidate = r >= p || CondenseDTreq(models[std::size_t(run.Rows[std::size_t(r)])], in) <
                                           in.dT() + in.DtTolerance;
      if (candidate && (best < 0 || price(r) <= price(best))) best = r;
    }
    current = best;
  }
  run.Current = current;
  return run;
}

std::array<std::string, kCondenseGridColumns> CondenseGridHeaders(bool tolerance) {
  return {"Модель",
          tolerance ? "Теплоотдача при заданном перепаде температур, кВт" : "Qcond при текущем dT, кВт",
          tolerance ? "Перепад температур при заданной теплоотаче°C" : "dT при текущем Qcond°C",
          "Расход воздуха куб.м. в час",
          "Потребляемая  мощность, кВт",
          "Уровень шума дБ(А)",
          "Цена, EUR"};
}

std::vector<std::array<std::string, kCondenseGridColumns>> CondenseGridRows(
    const std::vector<CondenseModel>& models, const CondenseInputs& in, const CondenseRun& run, char sep) {
  std::vector<std::array<std::string, kCondenseGridColumns>> rows;
  for (int k : run.Rows) {
    const CondenseModel& m = models[std::size_t(k)];
    const double dtreq = CondenseDTreq(m, in);
    std::string dt = FormatGeneral(Round2(dtreq), sep);
    if (!run.Tolerance) {
      if (dtreq > 21) dt = "Конденсатор мал";
      else if (dtreq < 7)
        dt = "Конденсатор велик";
    }
    rows.push_back({m.Name, FormatGeneral(Round2(CondenseCapacity(m, in)), sep), dt,
                    FormatGeneral(Round2(CondenseAirFlow(m, in.Duct)), sep),
                    FormatGeneral(m.Fans * m.FanPower / 1000, sep),
                    CondenseIsCentrifugal(m) ? std::string("Зависит от воздуховода") : FormatGeneral(m.Noise, sep),
                    FormatGeneral(m.Price, sep)});
  }
  return rows;
}

TTechar CondenseTechTable(const CondenseModel& m, const CondenseInputs& in, const CondenseTexts& texts, char sep) {
  TTechar t;
  t.list.resize(kCondenseTechRows);
  auto set = [&](int row, std::string label, std::string value = {}) {
    t.list[std::size_t(row)] = {std::move(label), std::move(value)};
  };
  auto g = [&](double v) { return FormatGeneral(v, sep); };
  const bool qtb = CondenseIsCentrifugal(m);
  const int s = CondenseSeriesIndex(m.Series);
  set(1, "Заданные условия:");
  set(2, "Требуемая теплопроизводительность, кВт", texts.Duty);
  set(3, "Температура О.С., °C", texts.Ambient);
  set(4, "Температура конденсации, °C", texts.Condens);
  set(5, "Используемый хладагент", kCondenseRefNames[std::size_t(in.Ref)]);
  set(6, "Потери давления в воздуховоде, Па", qtb ? texts.Duct : std::string());
  set(7, "Результат расчета");
  set(8, "Выбранный конденсатор:", m.Name);
  set(9, "Тип", s >= 0 ? kCondenseSeries[std::size_t(s)].Type : "");
  set(10, "Номинальная теплоотдача (при перепаде 15°C)",
      g(Round2(CondenseFactor(m, in.Ref) * CondenseBasis(m, in.Duct))));
  set(11, "Теплоотдача при заданных Тос и Тконд, кВт", g(Round2(CondenseCapacity(m, in))));
  set(12, "Перепад между Тос и Тконд при заданной теплоотдаче, °C", g(Round2(CondenseDTreq(m, in))));
  set(13, "Потребляемая мощность конденсатора, кВт", g(Round2(m.FanPower * m.Fans / 1000)));
  set(14, "Расход воздуха куб.м/ч", g(CondenseAirFlow(m, in.Duct)));
  set(15, "Площадь теплообменной поверхности кв.м", g(m.Surface));
  set(16, "Внутренний объем, л", g(m.Volume));
  set(17, "Уровень шума дБА", g(m.Noise));
  set(18, "Габаритные размеры, мм", m.Dimensions);
  set(19, "Присоединительные размеры вход-выход, дюйм", m.Connections);
  set(20, "Масса, кг", g(m.Mass));
  set(21, "Диапазон применения по температуре окружающего воздуха, °C", "от -50 до +40");
  set(22, "Максимальное давление в конденсаторе, бар", qtb ? g(m.MaxPressure) : std::string());
  set(23, "Максимальное сопротивление воздуховода, Па", qtb ? g(m.MaxDuct) : std::string());
  set(25, "Характеристики вентилятров:");
  set(26, "Тип вентилятров", m.FanType);
  set(27, "Количество вентилятров", std::to_string(m.Fans));
  set(28, "Диаметр вентилятров, мм", g(m.FanDiameter));
  set(29, "Полюсность вентиляторов", std::to_string(m.Poles));
  set(30, "Потребляемая мощность вентилятора, Вт", g(m.FanPower));
  set(31, "Потребляемый ток, А", g(m.Current));
  set(32, "Питающее напряжение, В", g(m.Voltage));
  set(34, "Цена по прайсу с учетом НДС, EUR", g(std::round(m.Price)));
  set(35, "Ценовая скидка %", texts.Discount);
  set(36, "Цена со скидкой с учетом НДС, EUR", g(std::round((1 - in.Discount / 100) * m.Price)));
  return t;
}

std::vector<int> CondenseManualChoice(const std::vector<CondenseModel>& models, const CondenseInputs& in) {
  std::vector<int> out;
  for (std::size_t i = 0; i < models.size(); ++i) {
    const CondenseModel& m = models[i];
    const int s = CondenseSeriesIndex(m.Series);
    if (s < 0 || !in.Series[std::size_t(s)]) continue;
    bool pole = false;
    for (std::size_t p = 0; p < kCondensePoles.size(); ++p) pole |= in.Poles[p] && m.Poles == kCondensePoles[p];
    if (!pole) continue;
    if (in.Ref == CondenseRef::R410A && m.MaxPressure < 40) continue;
    out.push_back(int(i));
  }
  return out;
}

std::string CondenseDrawingPath(const CondenseModel& m) {
  return m.Drawing.empty() ? std::string(kCondenseNoDrawing) : std::string(kCondenseDrawings) + m.Drawing;
}

}  // namespace coolsel
