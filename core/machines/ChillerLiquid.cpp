#include "machines/ChillerLiquid.h"

#include <array>

#include "numerics/UnitMath.h"

namespace coolsel {

namespace {

// Concentration, %, and the properties of the aqueous glycols there (15 % is not used).
constexpr std::array<double, 9> kPercent{0, 10, 20, 25, 30, 35, 40, 45, 50};
struct GlycolTable {
  std::array<double, 9> freezing, density, c;
};
constexpr GlycolTable kEthylene{{0, -5.6, -10.3, -12.8, -15.8, -19.6, -24.4, -30.6, -38.3},
                                {1000, 1018, 1036, 1045, 1054, 1062, 1073, 1083, 1093},
                                {4.2, 4.061, 3.873, 3.774, 3.669, 3.559, 3.44, 3.313, 3.183}};
constexpr GlycolTable kPropylene{{0, -2.7, -7.1, -10.1, -13.5, -17.5, -21.7, -27.7, -34.0},
                                 {1000, 1011, 1024, 1031, 1037, 1044, 1055, 1058, 1065},
                                 {4.2, 4.134, 4.028, 3.965, 3.894, 3.816, 3.729, 3.632, 3.527}};

double Spline(const std::array<double, 9>& y, double x) {
  mass X{}, Y{};
  for (std::size_t k = 0; k < y.size(); ++k) {
    X[k] = kPercent[k];
    Y[k] = y[k];
  }
  return SplineSolve(X, Y, x, static_cast<int>(y.size()) - 1);
}

}  // namespace

double ClampConcentration(double percent) { return percent > 50 || percent < 0 ? 50 : percent; }

GlycolProperties LiquidProperties(ChillerLiquid liquid, double percent) {
  if (liquid == ChillerLiquid::Water) return {};
  const GlycolTable& t = liquid == ChillerLiquid::Ethylene ? kEthylene : kPropylene;
  const double x = ClampConcentration(percent);
  return {Spline(t.c, x), Spline(t.density, x), Spline(t.freezing, x)};
}

double MassFlow(double flow, ChillerFlowUnit unit, double density) {
  switch (unit) {
    case ChillerFlowUnit::KgPerS: return flow;
    case ChillerFlowUnit::KgPerH: return flow / 3600;
    case ChillerFlowUnit::LPerS: return flow * density / 1000;
    case ChillerFlowUnit::LPerH: return flow / 3600 * density / 1000;
    case ChillerFlowUnit::M3PerH: return flow * 1000 / 3600 * density / 1000;
  }
  return flow;
}

double ExchangerMargin(int exchanger, double previous) { return exchanger == kExchangerAll ? previous : 5; }

ChillerLiquidResult CalculateChillerLiquid(const ChillerLiquidInput& in) {
  ChillerLiquidResult r;
  if (!in.tin || !in.tout || !in.flow) return r;
  r.complete = true;
  r.concentration = in.liquid == ChillerLiquid::Water ? 0 : ClampConcentration(in.concentration);
  r.props = LiquidProperties(in.liquid, r.concentration);
  r.massFlow = MassFlow(*in.flow, in.unit, r.props.density);
  r.capacity = r.props.c * r.massFlow * (*in.tin - *in.tout);
  r.freezes = *in.tout - in.margin < r.props.freezing;
  return r;
}

}  // namespace coolsel
