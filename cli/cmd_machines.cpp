// coolsel-cli compressor rate | unit balance | unit list: the machine module's compressor data,
// unit lists and condensing-unit balance from the data root's "KelvoraSelect/" folder.
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "cli/Cli.h"
#include "machines/Agregat.h"
#include "shell/DataSources.h"

namespace coolsel::cli {
namespace {

const std::map<std::string, int> kMakers{{"bock", kBock}, {"scroll", kScroll}, {"bitzer", kBitzer}, {"stream", kStream}};
const std::map<std::string, int> kLevels{{"low", 1}, {"medium", 2}, {"high", 3}};
const std::vector<std::string> kRefNames{"R404A", "R507", "R22", "R407C", "R134a", "R410A"};

std::string MachineFolder(const Context& ctx) { return ctx.path(kMachineFolder); }

MachineRef Ref(const std::string& text) {
  MachineRef r;
  if (!ParseMachineRef(text, r)) throw InputError("неизвестный хладагент \"" + text + "\"");
  return r;
}

// The refrigerant table of the machine module; a missing or short file is a file error.
MachineRefTable LoadRefTable(const Context& ctx, MachineRef ref) {
  const std::string path = MachineFolder(ctx) + RefTableFileName(ref);
  auto t = std::make_unique<Table500>();
  std::string err;
  ReadStatus st = ReadTableFile(path, *t, err);
  if (st == ReadStatus::Missing) throw FileError("нет таблицы хладагента \"" + path + "\"");
  if (st == ReadStatus::Failed) throw FileError(err);
  return MachineRefTable(*t);
}

Condenserprop LoadCondensers(const Context& ctx) {
  const std::string path = MachineFolder(ctx) + "condensators.dat";
  Condenserprop c;
  std::string err;
  ReadStatus st = ReadCondenserFile(path, c, err);
  if (st == ReadStatus::Missing) throw FileError("нет каталога конденсаторов \"" + path + "\"");
  if (st == ReadStatus::Failed) throw FileError(err);
  return c;
}

void RequireFile(const std::string& path, ReadStatus st, const std::string& err) {
  if (st == ReadStatus::Missing) throw FileError("нет файла \"" + path + "\"");
  if (st == ReadStatus::Failed) throw FileError(err);
}

Json Envelope2(const Envelope& e) {
  Json a = Json::array();
  for (int k = 0; k < 6; ++k) a.push_back(Json::array({e.x[std::size_t(k)], e.y[std::size_t(k)]}));
  return a;
}

struct RateArgs {
  std::string ref, maker, level = "medium", compressor, compressor2, condenser;
  int count = 1, count2 = 1, ncond = 1;
  double tevap = -25, superheat = 10, subcool = 0;
  std::optional<double> tcond, tair;
};

void CompressorRate(const Context& ctx, const RateArgs& a) {
  const MachineRef ref = Ref(a.ref);
  const int maker = kMakers.at(a.maker);
  const int level = kLevels.at(a.level);
  if (a.tcond.has_value() == a.tair.has_value())
    throw InputError("нужно одно из двух: --tcond или --tair с --condenser");
  if (a.tair && a.condenser.empty()) throw InputError("с --tair нужен --condenser");
  const bool tab = maker == kScroll;
  if (!tab && PolyBlock(ref) < 0) throw InputError("для " + a.ref + " нет полиномов компрессоров");
  std::optional<ScrollPair> pair;
  if (tab && !(pair = ScrollFiles(ref, level)))
    throw InputError("для " + a.ref + " нет спиральных компрессоров уровня \"" + a.level + "\"");

  const std::string folder = MachineFolder(ctx);
  CalculatorInput in;
  std::string err;
  int index = 0, index2 = 0;
  if (tab) {
    auto table = std::make_shared<Table500>();
    RequireFile(folder + pair->mass, ReadTableFile(folder + pair->mass, *table, err), err);
    auto catal = std::make_shared<Comprprop>();
    RequireFile(folder + pair->catal, ReadCatalogueFile(folder + pair->catal, *catal, err), err);
    in.data.table = table;
    in.data.catal = catal;
    index = catal->Find(a.compressor) + 1;
    if (!a.compressor2.empty()) index2 = catal->Find(a.compressor2) + 1;
  } else {
    auto poly = std::make_shared<CompressorPolyFile>();
    const std::string path = folder + PolyFileName(maker);
    RequireFile(path, ReadPolyFile(path, *poly, err), err);
    in.data.poly = poly;
    index = poly->Find(PolyBlock(ref), a.compressor);
    if (!a.compressor2.empty()) index2 = poly->Find(PolyBlock(ref), a.compressor2);
  }
  const MachineRefTable table = LoadRefTable(ctx, ref);
  if (index <= 0) throw InputError("компрессор \"" + a.compressor + "\" не найден");
  if (!a.compressor2.empty() && index2 <= 0) throw InputError("компрессор \"" + a.compressor2 + "\" не найден");
  if (a.tair) {
    const Condenserprop cond = LoadCondensers(ctx);
    const int ci = cond.Find(a.condenser);
    if (ci < 0) throw InputError("конденсатор \"" + a.condenser + "\" не найден");
    in.condenserCapacity = cond.capacity[std::size_t(ci)];
    in.tair = *a.tair;
    in.ncond = a.ncond;
  }
  in.ref = ref;
  in.maker = maker;
  in.compressor = index;
  in.count = a.count;
  in.compressor2 = index2;
  in.count2 = a.count2;
  in.tevap = a.tevap;
  in.superheat = a.superheat;
  in.subcool = a.subcool;
  in.tcond = a.tcond;
  const CalculatorResult r = RunCalculator(in, table);
  Json out{{"tcond", r.tcond}, {"capacity", r.capacity}, {"power", r.power}, {"heat", r.heat}, {"current", r.current}, {"F_sh", r.Fsh}, {"F_sc", r.Fsc}, {"refrigerating_effect", r.refrigeratingEffect}, {"mass_flow", r.massFlow}, {"cop", r.cop}, {"inside", r.inside}};
  out["discharge_temp"] = r.dischargeTemp ? Json(*r.dischargeTemp) : Json(nullptr);
  PrintObject(out, ctx, std::cout);
}

struct BalanceArgs {
  std::string kind = "out", maker, level, ref, model;
  double tevap = -25, tair = 30, superheat = 10, subcool = 0;
};

void UnitBalance(const Context& ctx, const BalanceArgs& a) {
  UnitListQuery q;
  ParseUnitKind(a.kind, q.kind);
  q.ref = Ref(a.ref);
  const int maker = kMakers.at(a.maker);
  const int level = kLevels.at(a.level);
  q.makers = {maker};
  q.levels = {level};
  const std::string folder = MachineFolder(ctx);
  const std::string listPath = folder + UnitListName(q.kind, maker, level, q.ref);
  std::string err;
  CompressorDataSet data;
  if (!LoadAllCompressorData(folder, q.ref, data, err)) throw FileError(err);
  agregat g;
  UnitListResult res;
  if (!LoadUnitLists(q, folder, data, g, res, err)) throw FileError(err);
  if (!res.anyFile) throw FileError("нет списка агрегатов \"" + listPath + "\"");
  int index = 0;
  for (int i = 1; i <= g.count() && !index; ++i)
    if (g.units[std::size_t(i - 1)].name == a.model) index = i;
  if (!index) throw InputError("агрегат \"" + a.model + "\" не найден в \"" + listPath + "\"");
  const AgrUnit& u = g.units[std::size_t(index - 1)];
  const bool tab = u.method == 0;
  if (tab ? !(u.p.table && u.p.catal) : !u.p.poly) {
    const auto pair = ScrollFiles(q.ref, level);
    throw FileError("нет данных компрессоров \"" + folder + (tab ? (pair ? pair->mass : std::string("?")) : PolyFileName(maker)) + "\"");
  }
  if (u.HasCondenser()) LoadCondensers(ctx);  // a missing catalogue is a file error here
  if (u.HasCondenser() && u.indconder > g.condenser.count)
    throw InputError("агрегат \"" + a.model + "\": конденсатора " + std::to_string(u.indconder) + " нет в каталоге");
  const MachineRefTable table = LoadRefTable(ctx, q.ref);
  g.conditions.ref = q.ref;
  g.conditions.superheat = a.superheat;
  g.conditions.subcool = a.subcool;
  g.conditions.Fsh = table.SuperheatFactor(0, a.superheat, a.tair, a.tevap, 1);
  g.conditions.Fsc = table.SuperheatFactor(a.subcool, a.superheat, a.tair, a.tevap, 1);
  g.conditions.table = &table;
  const double tc = g.condensatetemp(index, a.tair, a.tevap);
  const double power = g.power(index, tc, a.tevap), current = g.current(index, tc, a.tevap);
  double fanPower = 0, fanCurrent = 0;
  if (u.HasCondenser()) {
    const std::size_t c = std::size_t(u.indconder - 1);
    fanPower = g.condenser.Numfuns[c] * g.condenser.FunsCap[c];
    fanCurrent = g.condenser.Numfuns[c] * g.condenser.FunsCurrent[c];
  }
  Envelope env = u.lim;
  if (u.HasCondenser()) env.y[0] = env.y[1] = env.y[2] = 0;
  Json out{{"condensatetemp", tc},
           {"capacity", g.capacity(index, tc, a.tevap)},
           {"power", power},
           {"heat", g.heat(index, tc, a.tevap)},
           {"current", current},
           {"F_sh", g.conditions.Fsh},
           {"F_sc", g.conditions.Fsc},
           {"outdoortemp", g.outdoortemp(index, tc, a.tevap)},
           {"fan_power", fanPower},
           {"fan_current", fanCurrent},
           {"list_power", power + fanPower},
           {"list_current", current + fanCurrent},
           {"inside", InsideEnvelope(env, a.tevap, tc)}};
  PrintObject(out, ctx, std::cout);
}

struct ListArgs {
  std::string kind = "out", ref = "R404A", exchanger = "Все";
  std::vector<std::string> makers{"bock", "scroll", "bitzer", "stream"}, levels{"low", "medium", "high"};
  std::vector<int> racks{2, 3, 4, 5};
};

void UnitList(const Context& ctx, const ListArgs& a) {
  UnitListQuery q;
  ParseUnitKind(a.kind, q.kind);
  q.ref = Ref(a.ref);
  q.makers.clear();
  for (const std::string& m : a.makers) q.makers.push_back(kMakers.at(m));
  q.levels.clear();
  for (const std::string& l : a.levels) q.levels.push_back(kLevels.at(l));
  q.exchanger = a.exchanger;
  q.racks = std::set<int>(a.racks.begin(), a.racks.end());
  const std::string folder = MachineFolder(ctx);
  std::string err;
  CompressorDataSet data;
  if (!LoadAllCompressorData(folder, q.ref, data, err)) throw FileError(err);
  agregat g;
  UnitListResult res;
  if (!LoadUnitLists(q, folder, data, g, res, err)) throw FileError(err);
  Json units = Json::array();
  for (const AgrUnit& u : g.units) {
    Json options = Json::array();
    for (std::size_t o = 0; o < 11 && !u.optionName[o].empty(); ++o)
      options.push_back(Json::array({u.optionName[o], u.optionPrice[o]}));
    units.push_back(Json{{"name", u.name},
                         {"indcompr", u.indcompr},
                         {"indcompr2", u.indcompr2},
                         {"ncompressor", u.ncompressor},
                         {"ncompressor2", u.ncompressor2},
                         {"indconder", u.indconder},
                         {"ncondensator", u.ncondensator},
                         {"method", u.method},
                         {"layer", u.layer},
                         {"agrtype", u.agrtype},
                         {"delta", u.delta},
                         {"price", u.price},
                         {"envelope", Envelope2(u.lim)},
                         {"options", options}});
  }
  if (ctx.format == "json") {
    PrintObject(Json{{"count", g.count()}, {"units", units}}, ctx, std::cout);
    return;
  }
  // As a table: one line per unit, without the nested envelope and options.
  for (Json& u : units) {
    u.erase("envelope");
    u.erase("options");
  }
  PrintRows(units, ctx, std::cout);
}

const bool reg = RegisterCommands(80, {"compressor", "unit"}, [](CLI::App& app, Context& ctx) {
  auto makerCheck = CLI::IsMember({"bock", "scroll", "bitzer", "stream"});
  auto levelCheck = CLI::IsMember({"low", "medium", "high"});
  auto refCheck = CLI::IsMember(kRefNames);

  CLI::App* comp = app.add_subcommand("compressor", "Compressors of the refrigeration units (KelvoraSelect/)");
  comp->require_subcommand(1);
  auto ra = std::make_shared<RateArgs>();
  CLI::App* rate = comp->add_subcommand(
      "rate",
      "Rate one or two compressor types at an evaporating temperature, at a given condensing temperature "
      "or balanced against air-cooled condensers at an ambient temperature (the start-page calculator)");
  rate->add_option("--ref", ra->ref, "Refrigerant")->required()->check(refCheck);
  rate->add_option("--maker", ra->maker, "Compressor data: bock, bitzer, stream (Copeland Stream) polynomials, scroll tables")
      ->required()
      ->check(makerCheck);
  rate->add_option("--level", ra->level, "Temperature level of the scroll tables")->check(levelCheck)->capture_default_str();
  rate->add_option("--compressor", ra->compressor, "Compressor name")->required();
  rate->add_option("--count", ra->count, "Number of compressors")->check(CLI::Range(1, 10))->capture_default_str();
  rate->add_option("--compressor2", ra->compressor2, "Second compressor type, from the same data");
  rate->add_option("--count2", ra->count2, "Number of second-type compressors")->check(CLI::Range(1, 10))->capture_default_str();
  rate->add_option("--tevap", ra->tevap, "Evaporating temperature, C")->capture_default_str();
  rate->add_option("--superheat", ra->superheat, "Suction superheat, K")->capture_default_str();
  rate->add_option("--subcool", ra->subcool, "Liquid subcooling, K")->capture_default_str();
  rate->add_option("--tcond", ra->tcond, "Condensing temperature, C (instead of --tair)");
  rate->add_option("--tair", ra->tair, "Ambient temperature, C: the condensing temperature is balanced on the condensers");
  rate->add_option("--condenser", ra->condenser, "Condenser name from condensators.dat (with --tair)");
  rate->add_option("--ncond", ra->ncond, "Number of condensers")->check(CLI::Range(1, 6))->capture_default_str();
  rate->callback([&ctx, ra] { CompressorRate(ctx, *ra); });

  CLI::App* unit = app.add_subcommand("unit", "Refrigeration units from the unit lists (KelvoraSelect/agrdata/)");
  unit->require_subcommand(1);
  auto ba = std::make_shared<BalanceArgs>();
  CLI::App* bal = unit->add_subcommand(
      "balance", "Balance one unit's compressors against its condensers at an ambient temperature and rate it there");
  bal->add_option("--kind", ba->kind, "Unit kind: out condensing units, agr compressor-receiver units, mka racks")
      ->check(CLI::IsMember({"out", "agr", "mka"}))
      ->capture_default_str();
  bal->add_option("--maker", ba->maker, "Compressor maker of the list")->required()->check(makerCheck);
  bal->add_option("--level", ba->level, "Temperature level of the list")->required()->check(levelCheck);
  bal->add_option("--ref", ba->ref, "Refrigerant")->required()->check(refCheck);
  bal->add_option("--model", ba->model, "Unit name")->required();
  bal->add_option("--tevap", ba->tevap, "Evaporating temperature, C")->capture_default_str();
  bal->add_option("--tair", ba->tair, "Ambient temperature, C")->capture_default_str();
  bal->add_option("--superheat", ba->superheat, "Suction superheat, K")->capture_default_str();
  bal->add_option("--subcool", ba->subcool, "Liquid subcooling, K")->capture_default_str();
  bal->callback([&ctx, ba] { UnitBalance(ctx, *ba); });

  auto la = std::make_shared<ListArgs>();
  CLI::App* list = unit->add_subcommand("list", "The units of the lists of one kind, in load order (levels, then makers)");
  list->add_option("--kind", la->kind, "Unit kind: out, agr, mka, or a chiller type lkma ... lkpc")
      ->check(CLI::IsMember({"out", "agr", "mka", "lkma", "lkmb", "lkmv", "lkmg", "lkpa", "lkpb", "lkpc"}))
      ->capture_default_str();
  list->add_option("--maker", la->makers, "Compressor makers, comma-separated")->delimiter(',')->check(makerCheck)->capture_default_str();
  list->add_option("--level", la->levels, "Temperature levels, comma-separated")->delimiter(',')->check(levelCheck)->capture_default_str();
  list->add_option("--ref", la->ref, "Refrigerant")->check(refCheck)->capture_default_str();
  list->add_option("--exchanger", la->exchanger, "Chillers: exchanger type")
      ->check(CLI::IsMember({"Все", "Пластинчатый", "Кожухотрубный", "Погружной"}))
      ->capture_default_str();
  list->add_option("--racks", la->racks, "Racks: compressor counts kept, comma-separated")->delimiter(',')->check(CLI::Range(2, 5))->capture_default_str();
  list->callback([&ctx, la] { UnitList(ctx, *la); });
});

}  // namespace
}  // namespace coolsel::cli
