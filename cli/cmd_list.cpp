// coolsel-cli list: the coil design editors' work on a list file from the command line, for
// catalogue keepers who keep prices in spreadsheets. `export` writes the editor's grid (its
// column captions, then one row per design, cells as the editor shows them with "." for the
// decimal point); `import` writes such a grid back as the editor's "Сохранить" does, row by row
// in list order, so a grid that comes back unchanged leaves the file byte for byte; `sort`,
// `delete`, `prices` and `drawing` are the editor's buttons. Every change is saved through a
// temporary file; a refused input leaves the list file untouched.
#include <iostream>
#include <memory>
#include <string>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "modules/CoilListEditor.h"
#include "numerics/Csv.h"

namespace coolsel::cli {
namespace {

struct ListArgs {
  std::string family, list;
  std::string format, to, from, file, coefficient;
  int row = 0;
};

// The editor on the list file; a missing or unreadable file ends the command.
std::unique_ptr<CoilListEditor> OpenEditor(const ListArgs& a) {
  EditorFamily f{};
  if (!EditorFamilyOfCode(a.family, f)) throw InputError("--family " + Quoted(a.family) + ": dc, lc, cn или stev");
  auto ed = CoilListEditor::Create(f, '.');
  std::string error;
  switch (ed->Open(a.list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(a.list) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  return ed;
}

void Save(CoilListEditor& ed, const ListArgs& a, const Context& ctx) {
  std::string error;
  if (!ed.Save(a.list, error)) throw FileError(error);
  PrintObject(Json{{"list", a.list}, {"designs", ed.ListSize()}}, ctx, std::cout);
}

std::vector<std::string> Headers(const CoilListEditor& ed) {
  std::vector<std::string> h;
  for (const EditorColumn& c : ed.Columns()) h.emplace_back(c.header);
  return h;
}

void Export(const ListArgs& a, const Context& ctx) {
  const auto ed = OpenEditor(a);
  std::string format = a.format;
  if (format.empty()) format = ctx.format == "json" ? "json" : "csv";
  std::string text;
  if (format == "json") {
    Json rows = Json::array();
    for (const auto& r : ed->Grid()) rows.push_back(r);
    text = Json{{"columns", Headers(*ed)}, {"rows", rows}}.dump(2) + "\n";
  } else {
    text = CsvLine(Headers(*ed));
    for (const auto& r : ed->Grid()) text += CsvLine(r);
  }
  if (a.to.empty()) {
    std::cout << text;
    return;
  }
  std::string error;
  if (!AtomicWriteFile(a.to, text, error)) throw FileError(error);
}

void Import(const ListArgs& a, const Context& ctx) {
  const auto ed = OpenEditor(a);
  std::string data, error;
  switch (ReadWholeFile(a.from, data, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("таблица " + Quoted(a.from) + " не найдена");
    case ReadStatus::Failed: throw FileError(error);
  }
  CsvRows rows;
  if (!ParseCsv(data, rows, error)) throw InputError("таблица " + Quoted(a.from) + ": " + error);
  const std::vector<std::string> headers = Headers(*ed);
  const std::string where = "таблица " + Quoted(a.from) + ", строка ";
  if (rows.empty() || rows.front() != headers)
    throw InputError(where + "1: ожидались заголовки столбцов редактора (" + CsvLine(headers).substr(0, CsvLine(headers).size() - 1) + ")");
  if (int(rows.size()) - 1 != ed->ListSize())
    throw InputError("таблица " + Quoted(a.from) + ": строк с конструкциями " + std::to_string(rows.size() - 1) +
                     ", а в списке " + Quoted(a.list) + " " + std::to_string(ed->ListSize()));
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].size() != headers.size())
      throw InputError(where + std::to_string(r + 1) + ": столбцов " + std::to_string(rows[r].size()) + ", а нужно " +
                       std::to_string(headers.size()));
    for (std::size_t c = 0; c < headers.size(); ++c)
      if (!ed->CellReadable(int(c), rows[r][c]))
        throw InputError(where + std::to_string(r + 1) + ", столбец " + Quoted(headers[c]) + ": " + Quoted(rows[r][c]) +
                         " — не число");
  }
  for (std::size_t r = 1; r < rows.size(); ++r)
    for (std::size_t c = 0; c < headers.size(); ++c) ed->SetCell(int(r - 1), int(c), rows[r][c]);
  Save(*ed, a, ctx);
}

void Sort(const ListArgs& a, const Context& ctx) {
  const auto ed = OpenEditor(a);
  if (!ed->Info().hasSort) throw InputError(std::string("у редактора ") + ed->Info().windowClass + " нет сортировки по имени");
  ed->SortByName();
  Save(*ed, a, ctx);
}

void Delete(const ListArgs& a, const Context& ctx) {
  const auto ed = OpenEditor(a);
  if (!ed->DeleteRow(a.row))
    throw InputError("--row " + std::to_string(a.row) + ": в списке " + Quoted(a.list) + " конструкций " +
                     std::to_string(ed->ListSize()));
  Save(*ed, a, ctx);
}

void Prices(const ListArgs& a, const Context& ctx) {
  const auto ed = OpenEditor(a);
  std::string error;
  if (!ed->MultiplyPrices(a.coefficient, error)) throw InputError("--multiply: " + error);
  Save(*ed, a, ctx);
}

void Drawing(const ListArgs& a, const Context& ctx) {
  const auto ed = OpenEditor(a);
  if (!ed->SetDrawing(a.row, a.file))
    throw InputError("--row " + std::to_string(a.row) + ": в списке " + Quoted(a.list) + " конструкций " +
                     std::to_string(ed->ListSize()));
  Save(*ed, a, ctx);
}

const bool reg = RegisterCommands(90, {"list"}, [](CLI::App& app, Context& ctx) {
  auto a = std::make_shared<ListArgs>();
  CLI::App* group = app.add_subcommand(
      "list",
      "Coil design lists as the design editors edit them: export and import of the grid, sort, delete, "
      "prices, drawings");
  group->require_subcommand(1);
  group->fallthrough();
  group->add_option("--family", a->family,
                    "List family: dc (dry coolers), lc (liquid coolers), cn (condensers), "
                    "stev (shell-and-tube evaporators)")
      ->required()
      ->check(CLI::IsMember({"dc", "lc", "cn", "stev"}));
  group->add_option("--list", a->list, "The list file (.DCList, .CNList, .STEvList)")->required();

  CLI::App* exp = group->add_subcommand(
      "export",
      "The editor's grid: a header row with its column captions, one row per design, cells as the "
      "editor shows them ('.' as decimal point)");
  exp->add_option("--format", a->format, "csv (default) or json")->check(CLI::IsMember({"csv", "json"}));
  exp->add_option("--to", a->to, "Write to this file instead of standard output");
  exp->callback([&ctx, a] { Export(*a, ctx); });

  CLI::App* imp = group->add_subcommand(
      "import",
      "Write a grid exported before (CSV) back into the list as the editor's Save does: rows in list "
      "order, only the cells that changed; a different row count, a wrong column count or text in a "
      "number column is refused and the list left as it was");
  imp->add_option("--from", a->from, "The CSV table")->required();
  imp->callback([&ctx, a] { Import(*a, ctx); });

  group->add_subcommand("sort", "Sort the designs by name (ordinal, case-sensitive) and save")
      ->callback([&ctx, a] { Sort(*a, ctx); });

  CLI::App* del = group->add_subcommand("delete", "Delete one design and save");
  del->add_option("--row", a->row, "Row of the design, 1-based")->required();
  del->callback([&ctx, a] { Delete(*a, ctx); });

  CLI::App* pr = group->add_subcommand("prices", "Multiply every price by a coefficient (whole numbers) and save");
  pr->add_option("--multiply", a->coefficient, "The coefficient")->required();
  pr->callback([&ctx, a] { Prices(*a, ctx); });

  CLI::App* dr = group->add_subcommand(
      "drawing", "Link a design to a drawing: \"Drawings/\" + the file's name, cut to 100 characters, and save");
  dr->add_option("--row", a->row, "Row of the design, 1-based")->required();
  dr->add_option("--file", a->file, "The drawing file (only its name is kept)")->required();
  dr->callback([&ctx, a] { Drawing(*a, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
