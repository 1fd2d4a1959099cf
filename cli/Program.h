// The whole program's command tree, for main and for a command that runs other commands in the
// same process.
#pragma once

#include "cli/Cli.h"

namespace coolsel::cli {

// The program's global options and every registered command on `app`, bound to `ctx`: what main
// parses, and what a command running others builds afresh (commands keep their options' values
// between parses).
void SetUpProgram(CLI::App& app, Context& ctx);

}  // namespace coolsel::cli
