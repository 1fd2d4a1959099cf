// The printed sheets of the dry-cooler window as data: the technical table ("Печать"), the working
// sheet of the configured design ("Пром распечатка") and the customer sheet ("Печать расчета"),
// as their ordered (label, value) lines. SheetLayout.h lays them out on pages, CoilSheets.h holds
// the blocks they share with the other liquid-coil windows.
//
// The sheets of this window are Russian whatever the interface language: their labels, the date
// line and the letterhead are fixed texts.
#pragma once

#include "engines/Drycooler.h"
#include "modules/CoilSheets.h"
#include "modules/DCInputs.h"
#include "modules/DrycoolerSelection.h"
#include "modules/SheetLayout.h"

namespace coolsel {

enum class DCSheetKind { Table,
                         Working,
                         Customer };

// What the window holds when it prints (with the liquid and the field texts of CoilSheetFields).
struct DCSheetData : CoilSheetFields {
  DrycoolerProperty Design;  // the configured design after its rating (working, customer)
  DCInputs Inputs;           // the conditions, with the current liquid
  DCDerived Derived = DCDerived::TLiqOut;
};

using DCSheet = Sheet;

// The title of the technical table: the design name of grid row 15 + " расcчитано " + the date.
DCSheet DCSheetContent(DCSheetKind kind, const DCSheetData& data);

}  // namespace coolsel
