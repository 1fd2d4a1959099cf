// The command-line program: shared context, command registration and output.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace coolsel::cli {

using Json = nlohmann::ordered_json;

// Options every command sees; filled by the global options before a command runs.
struct Context {
  std::string dataRoot;          // --data, else $COOLSEL_DATA, else <program folder>/data
  std::string format = "table";  // --format table|csv|json
  // Joins a path relative to the data root.
  std::string path(const std::string& relative) const;
};

// Exit codes: 0 done, 2 invalid input (options, values, names), 3 a file that cannot be read.
enum ExitCode { kExitOk = 0,
                kExitInput = 2,
                kExitFile = 3 };

// A command reports bad input or a bad file by throwing this; main prints the message on one
// line of standard error (PrintError) and exits with the code.
struct Error : std::runtime_error {
  explicit Error(const std::string& message, int exitCode = kExitInput)
      : std::runtime_error(message), code(exitCode) {}
  int code;
};
inline Error InputError(const std::string& message) { return Error(message, kExitInput); }
inline Error FileError(const std::string& message) { return Error(message, kExitFile); }

// Standard error. Every line coolsel-cli writes there starts with "coolsel-cli: ", whichever
// command writes it, so a script can tell the program's words from those of the shell around it.
// An error: the whole message on one line (several failed checks joined by "; ").
void PrintError(const std::string& message);
// A warning, the command goes on: each line of `message` after "coolsel-cli: внимание: ".
void PrintWarning(const std::string& message);
// A note of the run (a model's message, an empty result): each line after "coolsel-cli: ".
void PrintNote(const std::string& message);

// Commands register themselves from their own file, naming the top-level command(s) they add to:
//   static const bool reg = coolsel::cli::RegisterCommands(20, {"liquid"}, [](CLI::App& app, Context& ctx) { ... });
// `order` fixes their order in the help text. main builds only the commands the command line
// names (every one for the full help or an unknown word): the whole tree costs more than a start.
using CommandSetup = std::function<void(CLI::App& app, Context& ctx)>;
bool RegisterCommands(int order, std::initializer_list<const char*> commands, CommandSetup setup);

// One result as key/value pairs: a two-column table, a CSV header and line, or a JSON object.
void PrintObject(const Json& object, const Context& ctx, std::ostream& out);
// Rows with the same keys: an aligned table, CSV with a header line, or a JSON array.
void PrintRows(const Json& rows, const Context& ctx, std::ostream& out);

}  // namespace coolsel::cli
