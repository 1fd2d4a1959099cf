// The technical data of a unit: one table per unit kind in the technical-data database ("out",
// "agr", "mka", or the chiller type's table), the unit's row being the first whose second field
// holds the unit name. The database layer (the SQLite copy of "TD.mdb", or a server) does the
// reading.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machines/Agregat.h"
#include "shell/DataSources.h"

namespace coolsel {

// Switches the data module to the kind's table and finds the unit; none when it is not there.
// Throws DbError as the data module does (no database, no such table).
std::optional<std::vector<DbValue>> FindTechData(TDataModuleMachine1& td, UnitKind kind, const std::string& unitName);

}  // namespace coolsel
