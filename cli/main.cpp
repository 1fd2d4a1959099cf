#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <unistd.h>
#include <vector>

#include "cli/Cli.h"
#include "shell/DataRoot.h"

namespace coolsel::cli {

namespace {
std::multimap<int, CommandSetup>& Registry() {
  static std::multimap<int, CommandSetup> r;
  return r;
}

// Every failure is reported on one line of standard error: several failed checks are joined.
std::string OneLine(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  // Messages that already end in ";" (the temperature checks do) keep just the one.
  for (std::size_t i; (i = s.find('\n')) != std::string::npos;)
    s.replace(i, 1, i > 0 && s[i - 1] == ';' ? " " : "; ");
  return s;
}
}  // namespace

bool RegisterCommands(int order, CommandSetup setup) {
  Registry().emplace(order, std::move(setup));
  return true;
}

std::string Context::path(const std::string& relative) const {
  return (std::filesystem::path(dataRoot) / relative).string();
}

}  // namespace coolsel::cli

int main(int argc, char** argv) {
  using namespace coolsel::cli;
  CLI::App app{"coolsel-cli: rating and selection of refrigeration equipment from the command line"};
  app.require_subcommand(0, 1);
  app.fallthrough();
  app.set_version_flag("--version", std::string("coolsel-cli ") + COOLSEL_VERSION);

  Context ctx;
  if (const char* env = std::getenv("COOLSEL_DATA"); env && *env) ctx.dataRoot = env;
  // A build's "data" beside the program, else the installed shared root.
  else if (std::string found = coolsel::DefaultDataRoot(coolsel::ProgramFolder()); !found.empty()) ctx.dataRoot = found;
  else ctx.dataRoot = (coolsel::ProgramFolder() / "data").string();
  app.add_option("--data", ctx.dataRoot, "Data root: catalogues, refrigerant tables, drawings")
      ->capture_default_str();
  app.add_option("--format", ctx.format, "Output format")
      ->check(CLI::IsMember({"table", "csv", "json"}))
      ->capture_default_str();

  for (auto& [order, setup] : Registry()) setup(app, ctx);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "coolsel-cli: " << OneLine(e.what()) << " (see --help)\n";
    return kExitInput;
  } catch (const Error& e) {
    if (e.lines) {
      std::cerr << e.what();
      return e.code;
    }
    std::cerr << "coolsel-cli: " << OneLine(e.what()) << "\n";
    return e.code;
  } catch (const std::exception& e) {
    // A fault of the program itself, not of the input: still one line, never an abort.
    std::cerr << "coolsel-cli: внутренняя ошибка: " << OneLine(e.what()) << "\n";
    return 1;
  }
  if (argc == 1) {
    std::cout << app.help();
    return 0;
  }
  return 0;
}
