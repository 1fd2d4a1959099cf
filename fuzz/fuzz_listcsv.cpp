// The list import of coolsel-cli: a CSV grid (RFC 4180 through libcsv) checked cell by cell and
// written into a coil design list as the editor's "Сохранить" does, then saved and read back.
// The list is one of the committed one-design seeds (the family by the input's length).
#include "FuzzCheck.h"
#include "Patch.h"
#include "modules/CoilListEditor.h"
#include "numerics/Csv.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const EditorFamily kFamilies[4] = {EditorFamily::DC, EditorFamily::LC, EditorFamily::CN, EditorFamily::STEv};
  static const char* kSeeds[4] = {"dclist", "lclist", "cnlist", "stevlist"};
  const int f = int(size % 4);
  const std::string_view text = fuzz::Bytes(data, size);

  CsvRows rows{{"kept"}};
  std::string error;
  if (!ParseCsv(text, rows, error)) {
    fuzz::Require(!error.empty() && error.find('\n') == std::string::npos, "refused without a one-line message:", error);
    fuzz::Require(rows.size() == 1 && rows[0] == std::vector<std::string>{"kept"}, "a refused text changed the rows");
    return 0;
  }
  if (rows.empty()) return 0;

  const auto ed = CoilListEditor::Create(kFamilies[f], '.');
  if (ed->Open(COOLSEL_FUZZ_CORPUS_DIR "/" + std::string(kSeeds[f]) + "/demo-1", error) != ReadStatus::Ok)
    fuzz::Broken("the seed list does not open:", error);
  const int designs = ed->ListSize();
  const int columns = int(ed->Columns().size());
  if (designs == 0) return 0;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size() && int(c) < columns; ++c) {
      (void)ed->CellReadable(int(c), rows[r][c]);
      ed->SetCell(int(r % std::size_t(designs)), int(c), rows[r][c]);
    }
  const std::string path = fuzz::ScratchDir().Dir() + "list";
  if (!ed->Save(path, error)) fuzz::Broken("the list does not save:", error);
  const auto back = CoilListEditor::Create(kFamilies[f], '.');
  if (back->Open(path, error) != ReadStatus::Ok) fuzz::Broken("a saved list does not read back:", error);
  fuzz::Require(back->ListSize() == designs, "the saved list has another size");
  return 0;
}
