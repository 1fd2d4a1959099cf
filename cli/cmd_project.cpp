// coolsel-cli project: a customer's schedule selected in one run, kept as a project file.
// Each position runs its family's own `select` command in this process, with the schedule's
// cells as that command's options, so a position's list and proposed row are exactly those of
// the same `select` run alone.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/Cli.h"
#include "cli/Program.h"
#include "modules/Project.h"
#include "modules/ProjectResult.h"
#include "numerics/Csv.h"
#include "properties/Xlsx.h"

namespace coolsel::cli {
namespace {

const char* const kPrefix = "coolsel-cli: ";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The column letters of a spreadsheet: A … Z, AA …
std::string ColumnLetters(int col) {
  std::string s;
  for (int c = col; c > 0; c = (c - 1) / 26) s.insert(s.begin(), char('A' + (c - 1) % 26));
  return s;
}

// Where a cell is, for a message: "строка 3, столбец C (tair)".
std::string CellName(int row, int col, const std::string& heading) {
  return "строка " + std::to_string(row) + ", столбец " + ColumnLetters(col) + " (" + heading + ")";
}

// A position of the schedule with where its cells were.
struct ScheduleRow {
  int row = 0;  // in the file, the heading row is 1
  ProjectPosition position;
  std::vector<int> optionColumns;  // column of each option of the position, from 1
};

struct Schedule {
  std::vector<std::string> headings;
  std::vector<ScheduleRow> rows;
};

std::string Trimmed(std::string s) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), [&](char c) { return !blank(c); }));
  return s;
}

