#include "machines/Agregat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace coolsel {

// --- refrigerants and makers ---

bool ParseMachineRef(const std::string& text, MachineRef& out) {
  static const std::pair<const char*, MachineRef> names[] = {
      {"R404A", MachineRef::R404A},
      {"R507", MachineRef::R507},
      {"R22", MachineRef::R22},
      {"R407C", MachineRef::R407C},
      {"R134a", MachineRef::R134a},
      {"R410A", MachineRef::R410A}};
  for (auto& [n, r] : names)
    if (text == n) {
      out = r;
      return true;
    }
  return false;
}

int PolyBlock(MachineRef r) {
  switch (r) {
    case MachineRef::R404A:
    case MachineRef::R507: return 0;
    case MachineRef::R22: return 1;
    case MachineRef::R407C: return 2;
    case MachineRef::R134a: return 3;
    case MachineRef::R410A: return -1;
  }
  return -1;
}

std::string ListRefSuffix(MachineRef r) {
  switch (r) {
    case MachineRef::R404A:
    case MachineRef::R507: return "404a.dat";
    case MachineRef::R22: return "22.dat";
    case MachineRef::R407C: return "407c.dat";
    case MachineRef::R134a: return "134a.dat";
    case MachineRef::R410A: return "410a.dat";
  }
  return {};
}

std::string RefTableFileName(MachineRef r) { return "mass" + ListRefSuffix(r); }

double RefrigerantFactor(MachineRef r) {
  switch (r) {
    case MachineRef::R22: return 0.96;
    case MachineRef::R407C: return 0.87;
    case MachineRef::R134a: return 0.93;
    default: return 1.0;
  }
}

std::string PolyFileName(int maker) {
  switch (maker) {
    case kBock: return "bock.dat";
    case kBitzer: return "bitzer.dat";
    case kStream: return "dwmcopeland.dat";
    default: return {};
  }
}

std::optional<ScrollPair> ScrollFiles(MachineRef r, int level) {
  // [level - 1]: the tag of the pair ("zf", "zb", "zr", "zp") and refrigerant part; "" = none.
  auto pair = [](const std::string& tail) { return ScrollPair{"mass" + tail, "catal" + tail}; };
  switch (r) {
    case MachineRef::R404A:
    case MachineRef::R507:
      if (level == 1) return pair("zf.dat");
      if (level == 2) return pair(".dat");
      return std::nullopt;
    case MachineRef::R22: return pair(std::string(level == 1 ? "zf" : level == 2 ? "zb"
                                                                                 : "zr") +
                                      "22.dat");
    case MachineRef::R407C:
      if (level == 1) return std::nullopt;
      return pair(std::string(level == 2 ? "zb" : "zr") + "407c.dat");
    case MachineRef::R134a: return pair(std::string(level == 1 ? "zf" : level == 2 ? "zb"
                                                                                   : "zr") +
                                        "134a.dat");
    case MachineRef::R410A:
      if (level == 3) return pair("zp410a.dat");
      return std::nullopt;
  }
  return std::nullopt;
}

bool LoadAllCompressorData(const std::string& folder, MachineRef ref, CompressorDataSet& data, std::string& error) {
  for (int maker = 1; maker <= 4; ++maker) {
    if (maker == kScroll) {
      for (int level = 1; level <= 3; ++level) {
        auto files = ScrollFiles(ref, level);
        if (!files) continue;
        auto table = std::make_shared<Table500>();
        ReadStatus st = ReadTableFile(folder + files->mass, *table, error);
        if (st == ReadStatus::Failed) return false;
        if (st == ReadStatus::Ok) data.links[maker - 1][level - 1].table = table;
        auto catal = std::make_shared<Comprprop>();
        st = ReadCatalogueFile(folder + files->catal, *catal, error);
        if (st == ReadStatus::Failed) return false;
        if (st == ReadStatus::Ok) data.links[maker - 1][level - 1].catal = catal;
      }
      continue;
    }
    auto poly = std::make_shared<CompressorPolyFile>();
    ReadStatus st = ReadPolyFile(folder + PolyFileName(maker), *poly, error);
    if (st == ReadStatus::Failed) return false;
    if (st == ReadStatus::Ok)
      for (int level = 1; level <= 3; ++level) data.links[maker - 1][level - 1].poly = poly;
  }
  return true;
}

// --- one compressor ---

