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

}  // namespace

bool RegisterCommands(int order, CommandSetup setup) {
  Registry().emplace(order, std::move(setup));
  return true;
}

std::string Context::path(const std::string& relative) const {
  return (std::filesystem::path(dataRoot) / relative).string();
}

Catalog LoadCatalog(const std::string& code) {
  const Language language = code.empty() ? LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                              std::getenv("LANG"))
                                         : *LanguageFromCode(code);
  std::string error;
  std::optional<Catalog> c = Catalog::Load(language, CatalogFile(language), error);
  if (!c) throw FileError(error);
  return std::move(*c);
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
  else if (std::string found = coolsel::DefaultDataRoot(coolsel::ProgramFolder()); !found.empty())
    ctx.dataRoot = found;
  else
    ctx.dataRoot = (coolsel::ProgramFolder() / "data").string();
  app.add_option("--data", ctx.dataRoot, "Data root: catalogues, refrigerant tables, drawings")
      ->capture_default_str();
  app.add_option("--format", ctx.format, "Output format")
      ->check(CLI::IsMember({"table", "csv", "json"}))
      ->capture_default_str();
  app.add_option("--lang", ctx.lang,
                 "Language of messages, tables and sheets: ru or en [the locale: LC_ALL, LC_MESSAGES, LANG]")
      ->check(CLI::IsMember({"ru", "en"}));
  // Before any command runs: the catalogue of the chosen language (none for Russian).
  app.parse_complete_callback([&ctx] { ctx.tr = LoadCatalog(ctx.lang); });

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
    std::string m = e.what();
    while (!m.empty() && m.back() == '\n') m.pop_back();
    PrintError(m + " (see --help)", ctx.tr);
    return kExitInput;
  } catch (const Error& e) {
    PrintError(e.what(), ctx.tr);
    return e.code;
  } catch (const std::exception& e) {
    // A fault of the program itself, not of the input: still one line, never an abort.
    PrintError(ctx.tr.Text("внутренняя ошибка: ") + e.what(), ctx.tr);
    return 1;
  }
  if (argc == 1) {
    std::cout << app.help();
    return 0;
  }
  return 0;
}