// The cells of the schedule file, rows of texts; the first is the headings.
CsvRows ReadScheduleCells(const std::string& path) {
  CsvRows cells;
  std::string error;
  if (ResultFormatOf(path) == ResultFormat::Xlsx) {
    std::vector<XlsxSheet> sheets;
    if (!ReadXlsxFile(path, sheets, error, 1)) throw FileError(error);
    if (sheets.empty()) throw FileError(path + ": в книге нет листов");
    const CellGrid& g = sheets[0].cells;
    for (int r = 1; r <= g.MaxRow(); ++r) {
      std::vector<std::string> line;
      for (int c = 1; c <= g.MaxCol(); ++c) line.emplace_back(g.Text(r, c));
      cells.push_back(std::move(line));
    }
    return cells;
  }
  std::string text;
  switch (ReadWholeFile(path, text, error, std::size_t(16) << 20)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("файл " + Quoted(path) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  if (!ParseCsv(text, cells, error)) throw FileError(path + ": " + error);
  return cells;
}

// The `select` command of a family, on a program set up afresh (commands keep their options'
// values between parses, so every run gets its own).
CLI::App* FamilySelect(CLI::App& app, const std::string& family) {
  try {
    return app.get_subcommand(family)->get_subcommand("select");
  } catch (const CLI::OptionNotFound&) {
    return nullptr;
  }
}

// The option a schedule column names for `select`, or null: the long name without the dashes.
const CLI::Option* ScheduleOption(CLI::App& select, const std::string& name) {
  if (name.empty() || name == "help" || name.front() == '-') return nullptr;
  return select.get_option_no_throw("--" + name);
}

// A position's cells checked against its family's select: the family, the quantity, and every
// filled column an option of it. An empty cell leaves the option to its default.
void CheckPosition(CLI::App& probe, const Schedule& s, const std::vector<std::string>& line, ScheduleRow& r) {
  const auto column = [&](const std::string& name) {
    const auto it = std::find(s.headings.begin(), s.headings.end(), name);
    return it == s.headings.end() ? -1 : int(it - s.headings.begin());
  };
  const auto cell = [&](int c) { return c >= 0 && std::size_t(c) < line.size() ? Trimmed(line[std::size_t(c)]) : ""; };
  const int fam = column("family");
  ProjectPosition& p = r.position;
  p.family = cell(fam);
  if (!IsProjectFamily(p.family)) {
    std::string known;
    for (const std::string& f : ProjectFamilies()) known += (known.empty() ? "" : ", ") + f;
    throw InputError(CellName(r.row, fam + 1, "family") + ": " + Quoted(p.family) + " — нет такого семейства (" + known + ")");
  }
  p.tag = cell(column("tag"));
  if (const int q = column("quantity"); q >= 0 && !cell(q).empty()) {
    const std::string t = cell(q);
    std::size_t used = 0;
    int n = 0;
    try {
      n = std::stoi(t, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != t.size() || n < 1)
      throw InputError(CellName(r.row, q + 1, "quantity") + ": " + Quoted(t) + " — нужно целое число от 1");
    p.quantity = n;
  }
  CLI::App* select = FamilySelect(probe, p.family);
  for (std::size_t c = 0; c < s.headings.size(); ++c) {
    const std::string& h = s.headings[c];
    if (h == "family" || h == "tag" || h == "quantity") continue;
    const std::string v = cell(int(c));
    if (v.empty()) continue;
    if (!ScheduleOption(*select, h))
      throw InputError(CellName(r.row, int(c) + 1, h) + ": у команды " + p.family + " select нет параметра --" + h);
    p.options.emplace_back(h, v);
    r.optionColumns.push_back(int(c) + 1);
  }
}

Schedule ReadSchedule(const std::string& path) {
  const CsvRows cells = ReadScheduleCells(path);
  Schedule s;
  if (cells.empty()) throw InputError(path + ": расписание пусто");
  for (const std::string& h : cells[0]) s.headings.push_back(Trimmed(h));
  while (!s.headings.empty() && s.headings.back().empty()) s.headings.pop_back();
  for (std::size_t c = 0; c < s.headings.size(); ++c) {
    if (s.headings[c].empty())
      throw InputError(CellName(1, int(c) + 1, "") + ": столбец без имени");
    if (std::find(s.headings.begin(), s.headings.begin() + long(c), s.headings[c]) != s.headings.begin() + long(c))
      throw InputError(CellName(1, int(c) + 1, s.headings[c]) + ": столбец повторяется");
  }
  if (std::find(s.headings.begin(), s.headings.end(), "family") == s.headings.end())
    throw InputError(path + ": нет столбца family");

  CLI::App probe;
  Context probeCtx;
  SetUpProgram(probe, probeCtx);
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const auto& line = cells[i];
    if (std::all_of(line.begin(), line.end(), [](const std::string& v) { return Trimmed(v).empty(); })) continue;
    for (std::size_t c = s.headings.size(); c < line.size(); ++c)
      if (!Trimmed(line[c]).empty())
        throw InputError(CellName(int(i) + 1, int(c) + 1, "") + ": значение в столбце без имени");
    ScheduleRow r;
    r.row = int(i) + 1;
    CheckPosition(probe, s, line, r);
    s.rows.push_back(std::move(r));
  }
  return s;
}

// Standard output and error of the commands run in this process, kept instead of printed while
// it lives.
class Captured {
 public:
  Captured() : out_(std::cout.rdbuf(outText.rdbuf())), err_(std::cerr.rdbuf(errText.rdbuf())) {}
  ~Captured() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;
  std::ostringstream outText, errText;

 private:
  std::streambuf* out_;
  std::streambuf* err_;
};

// The lines the command wrote on standard error, without the program's prefix.
std::vector<std::string> NoteLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(kPrefix, 0) == 0) l.erase(0, std::string(kPrefix).size());
    if (!l.empty()) lines.push_back(l);
  }
  return lines;
}

// The option of the position a message of the command is about ("--tair: …"), as its cell.
int OptionColumnIn(const std::string& message, const ProjectPosition& p, const std::vector<int>& columns) {
  int best = -1;
  std::size_t at = std::string::npos, len = 0;
  for (std::size_t i = 0; i < p.options.size(); ++i) {
    const std::string name = "--" + p.options[i].first;
    for (std::size_t k = message.find(name); k != std::string::npos; k = message.find(name, k + 1)) {
      const std::size_t end = k + name.size();
      const bool whole = end == message.size() || !(std::isalnum((unsigned char)message[end]) || message[end] == '-');
      if (whole && (k < at || (k == at && name.size() > len))) best = int(i), at = k, len = name.size();
    }
  }
  return best < 0 || columns.empty() ? -1 : best;
}

