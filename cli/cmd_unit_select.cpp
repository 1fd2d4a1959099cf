// coolsel-cli unit select: the selection pass of one page of the machine window on the data
// root's "KelvoraSelect/" tree, its list as the grid shows it and the proposed row.
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "cli/Cli.h"
#include "machines/MachineSelection.h"
#include "shell/DataSources.h"

namespace coolsel::cli {
namespace {

const std::map<std::string, MachinePage> kPages{{"units", MachinePage::Units},
                                                {"receivers", MachinePage::Receivers},
                                                {"racks", MachinePage::Racks},
                                                {"chillers", MachinePage::Chillers}};
const std::vector<std::string> kChillerTypes{"lkma", "lkmb", "lkmv", "lkmg", "lkpa", "lkpb", "lkpc"};
const std::map<std::string, int> kMakers{{"bock", kBock}, {"scroll", kScroll}, {"bitzer", kBitzer}, {"stream", kStream}};
const std::map<std::string, int> kLevels{{"low", 1}, {"medium", 2}, {"high", 3}};

struct SelectArgs {
  std::string page = "units", ref = "R404A", type = "lkma", exchanger = "Все", minPrice = "no";
  double duty = 0, tevap = -25, superheat = 10, subcool = 0;
  std::optional<double> tair, tcond, tliquid;
  std::vector<std::string> makers{"bock", "scroll", "bitzer", "stream"}, levels{"low", "medium", "high"}, options;
  std::vector<int> racks{2, 3, 4, 5};
  int threads = 0;
};

Json Num(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

void UnitSelect(const Context& ctx, const SelectArgs& a) {
  MachineSelectionInput in;
  in.page = kPages.at(a.page);
  for (std::size_t t = 0; t < kChillerTypes.size(); ++t)
    if (kChillerTypes[t] == a.type) in.chillerType = int(t);
  if (!ParseMachineRef(a.ref, in.ref)) throw InputError("неизвестный хладагент \"" + a.ref + "\"");
  const bool computes = PageComputesCondensing(in.page, in.chillerType);
  if (computes && a.tcond)
    throw InputError("на этой странице температура конденсации рассчитывается: нужна --tair, не --tcond");
  if (!computes && a.tair)
    throw InputError("на этой странице температура конденсации задается: нужна --tcond, не --tair");
  if (a.tliquid && in.page != MachinePage::Chillers) throw InputError("--tliquid только для страницы chillers");
  if (a.duty < 0) throw InputError("--duty: холодопроизводительность не может быть отрицательной");
  in.duty = a.duty;
  in.tair = a.tair.value_or(30);
  in.tcond = a.tcond.value_or(45);
  in.tevap = a.tevap;
  in.useEvaporating = !a.tliquid;
  in.tLiquidOut = a.tliquid.value_or(7);
  in.superheat = a.superheat;
  in.subcool = a.subcool;
  in.makers.clear();
  for (const std::string& m : a.makers) in.makers.push_back(kMakers.at(m));
  in.levels.clear();
  for (const std::string& l : a.levels) in.levels.push_back(kLevels.at(l));
  in.exchanger = a.exchanger;
  in.racks = std::set<int>(a.racks.begin(), a.racks.end());
  in.minPrice = a.minPrice == "yes";
  in.threads = a.threads;

  const std::string folder = ctx.path(kMachineFolder);
  MachineSelectionState state;
  MachineSelectionResult res;
  std::string err;
  if (!Tableoperations(in, folder, state, res, err)) throw FileError(err);
  if (!a.options.empty()) {
    // Options by name on every unit that offers them, then the pass again, as the options window does.
    for (AgrUnit& u : state.units.units)
      for (int o = 0; o < OptionCount(u); ++o)
        for (const std::string& name : a.options)
          if (u.optionName[std::size_t(o)] == name) u.optionChosen[std::size_t(o)] = 1;
    if (!Tableoperations(in, folder, state, res, err)) throw FileError(err);
  }

  Json rows = Json::array();
  for (std::size_t r = 0; r < res.rows.size(); ++r) {
    const MachineRow& m = res.rows[r];
    rows.push_back(Json{{"Name", m.name},
                        {"Capacity", Num(m.capacity)},
                        {"Power", Num(m.power)},
                        {"Heat", Num(m.heat)},
                        {"Current", Num(m.current)},
                        {"Price", m.price},
                        {"row", int(r) + 1},
                        {"default", int(r) == res.proposed}});
  }
  if (ctx.format == "json") {
    PrintObject(Json{{"rows", rows}, {"total", res.total}}, ctx, std::cout);
    return;
  }
  PrintRows(rows, ctx, std::cout);
  if (ctx.format == "table")
    std::cout << (res.rows.empty() ? ctx.tr.Translate(res.emptyMessage) + "\n" : "") << ctx.tr.Translate(res.totalText) << "\n";
}

const bool reg = RegisterCommands(81, {"unit"}, [](CLI::App& app, Context& ctx) {
  CLI::App* unit = app.get_subcommand("unit");
  auto a = std::make_shared<SelectArgs>();
  CLI::App* sel = unit->add_subcommand(
      "select",
      "Select units of one page of the machine window: rate the lists at the conditions, sort by capacity "
      "and propose the unit for the required capacity");
  sel->add_option("--page", a->page, "units (condensing units), receivers (compressor-receiver units), racks, chillers")
      ->check(CLI::IsMember({"units", "receivers", "racks", "chillers"}))
      ->capture_default_str();
  sel->add_option("--type", a->type,
                  "Chillers: type lkma, lkmb, lkmv, lkmg (ambient given), lkpa, lkpb, lkpc "
                  "(condensing temperature given)")
      ->check(CLI::IsMember(kChillerTypes))
      ->capture_default_str();
  sel->add_option("--ref", a->ref, "Refrigerant")
      ->check(CLI::IsMember({"R404A", "R507", "R22", "R407C", "R134a", "R410A"}))
      ->capture_default_str();
  sel->add_option("--duty", a->duty, "Required capacity, kW (0: no proposal)")->capture_default_str();
  sel->add_option("--tair", a->tair, "Ambient temperature, C, where the page balances the condensers (default 30)");
  sel->add_option("--tcond", a->tcond, "Condensing temperature, C, where the page takes it as given (default 45)");
  sel->add_option("--tevap", a->tevap, "Evaporating temperature, C")->capture_default_str();
  sel->add_option("--tliquid", a->tliquid,
                  "Chillers: leaving liquid temperature, C; the evaporating temperature is then this less the "
                  "unit's exchanger offset (instead of --tevap)");
  sel->add_option("--superheat", a->superheat, "Suction superheat, K")->capture_default_str();
  sel->add_option("--subcool", a->subcool, "Liquid subcooling, K")->capture_default_str();
  sel->add_option("--makers", a->makers, "Compressor makers: bock, scroll, bitzer, stream")
      ->delimiter(',')
      ->check(CLI::IsMember({"bock", "scroll", "bitzer", "stream"}))
      ->capture_default_str();
  sel->add_option("--levels", a->levels, "Temperature levels: low, medium, high")
      ->delimiter(',')
      ->check(CLI::IsMember({"low", "medium", "high"}))
      ->capture_default_str();
  sel->add_option("--options", a->options, "Option names to choose on every unit that offers them")->delimiter(',');
  sel->add_option("--exchanger", a->exchanger, "Chillers: exchanger type")
      ->check(CLI::IsMember({"Все", "Пластинчатый", "Кожухотрубный", "Погружной"}))
      ->capture_default_str();
  sel->add_option("--racks", a->racks, "Racks: compressor counts kept")->delimiter(',')->check(CLI::Range(2, 5))->capture_default_str();
  sel->add_option("--min-price", a->minPrice, "Propose the cheapest unit of 95..130 % of the required capacity")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  sel->add_option("--threads", a->threads, "Rating threads (0: one per core)")->check(CLI::Range(0, 64))->capture_default_str();
  sel->callback([&ctx, a] { UnitSelect(ctx, *a); });
});

}  // namespace
}  // namespace coolsel::cli
