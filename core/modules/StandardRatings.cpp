#include "modules/StandardRatings.h"

#include <array>

#include "modules/CondenserSelection.h"
#include "modules/DrycoolerSelection.h"
#include "modules/LiqcoolerSelection.h"
#include "numerics/UnitUtil.h"

namespace coolsel {
namespace {

// The standard conditions. Every standard rates a new, clean coil in dry air at the standard
// atmosphere: humidity 0 %, altitude 0 km and, for the condenser, no fouling.
constexpr std::array<StandardConditions, 3> kStandards{{
    // EN 1048:2014 "Air cooled liquid coolers ('dry coolers')", clause 5.2, standard conditions
    // for dry cooler capacity: air inlet 25 °C, liquid inlet 40 °C, liquid outlet 35 °C
    // (ΔT1 = 15 K), water; the certification programme for heat exchangers rates dry coolers at
    // the same point.
    {StandardFamily::Drycooler, "EN 1048", 25, 0, 0, "Water", 0, 40, 35, 100, "", 0, 0, 0, 0, 0},
    // EN 327:2014 "Forced convection air cooled refrigerant condensers", clause 5.2, standard
    // conditions: air inlet 25 °C, condensing (dew) temperature at the inlet 40 °C (ΔT1 = 15 K),
    // vapour superheated by 25 K at the inlet (65 °C), liquid subcooled by 3 K at the outlet. The
    // standard leaves the refrigerant to the maker's declaration; we take R404A, the refrigerant
    // the certification programme for heat exchangers states its condenser ratings in.
    {StandardFamily::Condenser, "EN 327", 25, 0, 0, "", 0, 0, 0, 0, "R404A", 40, 65, 3, 0, 0},
    // EN 328:2014 "Forced convection unit air coolers for refrigeration", clause 5.2, standard
    // condition SC2: air inlet 0 °C with ΔT1 = 8 K to the coolant's inlet, the standard capacity
    // taken in dry conditions (the wet one is the dry one times the programme's factor). For a
    // liquid-fed cooler the standard leaves the liquid and its temperature rise to the maker; we
    // take ethylene glycol at 35 % by mass (freezing near −21 °C, well below the −8 °C inlet)
    // warming from −8 °C to −4 °C, a rise of half ΔT1 as brine coolers are usually laid out.
    {StandardFamily::Liqcooler, "EN 328", 0, 0, 0, "Ethylene glycol", 35, -8, -4, 25, "", 0, 0, 0, 0, 0},
}};

// The energy classes the certification programme for heat exchangers publishes for the energy
// ratio R = standard capacity / fan input (kW/kW) of condensers and dry coolers: A+ from 110,
// A from 70, B from 45, C from 30, D from 20, E below. It publishes none for liquid-fed air
// coolers (its air-cooler classes are for direct expansion).
constexpr std::array<EnergyClass, 6> kHeatRejectionClasses{
    {{"A+", 110}, {"A", 70}, {"B", 45}, {"C", 30}, {"D", 20}, {"E", 0}}};

// The `rate` commands' defaults of the flow field, which the standard ratings leave as they are.
constexpr double kDCInitialFlow_m3h = 20;
constexpr double kLCInitialFlow_m3h = 5;

std::string G(double v) { return FormatGeneral(v, '.'); }

StandardRating NotRated(std::string message, std::vector<std::string> messages = {}) {
  StandardRating r;
  r.Message = std::move(message);
  r.Messages = std::move(messages);
  return r;
}

// The model's result: rated when the fans could move the air and the capacity routine solved.
StandardRating Result(StandardFamily family, bool rated, const FanCoilProperty& d, double capacity_W,
                      std::vector<std::string> messages) {
  if (!rated) return NotRated(messages.empty() ? std::string("расчет невозможен") : messages.back(), messages);
  if (d.codemistake != kCoilOk) return NotRated(d.messmistake, std::move(messages));
  StandardRating r;
  r.Rated = true;
  r.Capacity_kW = capacity_W / 1000;
  r.FanPower_kW = d.CoilPower;
  r.Messages = std::move(messages);
  SetRatio(r, family);
  return r;
}

// Fills the conditions of a liquid coil as the `rate` command does: the liquid (its messages to
// `sink`), dry air, the two temperatures, the flow field's default, the duty.
template <class Inputs>
void SetLiquidConditions(Inputs& in, double Inputs::*flow, double initialFlow_m3h, const liq& chosen,
                         const MessageSink& sink, const StandardConditions& s) {
  in.Liquid = TLiquid(chosen, sink);
  in.TAir = s.TAir;
  in.Humidity = s.RH / 100;
  in.Height = s.Alt;
  in.Concentration = chosen.atribute == kLiqSolution ? s.Concentration : 0;
  in.TLiqIn = s.TLiqIn;
  in.TLiqOut = s.TLiqOut;
  in.*flow = initialFlow_m3h / 3600;
  in.DutykW = s.DutykW;
  in.Duty = s.DutykW * 1000;
}

std::string Fixed(double v, int digits, char sep) { return FormatFixed(v, 7, digits, sep); }

}  // namespace

const StandardConditions& StandardFor(StandardFamily family) {
  for (const StandardConditions& s : kStandards)
    if (s.Family == family) return s;
  return kStandards[0];
}

std::span<const EnergyClass> EnergyClasses(StandardFamily family) {
  if (family == StandardFamily::Liqcooler) return {};
  return kHeatRejectionClasses;
}

std::string EnergyClassOf(StandardFamily family, double ratio) {
  for (const EnergyClass& c : EnergyClasses(family))
    if (ratio >= c.MinRatio) return c.Letter;
  return "";
}

std::vector<std::pair<std::string, std::string>> StandardOptions(StandardFamily family) {
  const StandardConditions& s = StandardFor(family);
  if (family == StandardFamily::Condenser)
    return {{"ref", s.Refrigerant}, {"tair", G(s.TAir)}, {"rh", G(s.RH)}, {"alt", G(s.Alt)}, {"tcond", G(s.TCond)}, {"tvap-in", G(s.TVapIn)}, {"subcool", G(s.Subcool)}, {"fouling-air", G(s.FoulingAir)}, {"fouling-ref", G(s.FoulingRef)}};
  return {{"tair", G(s.TAir)}, {"rh", G(s.RH)}, {"alt", G(s.Alt)}, {"liquid", s.Liquid}, {"conc", G(s.Concentration)}, {"tliq-in", G(s.TLiqIn)}, {"tliq-out", G(s.TLiqOut)}, {"duty", G(s.DutykW)}, {"derive", "flow"}};
}

void SetRatio(StandardRating& r, StandardFamily family) {
  r.Ratio.reset();
  r.Class.clear();
  if (!(r.FanPower_kW > 0)) return;
  r.Ratio = r.Capacity_kW / r.FanPower_kW;
  r.Class = EnergyClassOf(family, *r.Ratio);
}

const liq* StandardLiquid(const std::vector<liq>& catalogue, StandardFamily family) {
  const std::string name = StandardFor(family).Liquid;
  for (const liq& x : catalogue)
    if (x.NameEng == name || x.Name == name) return &x;
  return nullptr;
}

StandardRating DrycoolerStandardRating(DrycoolerProperty d, const std::vector<liq>& catalogue, char sep) {
  const StandardConditions& s = StandardFor(StandardFamily::Drycooler);
  const liq* chosen = StandardLiquid(catalogue, StandardFamily::Drycooler);
  if (!chosen) return NotRated(std::string("нет жидкости \"") + s.Liquid + "\" в каталоге жидкостей");
  std::vector<std::string> messages;
  const MessageSink sink = [&messages](const std::string& m) { messages.push_back(m); };
  DCInputs in;
  SetLiquidConditions(in, &DCInputs::VolFlow, kDCInitialFlow_m3h, *chosen, sink, s);
  DeriveAsShown(in, DCDerived::Flow, in.Liquid);
  const InputChecks checks = CheckMainInputs(in, DCDerived::Flow, in.Liquid, sep);
  if (checks.Failed()) return NotRated(checks.Failures(), messages);
  d.Bind(in);
  d.Messages = sink;
  d.DecimalSeparator = sep;
  const SingleCapacity c = RateConfigured(d, in, in.Liquid, DCDerived::Flow, d.CoilPower, sep);
  for (const std::string& m : c.Messages) messages.push_back(m);
  d.codemistake = c.Code;
  d.messmistake = c.Message;
  return Result(StandardFamily::Drycooler, c.Rated, d, d.Capacity, std::move(messages));
}

StandardRating LiqcoolerStandardRating(LiqcoolerProperty d, const std::vector<liq>& catalogue, char sep) {
  const StandardConditions& s = StandardFor(StandardFamily::Liqcooler);
  const liq* chosen = StandardLiquid(catalogue, StandardFamily::Liqcooler);
  if (!chosen) return NotRated(std::string("нет жидкости \"") + s.Liquid + "\" в каталоге жидкостей");
  std::vector<std::string> messages;
  const MessageSink sink = [&messages](const std::string& m) { messages.push_back(m); };
  LCInputs in;
  SetLiquidConditions(in, &LCInputs::LiqVolFlow, kLCInitialFlow_m3h, *chosen, sink, s);
  in.Dfrost = 0;
  LCDeriveAsShown(in, LCDerived::Flow, in.Liquid);
  const InputChecks checks = LCCheckMainInputs(in, LCDerived::Flow, in.Liquid, sep);
  if (checks.Failed()) return NotRated(checks.Failures(), messages);
  d.Bind(in);
  d.Messages = sink;
  d.DecimalSeparator = sep;
  const SingleCapacity c = LCRateConfigured(d, in, in.Liquid, LCDerived::Flow, d.CoilPower, sep);
  for (const std::string& m : c.Messages) messages.push_back(m);
  d.codemistake = c.Code;
  d.messmistake = c.Message;
  return Result(StandardFamily::Liqcooler, c.Rated, d, d.Capacity, std::move(messages));
}

StandardRating CondenserStandardRating(CondProperty d, const TRef& ref, char sep) {
  const StandardConditions& s = StandardFor(StandardFamily::Condenser);
  TCondInputs in;
  in.tAirIn = s.TAir;
  in.tSC = s.Subcool;
  in.tVapIn = s.TVapIn;
  in.tCondDew = s.TCond;
  in.height = s.Alt;
  in.humidity = s.RH / 100;
  in.duty = CNInputs{}.duty;
  in.foulingAir = s.FoulingAir * 0.0001;
  in.foulingRef = s.FoulingRef * 0.0001;
  // The window's checks on the window's record (its mass flow derived for them alone).
  CNInputs window;
  static_cast<TCondInputs&>(window) = in;
  window.massFlow = CNInputs{}.massFlow;
  CNDeriveAsShown(window, CNDerived::MassFlow, ref);
  const InputChecks checks = CNCheckMainInputs(window, ref, sep);
  if (checks.Failed()) return NotRated(checks.Failures());

  std::vector<std::string> messages;
  d.Ref = &ref;
  d.ipts = in;
  d.Messages = [&messages](const std::string& m) { messages.push_back(m); };
  d.MainSolveM();
  d.Messages = {};
  if (d.enable && d.AirMethod == kAirFlowFans) d.CoilPower = d.FanNumber * d.FanProp.MaxPower;
  return Result(StandardFamily::Condenser, d.enable, d, d.Capacity, std::move(messages));
}

namespace {

template <class List, class Rate>
std::vector<StandardRating> RateEach(const List& list, int threads, const ParallelProgress& progress, Rate&& rate) {
  std::vector<StandardRating> results(list.size());
  ParallelFor(
      int(list.size()), threads, [&](int i, int) { results[std::size_t(i)] = rate(list[std::size_t(i)]); },
      progress);
  return results;
}

}  // namespace

std::vector<StandardRating> StandardRatingsOf(const std::vector<DrycoolerProperty>& list,
                                              const std::vector<liq>& catalogue, char sep, int threads,
                                              const ParallelProgress& progress) {
  return RateEach(list, threads, progress,
                  [&](const DrycoolerProperty& d) { return DrycoolerStandardRating(d, catalogue, sep); });
}

std::vector<StandardRating> StandardRatingsOf(const std::vector<LiqcoolerProperty>& list,
                                              const std::vector<liq>& catalogue, char sep, int threads,
                                              const ParallelProgress& progress) {
  return RateEach(list, threads, progress,
                  [&](const LiqcoolerProperty& d) { return LiqcoolerStandardRating(d, catalogue, sep); });
}

std::vector<StandardRating> StandardRatingsOf(const std::vector<CondProperty>& list, const TRef& ref, char sep,
                                              int threads, const ParallelProgress& progress) {
  return RateEach(list, threads, progress,
                  [&](const CondProperty& d) { return CondenserStandardRating(d, ref, sep); });
}

std::string StandardCapacityLabel(StandardFamily family) {
  return std::string("Номинальная производительность (") + StandardFor(family).Name + ")";
}

void AppendStandardTechLines(TTechar& table, StandardFamily family, const StandardRating& r, char sep) {
  const StandardConditions& s = StandardFor(family);
  if (!r.Rated) {
    table.add(StandardCapacityLabel(family), "не рассчитана: " + r.Message);
    return;
  }
  table.add(StandardCapacityLabel(family), Fixed(r.Capacity_kW, 2, sep) + " кВт");
  table.add(std::string("Мощность вентиляторов (") + s.Name + "), кВт", Fixed(r.FanPower_kW, 2, sep));
  table.add(std::string("Энергетический коэффициент (") + s.Name + "), кВт/кВт",
            r.Ratio ? Fixed(*r.Ratio, 1, sep) : std::string("-"));
  if (!r.Class.empty()) table.add("Класс энергоэффективности", r.Class);
}

void SetStandardSheetLine(CoilSheetFields& fields, StandardFamily family, const StandardRating& r) {
  fields.StandardLabel = StandardCapacityLabel(family);
  fields.StandardValue =
      r.Rated ? SheetFormat{fields.Sep}.F(r.Capacity_kW, 4, 1) + " кВт" : "не рассчитана: " + r.Message;
}

const char* StandardColumnHeading(StandardFamily family) {
  switch (family) {
    case StandardFamily::Drycooler: return "Q EN 1048, кВт";
    case StandardFamily::Condenser: return "Q EN 327, кВт";
    case StandardFamily::Liqcooler: return "Q EN 328, кВт";
  }
  return "";
}

std::string StandardColumnCell(const StandardRating& r, char sep) {
  if (!r.Rated) return "";
  std::string cell = Fixed(r.Capacity_kW, 1, sep);
  if (!r.Class.empty()) cell += " (" + r.Class + ")";
  return cell;
}

}  // namespace coolsel