// One row of the select command's JSON list.
ProjectDesign DesignOf(const Json& row) {
  ProjectDesign d;
  if (row.contains("Name") && row["Name"].is_string()) d.name = row["Name"].get<std::string>();
  if (row.contains("row") && row["row"].is_number_integer()) d.row = row["row"].get<int>();
  if (row.contains("Price") && row["Price"].is_number()) d.price = row["Price"].get<double>();
  for (const auto& [k, v] : row.items())
    if (v.is_number() && k != "row" && k != "Price") d.figures.emplace_back(k, v.get<double>());
  return d;
}

// Runs the position's family `select` in this process with the position's options; a cell the
// option refuses is an InputError naming the cell (`where`: its row and the columns of the
// options), failed checks are the position's result.
PositionSelection SelectInProcess(const ProjectPosition& p, const Context& ctx, int row, const std::vector<int>& columns,
                                  const std::vector<std::string>& headings) {
  std::vector<std::string> args{"coolsel-cli", "--data", ctx.dataRoot, "--format", "json", p.family, "select"};
  for (const auto& [k, v] : p.options) args.push_back("--" + k + "=" + v);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());

  const auto badCell = [&](const std::string& message) {
    const int i = OptionColumnIn(message, p, columns);
    std::string where = row > 0 ? "строка " + std::to_string(row) : "позиция " + Quoted(p.tag);
    if (i >= 0 && std::size_t(i) < columns.size())
      where = CellName(row, columns[std::size_t(i)], headings[std::size_t(columns[std::size_t(i)] - 1)]);
    else if (i >= 0)
      where += ", --" + p.options[std::size_t(i)].first;
    return InputError(where + ": " + message);
  };

  PositionSelection s;
  CLI::App app;
  Context inner;
  inner.dataRoot = ctx.dataRoot;
  SetUpProgram(app, inner);
  std::string out, err;
  try {
    Captured c;
    try {
      app.parse(int(argv.size()), argv.data());
    } catch (...) {
      out = c.outText.str();
      err = c.errText.str();
      throw;
    }
    out = c.outText.str();
    err = c.errText.str();
  } catch (const CLI::ParseError& e) {
    std::string m = e.what();
    while (!m.empty() && m.back() == '\n') m.pop_back();
    throw badCell(m);
  } catch (const Error& e) {
    const std::string m = e.what();
    // A message about one of the options is a value it refuses; anything else is the window's
    // checks saying no to these conditions.
    if (e.code == kExitInput && m.rfind("--", 0) == 0 && OptionColumnIn(m, p, columns) >= 0) throw badCell(m);
    s.messages = NoteLines(err);
    s.messages.push_back(m);
    return s;
  }
  s.ran = true;
  s.messages = NoteLines(err);
  const Json j = Json::parse(out, nullptr, false);
  const Json* rows = &j;
  if (j.is_object() && j.contains("rows")) rows = &j["rows"];
  if (!rows->is_array()) throw std::runtime_error(p.family + " select: список не прочитан");
  for (const Json& r : *rows) {
    if (r.contains("default") && r["default"].is_boolean() && r["default"].get<bool>()) s.proposed = int(s.rows.size());
    s.rows.push_back(DesignOf(r));
  }
  return s;
}

// A bar on standard error, only when it is a terminal.
class ProgressBar {
 public:
  ProgressBar() : on_(isatty(STDERR_FILENO) != 0) {}
  void set(int done, int total) {
    if (!on_ || total <= 0) return;
    constexpr int kWidth = 30;
    const int filled = done * kWidth / total;
    std::fprintf(stderr, "\r%s[%s%s] %d/%d", kPrefix, std::string(std::size_t(filled), '#').c_str(),
                 std::string(std::size_t(kWidth - filled), ' ').c_str(), done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
  }

 private:
  bool on_;
};

// The positions as the command prints them.
Json PositionRows(const Project& project) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < project.positions.size(); ++i) {
    const ProjectPosition& p = project.positions[i];
    Json r{{"position", i + 1}, {"tag", p.tag}, {"family", p.family}, {"quantity", p.quantity}, {"status", p.status}};
    r["Name"] = p.hasDesign ? Json(p.design.name) : Json(nullptr);
    r["row"] = p.hasDesign ? Json(p.design.row) : Json(nullptr);
    r["Price"] = p.hasDesign ? Json(p.design.price) : Json(nullptr);
    rows.push_back(std::move(r));
  }
  return rows;
}

