// Runs the real coolsel-cli (on the demo data root unless told otherwise) and collects its exit
// code, standard output and standard error.
#pragma once

#include <string>

struct CliRun {
  int code = -1;
  std::string out, err;
};

// `args` is pasted into a shell command line as it is: quote paths with spaces.
// The locale variables LC_ALL, LC_MESSAGES and LANG are unset, so the program speaks Russian
// unless told otherwise.
CliRun Cli(const std::string& args, const std::string& dataRoot = COOLSEL_DATA_ROOT);
// The same with `env` ("LANG=en_US.UTF-8 ...") set for the program.
CliRun CliEnv(const std::string& env, const std::string& args, const std::string& dataRoot = COOLSEL_DATA_ROOT);
