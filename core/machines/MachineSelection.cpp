#include "machines/MachineSelection.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include "machines/TechData.h"
#include "modules/SelectionCommon.h"
#include "numerics/ParallelFor.h"
#include "numerics/UnitUtil.h"

namespace coolsel {

namespace {

// Below this many units one thread rates faster than starting workers.
constexpr int kParallelFrom = 24;

std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// The first UTF-8 character of a text.
std::string FirstChar(const std::string& s) {
  if (s.empty()) return {};
  std::size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string OrPlaceholder(const std::string& folder, const std::string& relative, const char* placeholder) {
  if (!relative.empty() && IsFile(folder + relative)) return folder + relative;
  return folder + placeholder;
}

// The option choices survive a reload for the units that come back: same level, maker and name.
using UnitKey = std::tuple<int32_t, int32_t, std::string>;
std::map<UnitKey, std::array<uint8_t, 11>> ChoicesOf(const agregat& units) {
  std::map<UnitKey, std::array<uint8_t, 11>> m;
  for (const AgrUnit& u : units.units) m.emplace(UnitKey{u.layer, u.agrtype, u.name}, u.optionChosen);
  return m;
}

bool LoadRefTable(const std::string& folder, MachineRef ref, MachineSelectionState& state, std::string& error) {
  if (state.table && state.tableRef == ref) return true;
  const std::string path = folder + RefTableFileName(ref);
  auto t = std::make_unique<Table500>();
  const ReadStatus st = ReadTableFile(path, *t, error);
  if (st == ReadStatus::Missing) error = "нет таблицы хладагента \"" + path + "\"";
  if (st != ReadStatus::Ok) return false;
  state.table = std::make_shared<const MachineRefTable>(*t);
  state.tableRef = ref;
  return true;
}

}  // namespace

const std::array<const char*, 7>& ChillerTypeNames() {
  static const std::array<const char*, 7> names{"ЛКМА", "ЛКМБ", "ЛКМВ", "ЛКМГ", "ЛКПА(высокотемпературные)",
                                                "ЛКПБ(среднетемпературные)", "ЛКПВ(низкотемпературные)"};
  return names;
}

UnitKind PageKind(MachinePage page, int chillerType) {
  switch (page) {
    case MachinePage::Units: return UnitKind::Out;
    case MachinePage::Receivers: return UnitKind::Agr;
    case MachinePage::Racks: return UnitKind::Mka;
    case MachinePage::Chillers: break;
  }
  static const UnitKind chillers[] = {UnitKind::Lkma, UnitKind::Lkmb, UnitKind::Lkmv, UnitKind::Lkmg,
                                      UnitKind::Lkpa, UnitKind::Lkpb, UnitKind::Lkpc};
  return chillers[std::clamp(chillerType, 0, 6)];
}

bool PageComputesCondensing(MachinePage page, int chillerType) {
  if (page == MachinePage::Units) return true;
  if (page == MachinePage::Chillers) return chillerType < 4;
  return false;
}

std::array<std::string, 6> MachineGridHeadings(MachinePage page) {
  return {page == MachinePage::Chillers ? "Холодильная установка" : "Агрегат",
          "Холод-сть, кВт", "Мощность, кВт", "Теплоотдача, кВт", "Ток, А", "Цена(EUR)"};
}

double Round2(double v) { return std::round(v * 100) / 100; }

// --- proposal ---

int ProposeByCapacity(const std::vector<double>& capacity, const std::vector<bool>& shown, double duty) {
  const int n = static_cast<int>(capacity.size());
  if (duty <= 0 || n == 0 || shown.size() != capacity.size()) return -1;
  // The smallest unit that meets the duty; a unit exactly equal to it meets it (the row before
  // such a row would be undersized). Above every capacity the largest unit is the closest.
  int r = n - 1;
  for (int k = 0; k < n; ++k) {
    if (capacity[Z(k)] >= duty) {
      r = k;
      break;
    }
  }
  if (shown[Z(r)]) return r;
  for (int k = r + 1; k < n; ++k)
    if (shown[Z(k)]) return k;
  for (int k = r - 1; k > 0; --k)
    if (shown[Z(k)]) return k;
  return 0;
}

int ProposeByMinPrice(const std::vector<double>& capacity, const std::vector<bool>& shown,
                      const std::vector<double>& price, double duty) {
  if (duty <= 0 || shown.size() != capacity.size() || price.size() != capacity.size()) return -1;
  int best = -1;
  for (std::size_t k = 0; k < capacity.size(); ++k) {
    const double s = capacity[k];
    if (!shown[k] || !(0.95 * duty < s && s < 1.3 * duty)) continue;
    if (best < 0 || price[k] < price[Z(best)]) best = static_cast<int>(k);
  }
  return best >= 0 ? best : ProposeByCapacity(capacity, shown, duty);
}

// --- units ---

Envelope SelectionEnvelope(const AgrUnit& u) {
  Envelope e = u.lim;
  if (u.HasCondenser()) e.y[0] = e.y[1] = e.y[2] = 0;
  return e;
}

void RepairDecimalCommas(agregat& units, char decimalSeparator) {
  if (decimalSeparator == ',') return;  // "10,5" reads as a number there
  for (AgrUnit& u : units.units) {
    std::replace(u.price.begin(), u.price.end(), ',', '.');
    for (std::string& p : u.optionPrice) std::replace(p.begin(), p.end(), ',', '.');
  }
}

double PriceValue(const std::string& text, char decimalSeparator) {
  double v = 0;
  return ParseNumber(text, decimalSeparator, v) ? v : 0;
}

int OptionCount(const AgrUnit& u) {
  int n = 0;
  while (n < 11 && !u.optionName[Z(n)].empty()) ++n;
  return n;
}

double UnitTotalPrice(const AgrUnit& u, char decimalSeparator) {
  double p = PriceValue(u.price, decimalSeparator);
  for (int o = 0; o < OptionCount(u); ++o)
    if (u.optionChosen[Z(o)]) p += PriceValue(u.optionPrice[Z(o)], decimalSeparator);
  return Round2(p);
}

std::string OptionSuffixName(const AgrUnit& u) {
  std::string s = u.name + "-";
  for (int o = 0; o < OptionCount(u); ++o)
    if (u.optionChosen[Z(o)]) s += FirstChar(u.optionName[Z(o)]);
  return s;
}

// --- the pass ---

bool MachineSelectionState::ReloadCompressorData(const std::string& machineFolder, MachineRef ref,
                                                 std::string& error) {
  CompressorDataSet fresh;
  if (!LoadAllCompressorData(machineFolder, ref, fresh, error)) return false;
  data = std::move(fresh);
  dataRef = ref;
  dataLoaded = true;
  return true;
}

namespace {
struct UnitRating {
  double to = 0, tc = 0, Q = 0, P = 0, H = 0, I = 0;
  bool inside = false;
};
}  // namespace

bool Tableoperations(const MachineSelectionInput& in, const std::string& folder, MachineSelectionState& state,
                     MachineSelectionResult& out, std::string& error, const std::function<void(int)>& progress,
                     const std::atomic<bool>* cancel) {
  out = MachineSelectionResult{};
  out.headings = MachineGridHeadings(in.page);
  out.totalText = "Всего установок: 0";
  out.emptyMessage = "Установок с заданными характеристиками нет.";
  state.last = in;
  if (!LoadRefTable(folder, in.ref, state, error)) return false;
  if (!state.dataLoaded || state.dataRef != in.ref)
    if (!state.ReloadCompressorData(folder, in.ref, error)) return false;

  const UnitKind kind = PageKind(in.page, in.chillerType);
  const bool chiller = IsChiller(kind);
  const bool computesTc = PageComputesCondensing(in.page, in.chillerType);
  const double entered = computesTc ? in.tair : in.tcond;

  UnitListQuery q;
  q.kind = kind;
  q.levels = in.levels;
  q.makers = in.makers;
  q.ref = in.ref;
  q.exchanger = in.exchanger;
  q.racks = in.racks;
  const auto choices = ChoicesOf(state.units);
  agregat loaded;
  UnitListResult lr;
  if (!LoadUnitLists(q, folder, state.data, loaded, lr, error)) return false;
  for (AgrUnit& u : loaded.units) {
    auto it = choices.find(UnitKey{u.layer, u.agrtype, u.name});
    if (it != choices.end()) u.optionChosen = it->second;
  }
  RepairDecimalCommas(loaded, in.decimalSeparator);
  state.units = std::move(loaded);
  agregat& g = state.units;
  out.anyFile = lr.anyFile;
  if (!lr.anyFile) return true;

  // The superheat and subcooling factors once per pass, at the entered temperatures (chillers
  // from the leaving liquid: the first unit's offset).
  auto evaporating = [&](const AgrUnit& u) { return chiller && !in.useEvaporating ? in.tLiquidOut - u.delta : in.tevap; };
  const double to0 = g.count() > 0 ? evaporating(g.units.front()) : (chiller && !in.useEvaporating ? in.tLiquidOut : in.tevap);
  g.conditions.ref = in.ref;
  g.conditions.superheat = in.superheat;
  g.conditions.subcool = in.subcool;
  g.conditions.table = state.table.get();
  g.conditions.Fsh = state.table->SuperheatFactor(0, in.superheat, entered, to0, 1);
  g.conditions.Fsc = state.table->SuperheatFactor(in.subcool, in.superheat, entered, to0, 1);
  out.Fsh = g.conditions.Fsh;
  out.Fsc = g.conditions.Fsc;

  const int n = g.count();
  std::vector<UnitRating> rating(Z(n));
  const bool complete = ParallelFor(
      n, n >= kParallelFrom ? in.threads : 1,
      [&](int k, int) {
        const int i = k + 1;
        const AgrUnit& u = g.units[Z(k)];
        UnitRating& r = rating[Z(k)];
        r.to = evaporating(u);
        r.tc = computesTc ? g.condensatetemp(i, in.tair, r.to) : in.tcond;
        r.Q = g.capacity(i, r.tc, r.to);
        r.inside = InsideEnvelope(SelectionEnvelope(u), r.to, r.tc);
        if (!r.inside) return;
        double fanP = 0, fanI = 0;
        if (u.HasCondenser() && u.indconder <= kCondenserEntries) {
          const std::size_t c = Z(u.indconder - 1);
          fanP = g.condenser.Numfuns[c] * g.condenser.FunsCap[c];
          fanI = g.condenser.Numfuns[c] * g.condenser.FunsCurrent[c];
        }
        r.P = g.power(i, r.tc, r.to) + fanP;
        r.H = g.heat(i, r.tc, r.to);
        r.I = g.current(i, r.tc, r.to) + fanI;
      },
      [&](int done, int total) {
        if (progress) progress(done * 100 / total);
      },
      cancel);
  if (!complete) return true;

  std::vector<double> keys(Z(n));
  for (int k = 0; k < n; ++k) keys[Z(k)] = rating[Z(k)].Q;
  const intmass sorted = SortIndexBy(keys);
  std::vector<double> cap(Z(n)), price(Z(n));
  std::vector<bool> shown(Z(n));
  for (int r = 0; r < n; ++r) {
    const int k = sorted[Z(r)];
    g.order[Z(r)] = k + 1;
    const AgrUnit& u = g.units[Z(k)];
    const UnitRating& x = rating[Z(k)];
    MachineRow row;
    row.unit = k + 1;
    row.name = OptionSuffixName(u);
    row.to = x.to;
    row.tc = x.tc;
    row.inside = x.inside;
    if (x.inside) {
      row.capacity = Round2(x.Q);
      row.power = Round2(x.P);
      row.heat = Round2(x.H);
      row.current = Round2(x.I);
    }
    row.price = UnitTotalPrice(u, in.decimalSeparator);
    row.priceText = FormatGeneral(row.price, in.decimalSeparator);
    cap[Z(r)] = Round2(x.Q);
    shown[Z(r)] = x.inside;
    price[Z(r)] = row.price;
    out.rows.push_back(std::move(row));
  }
  out.total = n;
  out.totalText = "Всего установок: " + std::to_string(n);
  if (n > 0) out.emptyMessage.clear();
  out.proposed = in.minPrice ? ProposeByMinPrice(cap, shown, price, in.duty) : ProposeByCapacity(cap, shown, in.duty);
  if (out.proposed >= 0) out.modelLabel = out.rows[Z(out.proposed)].name;
  return true;
}

// --- the detail pages ---

double ApplicationChart::PixelX(double t) const { return 35 + (t - xMin) * 320 / (xMax - xMin); }
double ApplicationChart::PixelY(double t) const {
  // A vertex 5 at or below 10 C would divide by zero or turn the axis over: scale as for 60 C.
  const double span = y5 - 10 > 0 ? y5 - 10 : 50;
  return 250 - t * 200 / span;
}

ApplicationChart BuildApplicationChart(const agregat& g, int unit, double to, double ambientOrTc, bool inside) {
  ApplicationChart c;
  if (unit < 1 || unit > g.count()) return c;
  const AgrUnit& u = g.units[Z(unit - 1)];
  const Envelope e = SelectionEnvelope(u);
  c.xMin = -80;
  c.xMax = 30;
  for (int m = -80; m <= 30; m += 10)
    if (m < e.x[0]) c.xMin = m;
  for (int m = 30; m >= -80; m -= 10)
    if (m > e.x[2]) c.xMax = m;
  if (c.xMax <= c.xMin) c.xMax = c.xMin + 10;
  c.y5 = u.lim.y[4];
  c.yTop = c.y5 + 5;
  for (int k = 0; k < 6; ++k) {
    const double y = k < 3 ? e.y[Z(k)] : g.outdoortemp(unit, e.y[Z(k)], e.x[Z(k)]);
    c.polygon[Z(k)] = {c.PixelX(e.x[Z(k)]), c.PixelY(y)};
  }
  c.fillSeed = {c.polygon[1].x, c.polygon[1].y - 10};
  auto label = [](int t) { return std::to_string(t) + "°C"; };
  for (int t = 10; t <= 80; t += 10) {
    const double py = c.PixelY(t);
    c.gridLines.push_back({{c.PixelX(c.xMin), py}, {c.PixelX(c.xMax), py}, label(t), {5, py - 7}});
  }
  for (int t = static_cast<int>(c.xMin); t <= c.xMax; t += 10) {
    const double px = c.PixelX(t);
    c.gridLines.push_back({{px, c.PixelY(0)}, {px, c.PixelY(c.yTop)}, label(t), {px - 12, c.PixelY(0) + 5}});
  }
  c.point = {c.PixelX(to), c.PixelY(ambientOrTc)};
  c.outside = !inside;
  return c;
}

std::vector<TechDataRow> TechDataRows(const std::vector<std::string>& fieldNames,
                                      const std::optional<std::vector<DbValue>>& record) {
  std::vector<TechDataRow> rows;
  for (std::size_t f = 1; f < fieldNames.size(); ++f)
    rows.push_back({fieldNames[f], record && f < record->size() ? DbText((*record)[f]) : std::string()});
  return rows;
}

UnitDetails floodpola(const MachineSelectionInput& in, const std::string& folder, const MachineSelectionState& state,
                      const MachineRow& row, TDataModuleMachine1* td) {
  UnitDetails d;
  const agregat& g = state.units;
  if (row.unit < 1 || row.unit > g.count()) return d;
  const AgrUnit& u = g.units[Z(row.unit - 1)];
  const UnitKind kind = PageKind(in.page, in.chillerType);
  d.modelLabel = u.name;
  if (IsChiller(kind) && !in.useEvaporating) d.chillerEvaporating = std::round(in.tLiquidOut - u.delta);
  // Only where the page computes it: an entered condensing temperature stays the user's.
  if (u.HasCondenser() && PageComputesCondensing(in.page, in.chillerType))
    d.condensing = Round2(g.condensatetemp(row.unit, in.tair, row.to));

  d.picturePath = OrPlaceholder(folder, u.picturepath, "images/None.jpg");
  d.drawingIsPicture = u.imagepath.empty() || !IsFile(folder + u.imagepath);
  d.drawingPath = OrPlaceholder(folder, u.imagepath, "images/None.jpg");
  d.scopePath = OrPlaceholder(folder, u.complectpath, "Complect/Нет.txt");
  d.descriptionPath = OrPlaceholder(folder, u.textpath, "Textfiles/Нет.txt");

  for (int o = 0; o < OptionCount(u); ++o) {
    OptionCell cell;
    cell.name = u.optionName[Z(o)];
    double v = 0;
    const std::string& p = u.optionPrice[Z(o)];
    cell.price = ParseNumber(p, in.decimalSeparator, v) && v != 0 ? FormatGeneral(Round2(v), in.decimalSeparator) : p;
    cell.chosen = u.optionChosen[Z(o)] ? "выбрана" : "";
    d.options.push_back(std::move(cell));
  }

  if (td) {
    try {
      const auto record = FindTechData(*td, kind, u.name);
      std::vector<std::string> names;
      for (const DbColumn& c : td->OpenTable().columns) names.push_back(c.name);
      d.techData = TechDataRows(names, record);
    } catch (const std::exception& e) {
      d.techDataError = e.what();
    }
  }

  const double y = u.HasCondenser() ? in.tair : row.tc;
  d.chart = BuildApplicationChart(g, row.unit, row.to, y, row.inside);
  return d;
}

// --- the options window ---

void ApplyOptionChoice(agregat& g, int current, const std::vector<bool>& checked) {
  if (current < 1 || current > g.count()) return;
  const int32_t layer = g.units[Z(current - 1)].layer, maker = g.units[Z(current - 1)].agrtype;
  for (AgrUnit& u : g.units) {
    if (u.layer != layer || u.agrtype != maker) continue;
    for (std::size_t o = 0; o < u.optionChosen.size(); ++o) u.optionChosen[o] = o < checked.size() && checked[o] ? 1 : 0;
  }
}

void ClearOptionChoice(agregat& g) {
  for (AgrUnit& u : g.units) u.optionChosen.fill(0);
}

}  // namespace coolsel