CompressorPoint RateCompressor(const CompressorLinks& data, bool tabulated, int polyBlock, int index,
                               double tc, double to) {
  CompressorPoint r;
  if (tabulated) {
    if (!data.table || !data.catal || index < 1 || index > kCatalogueEntries) return r;
    const int position = data.catal->position[std::size_t(index - 1)];
    auto block = std::make_unique<TableBlock>();
    auto value = [&](int b) {
      LoadTableBlock(position, b, *data.table, *block);
      return Interpolate2D(block->X, block->Y, block->T, tc, to);
    };
    r.Q = value(2);
    r.P = value(32);
    r.H = value(47);
    r.I = value(62);
    return r;
  }
  if (!data.poly || polyBlock < 0 || index < 1 || index > kPolyRecords) return r;
  const CompressorPolyRecord rec = data.poly->Record(polyBlock, index);
  r.Q = Poly10(rec.c, to, tc);
  r.P = Poly10(rec.cw, to, tc);
  r.I = Poly10(rec.ci, to, tc);
  r.hasM = rec.mo[0] != 0;
  r.M = r.hasM ? Poly10(rec.mo, to, tc) : 0;
  return r;
}

Envelope CompressorEnvelope(const CompressorLinks& data, bool tabulated, int polyBlock, int index) {
  if (tabulated) {
    if (!data.catal || index < 1 || index > kCatalogueEntries) return {};
    return data.catal->env[std::size_t(index - 1)];
  }
  if (!data.poly || polyBlock < 0 || index < 1 || index > kPolyRecords) return {};
  return data.poly->Record(polyBlock, index).env;
}

double CondenserDeltaT(double k, double rated, double Q) {
  if (rated == 0 || k == 0) return 0;
  if (std::fabs(k - 0.87) < 0.01) return Q * 13.04 / rated / k + 2;
  return Q * 15 / rated / k;
}

// --- agregat ---

const AgrUnit* agregat::unit(int index) const {
  if (index < 1 || index > count()) return nullptr;
  return &units[std::size_t(index - 1)];
}

void agregat::Rate(const AgrUnit& u, double tc, double to, CompressorPoint& a, CompressorPoint& b) const {
  const bool tab = u.method == 0;
  const int block = PolyBlock(conditions.ref);
  a = RateCompressor(u.p, tab, block, u.indcompr, tc, to);
  b = u.ncompressor2 != 0 ? RateCompressor(u.p, tab, block, u.indcompr2, tc, to) : CompressorPoint{};
}

double agregat::capacity(int index, double tc, double to) const {
  const AgrUnit* u = unit(index);
  if (!u) return 0;
  CompressorPoint a, b;
  Rate(*u, tc, to, a, b);
  return (a.Q * u->ncompressor + b.Q * u->ncompressor2) * conditions.Fsc;
}

double agregat::power(int index, double tc, double to) const {
  const AgrUnit* u = unit(index);
  if (!u) return 0;
  CompressorPoint a, b;
  Rate(*u, tc, to, a, b);
  return a.P * u->ncompressor + b.P * u->ncompressor2;
}

double agregat::current(int index, double tc, double to) const {
  const AgrUnit* u = unit(index);
  if (!u) return 0;
  CompressorPoint a, b;
  Rate(*u, tc, to, a, b);
  return a.I * u->ncompressor + b.I * u->ncompressor2;
}

double agregat::heat(int index, double tc, double to) const {
  const AgrUnit* u = unit(index);
  if (!u) return 0;
  CompressorPoint a, b;
  Rate(*u, tc, to, a, b);
  const double n1 = u->ncompressor, n2 = u->ncompressor2;
  const double q = a.Q * n1 + b.Q * n2;
  if (u->method == 0) return a.H * n1 + b.H * n2 + q * (conditions.Fsh - 1);
  if (a.hasM && u->agrtype == kBock) return (a.M * n1 + b.M * n2) * conditions.Fsh;
  if (a.hasM && u->agrtype == kBitzer && conditions.table)
    return conditions.table->CycleHeatRejection(conditions.subcool, conditions.superheat, tc, to, q * conditions.Fsh, a.M);
  return q * conditions.Fsc + (a.P * n1 + b.P * n2);
}

double agregat::RatedCondenser(const AgrUnit& u) const {
  if (!u.HasCondenser() || u.indconder > kCondenserEntries) return 0;
  return u.ncondensator * condenser.capacity[std::size_t(u.indconder - 1)];
}

double agregat::condensatetemp(int index, double tamb, double to) const {
  const AgrUnit* u = unit(index);
  if (!u || !u->HasCondenser()) return tamb;
  const double rated = RatedCondenser(*u);
  const double k = RefrigerantFactor(conditions.ref);
  double dT = 10, tc = tamb;
  for (int pass = 0; pass < 5; ++pass) {
    tc = tamb + dT;
    dT = CondenserDeltaT(k, rated, heat(index, tc, to));
  }
  return tc;
}

double agregat::outdoortemp(int index, double tc, double to) const {
  const AgrUnit* u = unit(index);
  if (!u || !u->HasCondenser()) return tc;
  return tc - CondenserDeltaT(RefrigerantFactor(conditions.ref), RatedCondenser(*u), heat(index, tc, to));
}

