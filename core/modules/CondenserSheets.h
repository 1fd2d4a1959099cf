// The printed sheets of the condenser window as data: the technical table ("Печать"), the working
// sheet of the configured design ("Пром распечатка") and the customer sheet ("Печать расчета"),
// as their ordered (label, value) lines. SheetLayout.h lays them out on pages; the blocks shared
// with the liquid-coil sheets are in CoilSheets.h, this file holds what differs: the refrigerant
// instead of the liquid, the condenser's results, the inlet header in the coil block, and on the
// customer sheet the construction lines alone and no property blocks.
//
// The sheets are Russian whatever the interface language.
#pragma once

#include <string>

#include "engines/Condenser.h"
#include "modules/CoilSheets.h"
#include "modules/CondenserSelection.h"
#include "modules/SheetLayout.h"

namespace coolsel {

enum class CNSheetKind { Table,
                         Working,
                         Customer };

// What the window holds when it prints (the field texts of CoilSheetFields; for the table, the
// lines of its technical grid).
struct CNSheetData : CoilSheetFields {
  CondProperty Design;  // the configured design after its rating (working, customer)
  CNInputs Inputs;      // the conditions
  std::string RefName;  // the refrigerant as the combo names it
};

// The title of the customer sheet.
inline constexpr const char* kCNCustomerTitle = "Выбранный конденсатор";

Sheet CNSheetContent(CNSheetKind kind, const CNSheetData& data);

}  // namespace coolsel
