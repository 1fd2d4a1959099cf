// The Access reader of shell/AccessImport.h lives in the module "coolsel-mdb" beside the program:
// libmdb brings glib and more, which no other command needs.
//
// Contract: the entry fills `tables` with every user table of the Access file in catalogue order, or throws
// DbError naming the file (as ReadAccessTables).
#pragma once

#include <string>
#include <vector>

#include "shell/Database.h"

namespace coolsel {

using AccessRead = void (*)(const std::string& path, std::vector<DbTable>& tables);
inline constexpr const char* kAccessReadSymbol = "coolsel_access_tables";

}  // namespace coolsel
