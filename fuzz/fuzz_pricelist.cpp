// The unit price lists "KelvoraSelect/Pricedata/mashine<N>.dat", then the unit list editor's
// "fill prices" from them. Input: edits of a demo price list (Patch.h); flags bits 1-2 pick the
// list choice whose price list it is.
#include "FuzzCheck.h"
#include "Patch.h"
#include "machines/PriceList.h"
#include "machines/UnitListEditor.h"

using namespace coolsel;

namespace {
const UnitListChoice kChoices[4] = {{UnitKind::Out, 1, kBock, MachineRef::R404A},
                                    {UnitKind::Agr, 2, kScroll, MachineRef::R404A},
                                    {UnitKind::Mka, 1, kBitzer, MachineRef::R404A},
                                    {UnitKind::Lkma, 3, kBock, MachineRef::R404A}};
int NumberOf(const UnitListChoice& c) { return PriceListNumber(c.kind, c.level, c.maker, c.ref).value_or(1); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::array<std::string, 4> bases = [] {
    std::array<std::string, 4> b;
    for (int k = 0; k < 4; ++k)
      b[std::size_t(k)] = fuzz::DemoFile("KelvoraSelect/" + PriceListName(NumberOf(kChoices[k])), kPriceFileSize);
    return b;
  }();
  const uint8_t flags = size ? data[0] : 0;
  const UnitListChoice& choice = kChoices[(flags >> 1) & 3];
  const fuzz::Patched p = fuzz::ApplyEdits(bases[(flags >> 1) & 3], fuzz::Bytes(data, size));
  const fuzz::Scratch& dir = fuzz::ScratchDir();
  const std::string path = dir.Put("p/" + PriceListName(NumberOf(choice)), p.bytes);

  PriceListFile list;
  PriceRecord kept;
  kept.name = "kept";
  list.SetRecord(0, kept);
  std::string error;
  const ReadStatus st = ReadPriceListFile(path, list, error);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::RequireRefusal(error, path);
    fuzz::Require(list.Record(0).name == "kept", "a refused file changed the list");
  } else {
    fuzz::Require(list.Image() == p.bytes, "an accepted list does not save back byte for byte");
    const int n = list.Count();
    fuzz::Require(n >= 0 && n <= kPriceRecords, "a count outside the file");
    for (int k = 0; k <= n && k < kPriceRecords; ++k) (void)list.Record(k);
  }

  UnitListEditor ed;
  ed.choice = choice;
  const ReadStatus est = ed.FillPrices(dir.Dir() + "p/", error);
  fuzz::Require(est == st, "the editor and the reader disagree");
  if (est == ReadStatus::Failed) fuzz::RequireRefusal(error, path);
  if (est == ReadStatus::Ok) {
    fuzz::Require(ed.RowCount() >= 2 && ed.RowCount() <= kPriceRecords + 1, "a grid of no rows or too many");
    (void)ed.Image();
  }
  return 0;
}
