// The condenser property file of the machine module "condensators.dat", then the machine
// window's selection over the demo lists, whose units condense on these condensers. Input:
// edits of the demo file (Patch.h); flags bits 1-2 pick the page.
#include "MachineCommon.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string base = fuzz::DemoFile("KelvoraSelect/condensators.dat", kCondenserpropSize);
  const fuzz::Patched p = fuzz::ApplyEdits(base, fuzz::Bytes(data, size));
  const fuzz::Scratch& dir = fuzz::ScratchDir();
  dir.LinkDemo("m/agrdata", "KelvoraSelect/agrdata");
  const std::string path = dir.Put("m/condensators.dat", p.bytes);

  Condenserprop c;
  c.count = 7;
  std::string error;
  const ReadStatus st = ReadCondenserFile(path, c, error);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::RequireRefusal(error, path);
    fuzz::Require(c.count == 7, "a refused file changed the catalogue");
  } else {
    fuzz::Require(EncodeCondensers(c) == p.bytes, "an accepted file does not save back byte for byte");
    (void)c.Find(c.name[0]);
  }

  // The pass reads the file itself and must refuse it the same way.
  MachineSelectionInput in;
  const UnitKind kinds[4] = {UnitKind::Out, UnitKind::Agr, UnitKind::Mka, UnitKind::Lkma};
  fuzz::PageOf(kinds[(p.flags >> 1) & 3], in);
  in.makers = {kBock};
  in.levels = {2};
  fuzz::RunSelection(in, dir.Dir() + "m/", fuzz::DemoCompressors(), fuzz::DemoRefTable());
  return 0;
}
