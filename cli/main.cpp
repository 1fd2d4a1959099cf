#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <map>
#include <set>
#include <sys/mman.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/Cli.h"
#include "cli/Program.h"
#include "shell/DataRoot.h"

namespace coolsel::cli {

namespace {
struct Registration {
  std::vector<std::string> commands;  // the top-level commands it adds to
  CommandSetup setup;
};

std::multimap<int, Registration>& Registry() {
  static std::multimap<int, Registration> r;
  return r;
}

// The registrations this command line needs, in help order. Building every command's parser tree
// costs several times a small program's start, so only the named commands are built: none without
// a command word (--version, the global options alone), all for the full help (no arguments,
// --help or -h before any command) and for an unknown first word, whose message then stays the
// parser's own. A registration that adds to several commands needs them all present, so their
// own registrations run too.
std::vector<const Registration*> NeededRegistrations(int argc, char** argv) {
  std::set<std::string> known;
  for (const auto& [order, r] : Registry()) known.insert(r.commands.begin(), r.commands.end());
  const std::set<std::string> valued = {"--data", "--format", "--lang"};  // global options taking a value
  std::string first;
  bool help = argc <= 1;
  for (int i = 1; i < argc; ++i) {
    const std::string w = argv[i];
    if (w == "--help" || w == "-h") help = true;
    if (valued.count(w)) {
      ++i;
      continue;
    }
    if (w.empty() || w[0] == '-') continue;
    first = w;
    break;
  }
  const bool all = first.empty() ? help : !known.count(first);
  std::set<std::string> wanted;
  if (!first.empty() && !all)
    for (int i = 1; i < argc; ++i)
      if (known.count(argv[i])) wanted.insert(argv[i]);
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [order, r] : Registry())
      if (std::any_of(r.commands.begin(), r.commands.end(), [&](const std::string& c) { return wanted.count(c); }))
        for (const std::string& c : r.commands) grew |= wanted.insert(c).second;
  }
  std::vector<const Registration*> needed;
  for (const auto& [order, r] : Registry())
    if (all || std::any_of(r.commands.begin(), r.commands.end(), [&](const std::string& c) { return wanted.count(c); }))
      needed.push_back(&r);
  return needed;
}

// A large selection spends much of its serial time in page faults on fresh memory (the list read,
// copied for the run, its texts): the main heap is grown once with transparent huge pages advised,
// so that it is touched in 2 MB pages, and freed memory stays in it for reuse. Only the layout of
// memory changes, never a value.
void ReserveHugePageHeap() {
#if defined(__linux__) && defined(M_MMAP_THRESHOLD) && defined(MADV_HUGEPAGE)
  constexpr int kHeapBlock = 32 << 20;        // the largest block malloc keeps in the heap
  constexpr int kHeapReserve = 256 << 20;     // untouched, it costs address space only
  constexpr std::uintptr_t kHuge = 2u << 20;  // a huge page
  if (!mallopt(M_MMAP_THRESHOLD, kHeapBlock) || !mallopt(M_TOP_PAD, kHeapReserve) ||
      !mallopt(M_TRIM_THRESHOLD, 2 * kHeapReserve))
    return;
  void* block = std::malloc(kHeapBlock - 4096);
  if (!block) return;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(block);
#endif
}

}  // namespace

bool RegisterCommands(int order, std::initializer_list<const char*> commands, CommandSetup setup) {
  Registry().emplace(order, Registration{std::vector<std::string>(commands.begin(), commands.end()), std::move(setup)});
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

namespace {
void SetUpGlobalOptions(CLI::App& app, Context& ctx) {
  app.require_subcommand(0, 1);
  app.fallthrough();
  app.set_version_flag("--version", std::string("coolsel-cli ") + COOLSEL_VERSION);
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
}
}  // namespace

void SetUpProgram(CLI::App& app, Context& ctx) {
  SetUpGlobalOptions(app, ctx);
  for (auto& [order, r] : Registry()) r.setup(app, ctx);
}

}  // namespace coolsel::cli

int main(int argc, char** argv) {
  using namespace coolsel::cli;
  ReserveHugePageHeap();
  CLI::App app{"coolsel-cli: rating and selection of refrigeration equipment from the command line"};

  Context ctx;
  if (const char* env = std::getenv("COOLSEL_DATA"); env && *env) ctx.dataRoot = env;
  // A build's "data" beside the program, else the installed shared root.
  else if (std::string found = coolsel::DefaultDataRoot(coolsel::ProgramFolder()); !found.empty())
    ctx.dataRoot = found;
  else
    ctx.dataRoot = (coolsel::ProgramFolder() / "data").string();
  SetUpGlobalOptions(app, ctx);
  for (const Registration* r : NeededRegistrations(argc, argv)) r->setup(app, ctx);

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
