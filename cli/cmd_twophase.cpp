// coolsel-cli twophase --ref NAME --p PA --x Q --g KGM2S --d M [...]: every refrigerant two-phase
// correlation at one state; coolsel-cli chart boiling --ref NAME [...]: the boiling-coefficient
// chart of the charts window without a display. Output keys are the correlation names; values in
// SI units (W/(m2 K), Pa/m, Pa, m/s), temperatures in C.
#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/Cli.h"
#include "correlations/BoilingChart.h"
#include "correlations/TwoPhase.h"
#include "numerics/UnitUtil.h"
#include "properties/RefFile.h"

namespace coolsel::cli {
namespace {

TRef LoadRefrigerant(const Context& ctx, const std::string& name) {
  const std::string folder = ctx.path(kRefdataFolder);
  std::string error;
  if (!CheckRefName(name, error)) throw InputError("--ref: " + error);
  const std::vector<std::string> names = ListRefrigerants(folder);
  if (std::find(names.begin(), names.end(), name) == names.end())
    throw InputError("хладагент \"" + name + "\" не найден в \"" + folder + "\"");
  TRef ref;
  const std::string path = RefFilePath(folder, name);
  if (ref.ReadFromFile(path, error) != ReadStatus::Ok)
    throw FileError(error.empty() ? "нет файла \"" + path + "\"" : error);
  return ref;
}

double Number(const std::string& text, const char* what) {
  double v = 0;
  if (!ParseNumber(text, '.', v)) throw InputError(std::string(what) + ": \"" + text + "\" — не число");
  return v;
}

double Positive(const std::string& text, const char* what) {
  const double v = Number(text, what);
  if (!(v > 0)) throw InputError(std::string(what) + ": " + text + " — должно быть больше нуля");
  return v;
}

double Quality(const std::string& text, const char* what) {
  const double v = Number(text, what);
  if (v < 0 || v > 1) throw InputError(std::string(what) + ": степень сухости " + text + " вне 0…1");
  return v;
}

struct StateArgs {
  std::string ref, p, x, g, d, tw, roughness = "0", angle = "0", x2, length = "1", n = "10", bendRadius,
                                   bendAngle = "180", finning, fouling = "0";
};

void RunTwoPhase(const Context& ctx, const StateArgs& a) {
  const double P = Positive(a.p, "--p");
  const double x = Quality(a.x, "--x");
  const double G = Number(a.g, "--g");
  if (G < 0) throw InputError("--g: массовая скорость " + a.g + " не может быть отрицательной");
  const double D = Positive(a.d, "--d");
  const double rel = Number(a.roughness, "--roughness");
  const double s = Number(a.angle, "--angle");
  const double x2 = a.x2.empty() ? x : Quality(a.x2, "--x2");
  const double L = Positive(a.length, "--length");
  const double nv = Number(a.n, "--n");
  if (nv < 1 || nv > 100000 || nv != static_cast<int>(nv))
    throw InputError("--n: число участков " + a.n + " должно быть целым от 1 до 100000");
  const int n = static_cast<int>(nv);
  const double R = a.bendRadius.empty() ? 1.5 * D : Positive(a.bendRadius, "--bend-radius");
  const double theta = Number(a.bendAngle, "--bend-angle");
  const double fouling = Number(a.fouling, "--fouling");
  const TRef ref = LoadRefrigerant(ctx, a.ref);

  const double hb = ref.EnthalpyBubbleFromP(P), hd = ref.EnthalpyDewFromP(P);
  const double h = hb + x * (hd - hb);
  const double Ts = ref.TFromPX(P, x);
  Json out{{"ref", a.ref}, {"P", P}, {"x", x}, {"G", G}, {"D", D}};
  out["roughness"] = rel;
  out["angle"] = s;
  out["x2"] = x2;
  out["length"] = L;
  out["n"] = n;
  out["bendRadius"] = R;
  out["bendAngle"] = theta;
  out["h"] = h;
  out["Ts"] = Ts;

  out["ReLiq"] = ReLiq(ref, D, P, G);
  out["ReVap"] = ReVap(ref, D, P, G);
  out["PrandtlLiq"] = PrandtlLiq(ref, P);
  out["PrandtlVap"] = PrandtlVap(ref, P);
  out["MartinelliXtt"] = MartinelliXtt(ref, P, x);
  out["ChenF"] = ChenF(ref, P, x);
  out["ReLiqTP"] = ReLiqTP(ref, D, P, x, G);
  out["ReTP"] = ReTP(ref, D, P, x, G);
  out["ChenS"] = ChenS(ref, D, P, x, G);
  out["ChenConvective"] = ChenConvective(ref, D, P, x, G);
  out["TwoPhaseVelocity"] = TwoPhaseVelocity(ref, P, x, G);
  out["StratificationVelocity"] = StratificationVelocity(ref, 0, D, P);
  out["VoidFraction"] = VoidFraction(ref, D, G, P, x);
  out["TwoPhaseFriction"] = TwoPhaseFriction(ref, s, rel, D, x, P, G);
  out["TwoPhaseGradient"] = TwoPhaseGradient(ref, s, rel, D, x, P, G);
  out["TwoPhaseGradientAtH"] = TwoPhaseGradientAtH(ref, s, rel, D, h, P, G);
  out["TwoPhaseDP"] = TwoPhaseDP(ref, n, s, rel, D, L, P, G, x2, x);
  out["MSHGradient"] = MSHGradient(ref, s, rel, D, x, P, G);
  out["MSHDP"] = MSHDP(ref, n, s, rel, D, L, P, G, x2, x);
  out["AccelerationDP"] = AccelerationDP(ref, D, G, P, x2, x);
  out["TwoPhaseBendDzeta"] = TwoPhaseBendDzeta(ref, theta, R, D, P, x, G);
  out["TwoPhaseBendDP"] = TwoPhaseBendDP(ref, R, D, P, x, G);
  if (!a.tw.empty()) {
    const double Tw = Number(a.tw, "--tw");
    TFinning finning;
    std::string error;
    if (!finning.Create(D, a.finning, error)) throw InputError("--finning: " + error);
    Geometry g;
    g.DnarX = D;  // no wall: the inner diameter is D
    out["Tw"] = Tw;
    out["CondHorizontalTube"] = CondHorizontalTube(ref, Tw, Ts, P, D);
    out["KoefInCondPriv"] = KoefInCondPriv(g, ref, finning, Ts, Tw, fouling);
    out["PoolBoilingAlpha"] = PoolBoilingAlpha(ref, D, Tw, Ts, P, G);
    out["ChenNucleate"] = ChenNucleate(ref, Tw, P, D, x, G);
    out["ChenAlpha"] = ChenAlpha(ref, Tw, P, D, x, G);
    out["EvapAlpha"] = EvapAlpha(ref, L, Tw, P, D, h, G);
    out["EvapAlphaMean"] = EvapAlphaMean(ref, n, Tw, P, D, x2, x, G);
  }
  PrintObject(out, ctx, std::cout);
}

struct ChartArgs {
  std::string ref, t = "2", tw = "4", massflow = "0.027", d = "8.5", x1 = "0.3", x2 = "0.99";
};

void RunChart(const Context& ctx, const ChartArgs& a) {
  BoilingChartInputs in;
  in.T = Number(a.t, "--t");
  in.Tw = Number(a.tw, "--tw");
  in.massflow = Number(a.massflow, "--massflow");
  in.D = Positive(a.d, "--d") / 1000;
  in.x1 = Quality(a.x1, "--x1");
  in.x2 = Quality(a.x2, "--x2");
  const TRef ref = LoadRefrigerant(ctx, a.ref);
  std::string error;
  if (!CheckBoilingChart(ref, in, error)) throw InputError(error);
  const BoilingChart c = ComputeBoilingChart(ref, in);

  Json head{{"ref", a.ref}, {"T", in.T}, {"Tw", in.Tw}, {"massflow", in.massflow}, {"D", in.D}, {"x1", in.x1}, {"x2", in.x2}, {"P", c.P}, {"G", c.G}, {"h0", c.h0}, {"h1", c.h1}, {"EditVmin", c.Vmin}, {"EditV", c.V}, {"EvapAlphaMean", c.EvapAlphaMean}, {"hx1", c.hx1}, {"hx2", c.hx2}};
  Json rows = Json::array();
  for (std::size_t i = 0; i < c.points.size(); ++i)
    rows.push_back(Json{{"i", i},
                        {"h", c.points[i].h},
                        {"PoolBoilingAlpha", c.points[i].PoolBoilingAlpha},
                        {"EvapAlpha", c.points[i].EvapAlpha}});
  if (ctx.format == "json") {
    head["points"] = rows;
    std::cout << head.dump(2) << "\n";
  } else if (ctx.format == "csv") {
    // One table: the chart's single values repeated on every point line.
    Json flat = Json::array();
    for (const Json& r : rows) {
      Json line{{"P", c.P}, {"G", c.G}, {"EditVmin", c.Vmin}, {"EditV", c.V}};
      line.update(r);
      flat.push_back(line);
    }
    PrintRows(flat, ctx, std::cout);
  } else {
    PrintObject(head, ctx, std::cout);
    std::cout << "\n";
    PrintRows(rows, ctx, std::cout);
  }
}

const bool reg = RegisterCommands(35, {"twophase", "chart"}, [](CLI::App& app, Context& ctx) {
  auto a = std::make_shared<StateArgs>();
  CLI::App* tp = app.add_subcommand(
      "twophase",
      "Refrigerant two-phase correlations at one state (pressure P, quality x, mass flux G, inner "
      "diameter D); keys are the correlation names. Saturation temperature Ts = TFromPX(P, x), enthalpy "
      "h = hbubble + x (hdew - hbubble). DP values run from x to --x2 (AccelerationDP with xa = --x2, "
      "xb = x). With --tw: the wall-temperature correlations, condensation at Ts on a wall Tw "
      "(KoefInCondPriv with Tmean = Ts)");
  tp->add_option("--ref", a->ref, "Refrigerant name (file Refdata/mass<NAME>.ref of the data root)")->required();
  tp->add_option("--p", a->p, "Pressure, Pa")->required();
  tp->add_option("--x", a->x, "Vapour quality, 0..1")->required();
  tp->add_option("--g", a->g, "Mass flux, kg/(m2 s)")->required();
  tp->add_option("--d", a->d, "Tube inner diameter, m")->required();
  tp->add_option("--tw", a->tw, "Wall temperature, C");
  tp->add_option("--roughness", a->roughness, "Relative roughness (default 0)");
  tp->add_option("--angle", a->angle, "Friction selector angle s, rad: 0 smooth, pi/2 rough (default 0)");
  tp->add_option("--x2", a->x2, "Second quality for the drops and the mean coefficient (default x)");
  tp->add_option("--length", a->length, "Tube length, m, for the drops and EvapAlpha (default 1)");
  tp->add_option("--n", a->n, "Parts of the drops, first steps of EvapAlphaMean (default 10)");
  tp->add_option("--bend-radius", a->bendRadius, "Bend centre-line radius, m (default 1.5 D)");
  tp->add_option("--bend-angle", a->bendAngle, "Bend angle of TwoPhaseBendDzeta, degrees (default 180)");
  tp->add_option("--finning", a->finning, "Inner finning text \"FinNum;Hb mm;Hf mm;twist deg;enable;\" (default none)");
  tp->add_option("--fouling", a->fouling, "Refrigerant-side fouling of KoefInCondPriv, m2 K/W (default 0)");
  tp->callback([&ctx, a] { RunTwoPhase(ctx, *a); });

  CLI::App* chart = app.add_subcommand("chart", "The charts window's computations");
  chart->require_subcommand(1);
  auto c = std::make_shared<ChartArgs>();
  CLI::App* boiling = chart->add_subcommand(
      "boiling",
      "Boiling coefficients over enthalpy (\"Строить\"): P, EditVmin, EditV and 101 points (h, "
      "PoolBoilingAlpha, EvapAlpha with L = 2000 m); EvapAlphaMean between x1 and x2 (n = 5)");
  boiling->add_option("--ref", c->ref, "Refrigerant name")->required();
  boiling->add_option("--t", c->t, "Evaporating temperature, C (default 2)");
  boiling->add_option("--tw", c->tw, "Wall temperature, C (default 4)");
  boiling->add_option("--massflow", c->massflow, "Refrigerant mass flow, kg/s (default 0.027)");
  boiling->add_option("--d", c->d, "Tube inner diameter, mm (default 8.5)");
  boiling->add_option("--x1", c->x1, "Quality of EditV (default 0.3)");
  boiling->add_option("--x2", c->x2, "End quality of EvapAlphaMean (default 0.99)");
  boiling->callback([&ctx, c] { RunChart(ctx, *c); });
});

}  // namespace
}  // namespace coolsel::cli