// --- unit lists ---

namespace {
struct KindInfo {
  UnitKind kind;
  const char* prefix;
  const char* table;
};
constexpr KindInfo kKinds[] = {
    {UnitKind::Out, "out", "out"},
    {UnitKind::Agr, "agr", "agr"},
    {UnitKind::Mka, "mka", "mka"},
    {UnitKind::Lkma, "lkma", "lkma"},
    {UnitKind::Lkmb, "lkmb", "lkmb"},
    {UnitKind::Lkmv, "lkmv", "lkmv"},
    {UnitKind::Lkmg, "lkmg", "lkmg"},
    {UnitKind::Lkpa, "lkpa", "lkpa"},
    {UnitKind::Lkpb, "lkpb", "lkpb"},
    {UnitKind::Lkpc, "lkpc", "lkpd"}};

const KindInfo& Info(UnitKind k) {
  for (const KindInfo& i : kKinds)
    if (i.kind == k) return i;
  return kKinds[0];
}

// A list cell as a number: surrounding spaces ignored, anything else not a number reads 0.
int CellInt(const std::string& text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return 0;
  std::size_t e = text.find_last_not_of(' ');
  int v = 0;
  auto [p, ec] = std::from_chars(text.data() + b, text.data() + e + 1, v);
  return ec == std::errc() && p == text.data() + e + 1 ? v : 0;
}

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// "a+b" -> (a, b, true); "a" -> (a, 0, false).
struct PlusPair {
  std::string first, second;
  bool plus = false;
};
PlusPair SplitPlus(const std::string& s) {
  auto p = s.find('+');
  if (p == std::string::npos) return {s, {}, false};
  return {s.substr(0, p), s.substr(p + 1), true};
}

// The last UTF-8 character of a name.
std::string LastChar(const std::string& s) {
  if (s.empty()) return {};
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return s.substr(i);
}

bool OneOf(const std::string& c, std::initializer_list<const char*> set) {
  for (const char* s : set)
    if (c == s) return true;
  return false;
}
}  // namespace

bool ParseUnitKind(const std::string& text, UnitKind& out) {
  for (const KindInfo& i : kKinds)
    if (text == i.prefix) {
      out = i.kind;
      return true;
    }
  return false;
}

std::string KindPrefix(UnitKind k) { return Info(k).prefix; }
std::string KindTable(UnitKind k) { return Info(k).table; }
bool IsChiller(UnitKind k) { return k != UnitKind::Out && k != UnitKind::Agr && k != UnitKind::Mka; }

std::string UnitListName(UnitKind k, int maker, int level, MachineRef r) {
  static const char* makerPart[] = {"bock", "", "bitzer", "cop"};
  static const char* levelPart[] = {"low", "middle", "high"};
  if (maker < 1 || maker > 4 || level < 1 || level > 3) return {};
  return std::string("agrdata/") + KindPrefix(k) + makerPart[maker - 1] + levelPart[level - 1] + ListRefSuffix(r);
}

bool ExchangerMatches(const std::string& exchanger, const std::string& unitName) {
  const std::string c = LastChar(unitName);
  if (exchanger == "Пластинчатый") return OneOf(c, {"M", "М"});
  if (exchanger == "Кожухотрубный") return OneOf(c, {"К", "K"});
  if (exchanger == "Погружной") return OneOf(c, {"В", "B"});
  return true;
}

double ChillerDelta(const std::string& unitName) {
  return OneOf(LastChar(unitName), {"K", "К", "В", "B", "М", "M"}) ? 5 : 0;
}

