// The printed sheets of the liquid-cooler window as data: the technical table ("Печать"), the
// working sheet of the configured design ("Пром распечатка") and the customer sheet ("Печать
// расчета"), as their ordered (label, value) lines. SheetLayout.h lays them out on pages; the
// blocks shared with the dry-cooler sheets are in CoilSheets.h, this file holds what differs:
// the titles, the type and fan-count labels, and on the customer sheet the humid-air results
// and the air properties at the inlet and at the outlet instead of their mean.
//
// The window has no language switch: its sheets are Russian.
#pragma once

#include "engines/Liqcooler.h"
#include "modules/CoilSheets.h"
#include "modules/LCInputs.h"
#include "modules/LiqcoolerSelection.h"
#include "modules/SheetLayout.h"

namespace coolsel {

enum class LCSheetKind { Table,
                         Working,
                         Customer };

// What the window holds when it prints (with the liquid and the field texts of CoilSheetFields;
// for the table, the lines of its 56-row technical grid).
struct LCSheetData : CoilSheetFields {
  LiqcoolerProperty Design;  // the configured design after its rating (working, customer)
  LCInputs Inputs;           // the conditions, with the current liquid
  LCDerived Derived = LCDerived::TLiqOut;
};

// The title of both design sheets when the design has no name, and of the working sheet always.
inline constexpr const char* kLCSheetTitle = "Выбранный жидкостный воздухоохладитель";

Sheet LCSheetContent(LCSheetKind kind, const LCSheetData& data);

}  // namespace coolsel
