// Access databases (.mdb, .accdb) read through mdbtools' libmdb, read-only, and copied into an
// SQLite file: the makers send their catalogues as Access files, and nothing here can open them
// directly. Every user table comes over with its column names and kinds; texts in UTF-8, numbers as
// numbers (yes/no as 1/0), dates as ISO text "YYYY-MM-DD HH:MM:SS", OLE fields as binary.
//
// Contract: the Access file is never written. ImportAccess writes the SQLite file atomically (a
// temporary file beside it, then a rename), so a failed import leaves any earlier copy as it was.
// A file libmdb cannot read throws DbError naming the file; a damaged file is read in a child
// process, so a fault inside the library ends in that message instead of taking the program down.
#pragma once

#include <string>
#include <vector>

#include "shell/Database.h"

namespace coolsel {

// Every user table of the Access file, in catalogue order.
std::vector<DbTable> ReadAccessTables(const std::string& path);
// The tables of the Access file into a new SQLite file `to` (replacing it).
void ImportAccess(const std::string& path, const std::string& to);

}  // namespace coolsel