bool LoadUnitLists(const UnitListQuery& q, const std::string& folder, const CompressorDataSet& data,
                   agregat& out, UnitListResult& result, std::string& error) {
  Condenserprop condensers;
  if (ReadCondenserFile(folder + "condensators.dat", condensers, error) == ReadStatus::Failed) return false;
  agregat loaded;
  loaded.conditions = out.conditions;
  result = UnitListResult{};
  const int block = PolyBlock(q.ref);
  for (int level : q.levels) {
    for (int maker : q.makers) {
      const std::string name = UnitListName(q.kind, maker, level, q.ref);
      if (name.empty()) continue;
      UnitListFile list;
      ReadStatus st = ReadUnitListFile(folder + name, list, error);
      if (st == ReadStatus::Failed) return false;
      if (st == ReadStatus::Missing) continue;
      result.anyFile = true;
      for (int row = 1; row < kListRows && loaded.count() < kMaxUnits; ++row) {
        AgrUnit u;
        u.name = list.Cell(0, row);
        if (u.name.empty()) break;
        if (IsChiller(q.kind) && !ExchangerMatches(q.exchanger, u.name)) continue;
        const PlusPair ind = SplitPlus(list.Cell(3, row)), cnt = SplitPlus(list.Cell(5, row));
        u.indcompr = CellInt(ind.first);
        u.ncompressor = Blank(cnt.first) ? 1 : CellInt(cnt.first);
        if (ind.plus) {
          u.indcompr2 = CellInt(ind.second);
          u.ncompressor2 = cnt.plus && !Blank(cnt.second) ? CellInt(cnt.second) : 1;
        }
        if (q.kind == UnitKind::Mka && !q.racks.count(u.ncompressor + u.ncompressor2)) continue;
        u.indconder = CellInt(list.Cell(4, row));
        const std::string nc = list.Cell(6, row);
        u.ncondensator = Blank(nc) ? 1 : CellInt(nc);
        u.imagepath = list.Cell(7, row);
        u.complectpath = list.Cell(8, row);
        u.techdata = list.Cell(9, row);
        u.price = list.Cell(10, row);
        u.picturepath = list.Cell(11, row);
        u.textpath = list.Cell(23, row);
        for (int o = 0; o < 11; ++o) {
          u.optionName[std::size_t(o)] = list.Cell(12 + o, 0);
          u.optionPrice[std::size_t(o)] = list.Cell(12 + o, row);
        }
        u.method = maker == kScroll ? 0 : 1;
        u.layer = level;
        u.agrtype = maker;
        u.delta = IsChiller(q.kind) ? ChillerDelta(u.name) : 0;
        u.p = data.at(maker, level);
        u.lim = CompressorEnvelope(u.p, u.method == 0, block, u.indcompr);
        loaded.units.push_back(std::move(u));
        loaded.order.push_back(loaded.count());
      }
    }
  }
  loaded.condenser = std::move(condensers);
  result.count = loaded.count();
  out = std::move(loaded);
  return true;
}

// --- the calculator ---

CalculatorResult RunCalculator(const CalculatorInput& in, const MachineRefTable& table) {
  CalculatorResult r;
  const bool tab = in.maker == kScroll;
  const int block = PolyBlock(in.ref);
  const double n1 = in.count, n2 = in.compressor2 > 0 ? in.count2 : 0;
  const double tcF = in.tcond ? *in.tcond : in.tair;
  r.Fsh = table.SuperheatFactor(0, in.superheat, tcF, in.tevap, 1);
  r.Fsc = table.SuperheatFactor(in.subcool, in.superheat, tcF, in.tevap, 1);
  auto rate = [&](double tc, CompressorPoint& a, CompressorPoint& b) {
    a = RateCompressor(in.data, tab, block, in.compressor, tc, in.tevap);
    b = n2 != 0 ? RateCompressor(in.data, tab, block, in.compressor2, tc, in.tevap) : CompressorPoint{};
  };
  auto heatAt = [&](double tc) {
    CompressorPoint a, b;
    rate(tc, a, b);
    const double q = a.Q * n1 + b.Q * n2;
    if (tab) return a.H * n1 + b.H * n2 + q * (r.Fsh - 1);
    // Bock's fourth set is the heat itself, not a discharge temperature.
    if (a.hasM && in.maker == kBock) return (a.M * n1 + b.M * n2) * r.Fsh;
    if (a.hasM) return table.CycleHeatRejection(in.subcool, in.superheat, tc, in.tevap, q * r.Fsh, a.M);
    return q * r.Fsh + a.P * n1 + b.P * n2;
  };
  if (in.tcond) {
    r.tcond = *in.tcond;
  } else {
    const double rated = in.ncond * in.condenserCapacity;
    const double k = RefrigerantFactor(in.ref);
    double dT = 10;
    for (int pass = 0; pass < (tab ? 5 : 6); ++pass) {
      r.tcond = in.tair + dT;
      dT = CondenserDeltaT(k, rated, heatAt(r.tcond));
    }
  }
  CompressorPoint a, b;
  rate(r.tcond, a, b);
  const double q = a.Q * n1 + b.Q * n2;
  r.capacity = q * r.Fsc;
  r.power = a.P * n1 + b.P * n2;
  r.current = a.I * n1 + b.I * n2;
  r.heat = heatAt(r.tcond);
  r.refrigeratingEffect = table.RefrigeratingEffect(in.subcool, in.superheat, r.tcond, in.tevap);
  r.massFlow = r.refrigeratingEffect != 0 ? q * r.Fsh / r.refrigeratingEffect : 0;
  r.cop = r.power != 0 ? r.capacity / r.power : 0;
  r.inside = InsideEnvelope(CompressorEnvelope(in.data, tab, block, in.compressor), in.tevap, r.tcond);
  if (a.hasM && in.maker != kBock) r.dischargeTemp = a.M;
  return r;
}

}  // namespace coolsel
