// The catalogue-condenser file "condensers/condensers.dat", then the quick selection and the
// technical table of every model it lists. Input: edits of the demo file (Patch.h).
#include "FuzzCheck.h"
#include "Patch.h"
#include "engines/Condense.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string base = fuzz::DemoFile(kCondenseCatalogue, kCondenseFileSize);
  const fuzz::Patched p = fuzz::ApplyEdits(base, fuzz::Bytes(data, size));
  const std::string path = fuzz::ScratchDir().Put("condensers.dat", p.bytes);

  CondenseCatalogue cat;
  cat.Models.resize(1);
  cat.Models[0].Name = "kept";
  std::string error;
  const ReadStatus st = ReadCondenseCatalogue(path, cat, error);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::RequireRefusal(error, path);
    fuzz::Require(cat.Models.size() == 1 && cat.Models[0].Name == "kept", "a refused file changed the catalogue");
    return 0;
  }
  std::string image;
  if (CondenseCatalogueImage(cat, image, error))
    fuzz::Require(image == p.bytes, "an accepted catalogue does not save back byte for byte");

  // The selection under two sets of conditions, every listed row's grid line and table.
  for (int pass = 0; pass < 2; ++pass) {
    CondenseInputs in;
    if (pass == 1) {
      in.Ref = CondenseRef(p.flags % 5);
      in.ByDt = true;
      in.MinPrice = false;
      in.CurrentOnly = false;
      in.NoiseLimit = true;
      in.Series.fill(true);
      in.Connection.fill(true);
      in.Duct = 350;
    }
    (void)CondenseRangeMessages(in);
    const CondenseRun run = CondenseSelect(cat.Models, in);
    fuzz::Require(run.Rows.empty() == (run.Current < 0), "a current row without rows");
    (void)CondenseGridRows(cat.Models, in, run, ',');
    const CondenseTexts texts{"50", "30", "45", "200", "0"};
    for (int row : run.Rows) fuzz::Require(row >= 0 && std::size_t(row) < cat.Models.size(), "a row outside the catalogue");
    // The tables of the proposed and the last row (every row would slow the run tenfold).
    if (!run.Rows.empty()) {
      (void)CondenseTechTable(cat.Models[std::size_t(run.Rows[std::size_t(run.Current)])], in, texts, ',');
      (void)CondenseTechTable(cat.Models[std::size_t(run.Rows.back())], in, texts, ',');
    }
  }
  return 0;
}
