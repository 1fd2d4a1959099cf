// What the dry-cooler commands (rate, sheet, standard, energy) share.
#pragma once

#include <string>

#include "cli/CoilRateCommon.h"
#include "engines/Drycooler.h"

namespace coolsel::cli {

// The window's initial fields: air 30 °C dry, liquid 45 → 40 °C at 20 m³/h, 100 kW.
inline constexpr ConditionDefaults kDrycoolerDefaults{30, 0, 45, 40, 20, 100};

// A dry cooler from a design file: the coil with its type.
DrycoolerProperty DrycoolerFromFile(const std::string& path, const Context& ctx);

}  // namespace coolsel::cli
