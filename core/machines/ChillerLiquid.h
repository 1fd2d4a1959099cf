// The liquid window of the chillers page: the cooling capacity of a water or glycol flow cooled
// from t_in to t_out, and the warning when the evaporating temperature would freeze the liquid.
//
// capacity = c·m·(t_in − t_out), kW with c in kJ/(kg·K) and m in kg/s. Water: c 4.2, density
// 1000, freezing point 0. Glycols: c, density and freezing point by concentration from a
// handbook table of aqueous ethylene and propylene glycol, interpolated with SplineSolve over nine
// points (0, 10, 20, 25, 30, 35, 40, 45, 50 %; 15 % is left out, where the curves are
// nearly straight).
#pragma once

#include <optional>
#include <string>

namespace coolsel {

enum class ChillerLiquid { Water,
                           Ethylene,
                           Propylene };  // "Вода", "Этиленгликоль", "Пропиленгликоль"
// "кг/сек", "кг/ч" (mass) and "л/сек", "л/час", "куб.м/ч" (volume).
enum class ChillerFlowUnit { KgPerS,
                             KgPerH,
                             LPerS,
                             LPerH,
                             M3PerH };
// Exchanger types of the window in combo order: "Пластинчатый", "Кожухотрубный", "Погружной", "Все".
inline constexpr int kExchangerAll = 3;

struct GlycolProperties {
  double c = 4.2, density = 1000, freezing = 0;  // kJ/(kg·K), kg/m3, C
};
// Concentration above 50 % or below 0 becomes 50.
double ClampConcentration(double percent);
// The properties at a concentration (clamped first); water ignores it.
GlycolProperties LiquidProperties(ChillerLiquid liquid, double percent);
// Mass flow in kg/s. Volume flows: m = V·ρ/1000 per litre (converted to l/s first).
double MassFlow(double flow, ChillerFlowUnit unit, double density);
// The exchanger margin, K: 5 once a type other than "Все" is chosen; "Все" keeps the previous one.
double ExchangerMargin(int exchanger, double previous);

struct ChillerLiquidInput {
  std::optional<double> tin, tout, flow;  // empty fields are nullopt
  ChillerFlowUnit unit = ChillerFlowUnit::KgPerS;
  ChillerLiquid liquid = ChillerLiquid::Water;
  double concentration = 0;  // %
  double margin = 0;         // from ExchangerMargin; 0 before any exchanger choice
};
struct ChillerLiquidResult {
  bool complete = false;     // false: kMissingData
  double capacity = 0;       // kW
  double massFlow = 0;       // kg/s
  double concentration = 0;  // as used (clamped)
  GlycolProperties props;
  bool freezes = false;  // t_out − margin below the freezing point: kFreezingWarning
};
inline constexpr const char* kMissingData = "Введите пожалуйста все данные";
inline constexpr const char* kFreezingWarning = "Температура кипения ниже точки замерзания жидкости!!!";

ChillerLiquidResult CalculateChillerLiquid(const ChillerLiquidInput& in);

}  // namespace coolsel
