// coolsel-cli coil geometry | airside | liquidside --design FILE ...: sizes of a finned block and
// its air-side and tube-side coefficients at given conditions.
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "cli/Cli.h"
#include "cli/DesignFile.h"
#include "correlations/AirSide.h"
#include "correlations/Geometry.h"
#include "correlations/TubeSide.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::cli {
namespace {

struct GeometryArgs {
  std::string design;
  int coils = 1;
};

struct AirsideArgs {
  std::string design;
  double airflow = 0;
  double tin = 0, tout = 0, twall = 0;
  double rh = 0;
  double alt = 0;
  int row = 1;
  double frost = 0;
  double fouling = 0;
};

struct LiquidsideArgs {
  std::string design;
  std::string liquid;
  std::optional<double> conc;
  double tin = 0, tout = 0;
  double massflow = 0;
  double twall = 0;
  double fouling = 0;
};

Json GeometryReport(const DesignFile& f, int coils) {
  const Geometry g = f.geometry();
  const double DiamColl = f.number("DiamColl");
  const double DiamInOutlet = f.number("DiamInOutlet");
  const int InletNumber = f.integer("InletNumber");
  if (DiamColl < 0) throw f.error("поле \"DiamColl\" не может быть отрицательным");
  if (DiamInOutlet < 0) throw f.error("поле \"DiamInOutlet\" не может быть отрицательным");
  if (InletNumber < 0) throw f.error("поле \"InletNumber\" не может быть отрицательным");
  return Json{
      {"CoilNumber", coils},
      {"ExtArea", g.ExtArea(coils)},
      {"CollLength", g.CollLength()},
      {"InletVolume", g.InletVolume(DiamInOutlet, DiamColl, InletNumber, coils)},
      {"InnerDiameter", g.InnerDiameter()},
      {"TubesPerCoil", g.TubesPerCoil()},
      {"TubesPerCircuit", g.TubesPerCircuit()},
      {"FinsPerCoil", g.FinsPerCoil()},
      {"BareTubeAreaPerMetre", g.BareTubeAreaPerMetre()},
      {"FinAreaPerMetre", g.FinAreaPerMetre()},
      {"ExtAreaPerMetre", g.ExtAreaPerMetre()},
      {"PlainTubeAreaPerMetre", g.PlainTubeAreaPerMetre()},
  };
}

// Frost thick enough to close the gaps between fins or tubes leaves no channel for the air.
void CheckFrost(const Geometry& g, double frost) {
  const double diag = std::sqrt((g.Sfx / 2) * (g.Sfx / 2) + g.Sdx * g.Sdx);
  const double smin = std::min(g.Sfx, diag);
  if (!(2 * frost + g.TicknessLamX < g.FinStepX) || !(smin - (g.DnarX + 2 * frost) > 0))
    throw InputError("--frost: слой инея закрывает проход воздуха между ламелями или трубками");
}

Json AirsideReport(const AirsideArgs& a) {
  const DesignFile f = DesignFile::Load(a.design);
  Geometry g = f.geometry();
  CheckFrost(g, a.frost);
  const double phi = a.rh / 100;
  double twallout = 0, twallOld = 0;
  const double K = KoefExtPriv(g, a.airflow, a.alt, phi, a.tin, a.tout, a.twall, twallout, a.row,
                               a.frost, a.fouling);
  const double KOld =
      KoefExtPrivOld(g, a.airflow, a.alt, phi, a.tin, a.tout, a.twall, twallOld, a.frost, a.fouling);
  const double dp = AirPressureDrop(g, a.airflow, a.tin, phi, a.alt, a.frost);
  return Json{
      {"KoefExtPriv", K},
      {"twallout", twallout},
      {"KoefExtPrivOld", KOld},
      {"AirPressureDrop", dp},
  };
}

// The catalogue liquid named (Russian or English name) or numbered (position from 0) by `key`.
liq FindCatalogueLiquid(const Context& ctx, const std::string& key) {
  const std::string path = ctx.path(kLiquidCatalogueFile);
  std::vector<liq> list;
  std::string error;
  if (LoadLiquidCatalogue(path, list, error) == ReadStatus::Failed) throw FileError(error);
  for (const liq& x : list)
    if (x.Name == key || x.NameEng == key) return x;
  if (!key.empty() && key.size() < 9 && key.find_first_not_of("0123456789") == std::string::npos &&
      std::stoul(key) < list.size())
    return list[std::stoul(key)];
  throw InputError("жидкость \"" + key + "\" не найдена в \"" + path +
                   "\" (имя или номер из \"liquid list\")");
}

FluidProps PropsAt(TLiquid& L, double t, double p) {
  FluidProps f;
  f.density = L.Density(t, p);
  f.cinVisc = L.CinVisc(t, p);
  f.dinVisc = L.DinVisc(t, p);
  f.heatCapacity = L.HeatCapacity(t, p);
  f.thermoCond = L.ThermoCond(t, p);
  return f;
}

Json LiquidsideReport(const Context& ctx, const LiquidsideArgs& a) {
  const DesignFile f = DesignFile::Load(a.design);
  const Geometry g = f.geometry();
  const liq record = FindCatalogueLiquid(ctx, a.liquid);
  if (record.atribute == kLiqSolution && !a.conc)
    throw InputError("\"" + record.Name + "\" — раствор: укажите концентрацию --conc");
  const double p = a.conc.value_or(0);
  TLiquid L(record, [&ctx](const std::string& m) { PrintNote(m, ctx.tr); });
  const FluidProps mean = PropsAt(L, (a.tin + a.tout) / 2, p);
  const FluidProps wall = PropsAt(L, a.twall, p);
  return Json{
      {"Koefinpriv", Koefinpriv(g, mean, wall, a.massflow, a.fouling)},
      {"KoefinOnePhasepriv", KoefinOnePhasepriv(g, mean, wall, a.massflow, a.fouling)},
  };
}

const bool reg = RegisterCommands(40, {"coil"}, [](CLI::App& app, Context& ctx) {
  CLI::App* coil = app.add_subcommand("coil", "One finned coil from a design file (JSON, SI units)");
  coil->require_subcommand(1);

  auto ga = std::make_shared<GeometryArgs>();
  CLI::App* geometry = coil->add_subcommand(
      "geometry",
      "Sizes of the coil block: outer area (m2) and tube-side volume (m3) of --coils coils with "
      "the design's DiamColl, DiamInOutlet and InletNumber, header length (m), tubes, fins, "
      "areas per metre of tube (m2/m)");
  geometry->add_option("--design", ga->design, "Design file (JSON)")->required();
  geometry->add_option("--coils", ga->coils, "Number of coils")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  geometry->callback([&ctx, ga] {
    PrintObject(GeometryReport(DesignFile::Load(ga->design), ga->coils), ctx, std::cout);
  });

  auto aa = std::make_shared<AirsideArgs>();
  CLI::App* airside = coil->add_subcommand(
      "airside",
      "Air-side coefficient of a row, W/(m2 K) of inner tube surface (KoefExtPriv, with the outer "
      "surface temperature twallout, °C), its earlier form (KoefExtPrivOld) and the air pressure "
      "drop of the block at the inlet temperature, Pa (AirPressureDrop)");
  airside->add_option("--design", aa->design, "Design file (JSON)")->required();
  airside->add_option("--airflow", aa->airflow, "Air flow per coil at the inlet, m3/s")
      ->required()
      ->check(CLI::NonNegativeNumber);
  airside->add_option("--tin", aa->tin, "Air inlet temperature, °C")->required();
  airside->add_option("--tout", aa->tout, "Air outlet temperature, °C")->required();
  airside->add_option("--twall", aa->twall, "Inner wall (fluid) temperature, °C")->required();
  airside->add_option("--rh", aa->rh, "Relative humidity, % (0..100)")
      ->required()
      ->check(CLI::Range(0.0, 100.0));
  airside->add_option("--alt", aa->alt, "Site altitude, km")->capture_default_str();
  airside->add_option("--row", aa->row, "Row number from the air inlet (1, 2, ...)")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  airside->add_option("--frost", aa->frost, "Frost thickness on fins and tubes, m")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  airside->add_option("--fouling", aa->fouling, "Air-side fouling resistance, m2 K/W")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  airside->callback([&ctx, aa] { PrintObject(AirsideReport(*aa), ctx, std::cout); });

  auto la = std::make_shared<LiquidsideArgs>();
  CLI::App* liquidside = coil->add_subcommand(
      "liquidside",
      "Tube-side coefficient of a catalogue liquid, W/(m2 K) of inner tube surface: Koefinpriv "
      "(liquid form of the turbulent Nusselt number) and KoefinOnePhasepriv; properties at the "
      "mean of --tin and --tout and, for the wall Prandtl number, at --twall");
  liquidside->add_option("--design", la->design, "Design file (JSON)")->required();
  liquidside->add_option("--liquid", la->liquid, "Liquid: name (Russian or English) or index from 'liquid list'")
      ->required();
  liquidside->add_option("--conc", la->conc, "Concentration, % by mass (solutions only)")
      ->check(CLI::Range(0.0, 100.0));
  liquidside->add_option("--tin", la->tin, "Liquid inlet temperature, °C")->required();
  liquidside->add_option("--tout", la->tout, "Liquid outlet temperature, °C")->required();
  liquidside->add_option("--massflow", la->massflow, "Liquid mass flow through the coil, kg/s")
      ->required()
      ->check(CLI::NonNegativeNumber);
  liquidside->add_option("--twall", la->twall, "Wall temperature, °C")->required();
  liquidside->add_option("--fouling", la->fouling, "Fouling resistance, m2 K/W")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  liquidside->callback([&ctx, la] { PrintObject(LiquidsideReport(ctx, *la), ctx, std::cout); });
});

}  // namespace
}  // namespace coolsel::cli
