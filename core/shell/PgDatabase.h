// The PostgreSQL side of the database layer (shell/Database.h) lives in the module "coolsel-pg"
// beside the program, so that libpq and what it loads (TLS, Kerberos, LDAP) cost nothing to a
// program run that names no server. OpenDatabase loads it on the first server address.
//
// Contract: the entry opens a connection to `address` and returns the database, or throws DbError
// with one line naming the server (its password masked). The returned object is deleted by the
// caller through Database's virtual destructor, which runs the module's code.
#pragma once

#include <string>

#include "shell/Database.h"

namespace coolsel {

using PgOpen = Database* (*)(const std::string& address);
inline constexpr const char* kPgOpenSymbol = "coolsel_pg_open";

}  // namespace coolsel
