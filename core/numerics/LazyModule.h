// Libraries that only a few commands need (a database server's client, the Access reader, HTTP,
// the PDF painter) pull in dozens of shared libraries of their own. They live in small shared
// modules beside the program and are loaded on the first call that needs them, so a program
// that never needs them does not pay their start-up.
//
//   using Open = Database* (*)(const std::string& address);
//   std::string error;
//   auto open = reinterpret_cast<Open>(LazyModuleSymbol("coolsel-pg", "coolsel_pg_open", error));
//   if (!open) throw DbError(error);
//
// Contract:
// - The module "<name>.so" is looked for only in the folder of the running executable (read from
//   /proc/self/exe): no variable, working folder or search path can change which file is loaded.
// - A module is loaded once per process and stays loaded (the loader counts repeated loads); the
//   symbol is resolved on every call, which costs a look-up in the loaded module only.
// - On failure: nullptr and one line in `error` naming the module file and the loader's reason.
// - Safe from any thread (the dynamic loader locks itself); no state of ours.
#pragma once

#include <string>

namespace coolsel {

// The module file of `name` beside the running executable.
std::string LazyModulePath(const std::string& name);

// The address of `symbol` in module `name`, loading the module on the first call.
void* LazyModuleSymbol(const std::string& name, const char* symbol, std::string& error);

}  // namespace coolsel

// Marks the entry points a module exports; everything else in a module stays hidden.
#define COOLSEL_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