void NoteFailed(const Project& project, const Context& ctx) {
  for (const ProjectPosition& p : project.positions)
    if (p.status == kPositionFailed) {
      std::string m;
      for (const std::string& l : p.messages) m += (m.empty() ? "" : "; ") + l;
      PrintNote("позиция " + Quoted(p.tag) + " (" + p.family + "): не подобрана: " + m, ctx.tr);
    }
}

Project LoadProjectFile(const std::string& path, bool missingIsEmpty) {
  Project project;
  std::string error;
  switch (LoadProject(path, project, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing:
      if (missingIsEmpty) break;
      throw FileError("проект " + Quoted(path) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  return project;
}

void SaveProjectFile(const std::string& path, const Project& project) {
  std::string error;
  if (!SaveProject(path, project, error)) throw FileError(error);
}

struct RunArgs {
  std::string from, to, quote, save, customer;
};

void Run(const RunArgs& a, const Context& ctx) {
  if (ResultFormatOf(a.to) == ResultFormat::Unknown)
    throw InputError("--to: " + Quoted(a.to) + " — нужен файл .csv, .json или .xlsx");
  if (!a.quote.empty()) throw InputError("--quote: коммерческое предложение пока не составляется");
  Schedule s = ReadSchedule(a.from);
  Project project;
  project.customer = a.customer;
  for (const ScheduleRow& r : s.rows) project.positions.push_back(r.position);
  ProgressBar bar;
  // One position after another: the commands' output is taken from the process's streams, and
  // each selection already rates its list on worker threads.
  RunProject(
      project,
      [&](const ProjectPosition& p) {
        const auto i = std::size_t(&p - project.positions.data());
        return SelectInProcess(p, ctx, s.rows[i].row, s.rows[i].optionColumns, s.headings);
      },
      1, [&](int done, int total) { bar.set(done, total); });
  std::string error;
  if (!WriteProjectResult(a.to, project, error)) throw FileError(error);
  if (!a.save.empty()) SaveProjectFile(a.save, project);
  NoteFailed(project, ctx);
  PrintRows(PositionRows(project), ctx, std::cout);
}

struct AddArgs {
  std::string project, family, tag;
  int quantity = 1;
};

// `project add`: the options after the family are its select's, as on its own command line.
void Add(const AddArgs& a, const std::vector<std::string>& extras, const Context& ctx) {
  if (!IsProjectFamily(a.family)) throw InputError("неизвестное семейство " + Quoted(a.family));
  Project project = LoadProjectFile(a.project, true);
  ProjectPosition p;
  p.family = a.family;
  p.tag = a.tag;
  p.quantity = a.quantity;
  CLI::App probe;
  Context probeCtx;
  SetUpProgram(probe, probeCtx);
  CLI::App* select = FamilySelect(probe, a.family);
  for (std::size_t i = 0; i < extras.size(); ++i) {
    const std::string& t = extras[i];
    if (t.rfind("--", 0) != 0) throw InputError(Quoted(t) + ": ожидался параметр команды " + a.family + " select");
    std::string name = t.substr(2), value;
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else {
      const CLI::Option* o = ScheduleOption(*select, name);
      if (o && o->get_type_size() == 0) value = "true";  // a flag
      else if (i + 1 < extras.size())
        value = extras[++i];
    }
    if (!ScheduleOption(*select, name)) throw InputError("у команды " + a.family + " select нет параметра --" + name);
    p.options.emplace_back(name, value);
  }
  ApplySelection(p, SelectInProcess(p, ctx, 0, {}, {}));
  project.positions.push_back(p);
  SaveProjectFile(a.project, project);
  NoteFailed(Project{"", {p}}, ctx);
  PrintRows(PositionRows(project), ctx, std::cout);
}

struct RemoveArgs {
  std::string project, tag;
  int position = 0;
};

void Remove(const RemoveArgs& a, const Context& ctx) {
  if ((a.position > 0) == !a.tag.empty()) throw InputError("нужен ровно один из --position или --tag");
  Project project = LoadProjectFile(a.project, false);
  auto& ps = project.positions;
  if (a.position > 0) {
    if (std::size_t(a.position) > ps.size())
      throw InputError("--position " + std::to_string(a.position) + ": в проекте " + std::to_string(ps.size()) + " позиций");
    ps.erase(ps.begin() + (a.position - 1));
  } else {
    const auto it = std::find_if(ps.begin(), ps.end(), [&](const ProjectPosition& p) { return p.tag == a.tag; });
    if (it == ps.end()) throw InputError("--tag: позиции " + Quoted(a.tag) + " в проекте нет");
    ps.erase(it);
  }
  SaveProjectFile(a.project, project);
  PrintRows(PositionRows(project), ctx, std::cout);
}

const bool reg = RegisterCommands(95, {"project"}, [](CLI::App& app, Context& ctx) {
  CLI::App* pr = app.add_subcommand(
      "project", "Projects: a customer's schedule selected in one run, kept as a project file");
  pr->require_subcommand(1);

  auto r = std::make_shared<RunArgs>();
  CLI::App* run = pr->add_subcommand(
      "run",
      "Select every position of a schedule (CSV or .xlsx, one row a position: family, tag, "
      "quantity and the options of the family's select by their long names without the dashes; "
      "an empty cell takes the default). Each position's list and proposed row are those of its "
      "select run alone; a position whose checks fail is reported with its messages and the rest "
      "go on. The result (.csv, .json or .xlsx) lists tag, family, quantity, status, Name, row, "
      "Price and messages");
  run->add_option("--from", r->from, "Schedule file, .csv or .xlsx")->required();
  run->add_option("--to", r->to, "Result file, .csv, .json or .xlsx")->required();
  run->add_option("--save", r->save, "Also keep the positions as a project file");
  run->add_option("--customer", r->customer, "Customer's name kept in the project");
  run->add_option("--quote", r->quote, "Quotation PDF (not yet made)");
  run->callback([r, &ctx] { Run(*r, ctx); });

  CLI::App* list = pr->add_subcommand("list", "The positions of a project file");
  auto file = std::make_shared<std::string>();
  list->add_option("project", *file, "Project file")->required();
  list->callback([file, &ctx] { PrintRows(PositionRows(LoadProjectFile(*file, false)), ctx, std::cout); });

  auto a = std::make_shared<AddArgs>();
  CLI::App* add = pr->add_subcommand(
      "add",
      "Add a position to a project file (made when missing) and select it: the options after the "
      "family are those of the family's select command");
  add->add_option("project", a->project, "Project file")->required();
  add->add_option("family", a->family, "drycooler, liqcooler, condenser, evaporator, catcondenser, aircooler, unit")
      ->required();
  add->add_option("--tag", a->tag, "Tag of the position");
  add->add_option("--quantity", a->quantity, "Quantity")->check(CLI::PositiveNumber)->capture_default_str();
  add->allow_extras();
  add->fallthrough(false);  // the family's options stay with the position
  add->callback([a, add, &ctx] { Add(*a, add->remaining(), ctx); });

  auto d = std::make_shared<RemoveArgs>();
  CLI::App* remove = pr->add_subcommand("remove", "Remove a position from a project file");
  remove->add_option("project", d->project, "Project file")->required();
  remove->add_option("--position", d->position, "Position number, from 1")->check(CLI::PositiveNumber);
  remove->add_option("--tag", d->tag, "Tag of the position");
  remove->callback([d, &ctx] { Remove(*d, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
