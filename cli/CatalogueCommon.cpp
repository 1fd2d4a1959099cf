#include "cli/CatalogueCommon.h"

#include <iostream>

#include "cli/CoilRateCommon.h"

namespace coolsel::cli {

namespace {
std::array<const char*, 5> SeriesCodes() {
  std::array<const char*, 5> c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = kCondenseSeries[i].Code;
  return c;
}

}  // namespace

CondenseInputs CondenseInputsOf(const CondenseArgs& a) {
  CondenseInputs in;
  in.Duty = a.duty;
  in.Ambient = a.tair;
  in.Condens = a.tcond;
  for (std::size_t i = 0; i < kCondenseRefNames.size(); ++i)
    if (a.ref == kCondenseRefNames[i]) in.Ref = CondenseRef(i);
  in.Series = Ticks<5>(a.series, "--series", SeriesCodes(), {"", "", "", "", ""});
  in.Poles = Ticks<4>(a.poles, "--poles", kCondensePoleTexts, {"", "", "", ""});
  in.Circuits = Ticks<2>(a.circuits, "--circuits", kCondenseCircuitTexts, {"", ""});
  in.Connection = Ticks<4>(a.connection, "--connection", kCondenseConnectionCodes, {"0", "1", "2", "3"});
  in.NoiseLimit = a.noiseLimit == "yes";
  in.MaxNoise = a.maxNoise;
  in.Duct = a.duct;
  in.DtTolerance = a.dtTol;
  in.ByDt = a.byDt == "yes";
  in.MinPrice = a.minPrice == "yes";
  in.CurrentOnly = a.delivery == "current";
  return in;
}

void AddCondenseOptions(CLI::App& cmd, CondenseArgs& a) {
  cmd.add_option("--file", a.file, "Catalogue file instead of <data>/condensers/condensers.dat");
  cmd.add_option("--duty", a.duty, "Required capacity, kW")->capture_default_str();
  cmd.add_option("--tair", a.tair, "Ambient temperature, C")->capture_default_str();
  cmd.add_option("--tcond", a.tcond, "Condensing temperature, C")->capture_default_str();
  cmd.add_option("--ref", a.ref, "Refrigerant")
      ->check(CLI::IsMember({"R134a", "R22", "R404a/R507", "R407C", "R410A"}, CLI::ignore_case))
      ->capture_default_str();
  cmd.add_option("--series", a.series, "Series ticked: Kelvora QTB ZTB Kelvora-NX ZTB-NX [all]")->delimiter(',');
  cmd.add_option("--poles", a.poles, "Fan poles ticked: 4 6 8 12 [all]")->delimiter(',');
  cmd.add_option("--circuits", a.circuits, "Refrigerant circuits ticked: 1 2 [all]")->delimiter(',');
  cmd.add_option("--connection", a.connection, "Electrical connections ticked: D S E EC (or 0..3) [D E EC]")
      ->delimiter(',');
  cmd.add_option("--noise-limit", a.noiseLimit, "\"Ограничения по шуму\"")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  cmd.add_option("--max-noise", a.maxNoise, "Noise limit, dB(A)")->capture_default_str();
  cmd.add_option("--duct", a.duct, "Duct resistance of the centrifugal series, Pa")->capture_default_str();
  cmd.add_option("--dt-tol", a.dtTol, "Tolerance of the temperature difference, K")->capture_default_str();
  cmd.add_option("--by-dt", a.byDt, "\"Учитывать перепад dT\": the tolerance selection")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  cmd.add_option("--min-price", a.minPrice, "\"По минимальной цене\"")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  cmd.add_option("--delivery", a.delivery, "current: availability code 0 only; any: every model")
      ->check(CLI::IsMember({"current", "any"}))
      ->capture_default_str();
}

CondenseCatalogue LoadCondenseCatalogue(const CondenseArgs& a, const Context& ctx) {
  const std::string path = a.file.empty() ? ctx.path(kCondenseCatalogue) : a.file;
  CondenseCatalogue cat;
  std::string error;
  if (ReadCondenseCatalogue(path, cat, error) == ReadStatus::Failed) throw FileError(error);
  return cat;
}

void RefuseCondenseRange(const CondenseInputs& in) {
  std::string lines;
  for (const std::string& m : CondenseRangeMessages(in)) lines += m + "\n";
  if (!lines.empty()) throw InputError(lines);
}

CoolerInputs CoolerInputsOf(const CoolerArgs& a) {
  CoolerInputs in;
  in.Tevap = a.tevap;
  in.Tair = a.tair;
  in.Tliq = a.tliq;
  in.QRequired = a.duty;
  for (std::size_t i = 0; i < kCoolerRefNames.size(); ++i)
    if (a.ref == kCoolerRefNames[i]) in.Ref = CoolerRef(i);
  std::array<const char*, kCoolerSeriesCount> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = kCoolerSeries[i].Code;
  in.Series = Ticks<kCoolerSeriesCount>(a.series, "--series", codes, {"", "", "", "", "", "", "", ""});
  in.Fins = Ticks<6>(a.fins, "--fins", kCoolerFinTexts, {"4.0", "5.0", "6.0", "7.0", "10.0", "12.0"});
  in.MinPrice = a.minPrice == "yes";
  in.BandMin = a.bandMin;
  in.BandMax = a.bandMax;
  in.CurrentOnly = a.delivery == "current";
  in.T0Limits = a.t0Limits == "yes";
  return in;
}

void AddCoolerOptions(CLI::App& cmd, CoolerArgs& a) {
  cmd.add_option("--length", a.length, "Count file instead of <data>/DirectCoolers/Length.dat");
  cmd.add_option("--table", a.table, "Record file instead of <data>/DirectCoolers/Coolertable.dat");
  cmd.add_option("--tevap", a.tevap, "Evaporating temperature, C")->capture_default_str();
  cmd.add_option("--tair", a.tair, "Room (air inlet) temperature, C")->capture_default_str();
  cmd.add_option("--tliq", a.tliq, "Liquid temperature at the cooler inlet, C")->capture_default_str();
  cmd.add_option("--duty", a.duty, "Required cooling capacity, W")->capture_default_str();
  cmd.add_option("--ref", a.ref, "Refrigerant")
      ->check(CLI::IsMember({"R404a", "R134a", "R22", "R410A", "R407C", "R23"}, CLI::ignore_case))
      ->capture_default_str();
  cmd.add_option("--series", a.series,
                 "Series ticked: NKW NKP WXT RZM NKY NKV VYH-UPF JNX-TR [NKW NKP WXT NKV JNX-TR]")
      ->delimiter(',');
  cmd.add_option("--fins", a.fins, "Fin pitches ticked, mm: 4 5 6 7 10 12 [all]")->delimiter(',');
  cmd.add_option("--min-price", a.minPrice, "\"По min цене\"")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  cmd.add_option("--band-min", a.bandMin, "Lower edge of the capacity window, % of the duty")->capture_default_str();
  cmd.add_option("--band-max", a.bandMax, "Upper edge of the capacity window, % of the duty")->capture_default_str();
  cmd.add_option("--delivery", a.delivery, "current: hide names containing \"стар\"; any: list them")
      ->check(CLI::IsMember({"current", "any"}))
      ->capture_default_str();
  cmd.add_option("--t0-limits", a.t0Limits, "\"Ограничения по Ткип\"")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
}

CoolersMass LoadCoolers(const CoolerArgs& a, const Context& ctx) {
  const std::string length = a.length.empty() ? ctx.path(kCoolerLength) : a.length;
  const std::string table = a.table.empty() ? ctx.path(kCoolerTable) : a.table;
  CoolersMass coolers;
  std::string error, note;
  if (ReadCoolerTable(length, table, coolers, error, &note) == ReadStatus::Failed) throw FileError(error);
  if (!note.empty()) PrintWarning(note, ctx.tr);
  return coolers;
}

void RefuseCoolerChecks(const CoolerInputs& in) {
  const coolsel::InputChecks checks = CoolerCheckInputs(in);
  if (checks.Failed()) throw InputError(checks.Failures());
}

}  // namespace coolsel::cli
