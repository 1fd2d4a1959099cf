// The unit lists "KelvoraSelect/agrdata/<kind><maker><level><refrigerant>.dat", then the machine
// window's selection on the list and the unit list editor's load and save. Input: edits of a
// demo list (Patch.h); flags bits 1-3 pick the list.
#include "MachineCommon.h"
#include "machines/UnitListEditor.h"

using namespace coolsel;

namespace {
struct Pick {
  UnitKind kind;
  int maker, level;
};
constexpr Pick kPicks[8] = {{UnitKind::Out, kBock, 2}, {UnitKind::Out, kScroll, 1}, {UnitKind::Out, kBitzer, 1}, {UnitKind::Agr, kBock, 1}, {UnitKind::Mka, kScroll, 2}, {UnitKind::Mka, kBitzer, 1}, {UnitKind::Lkma, kBock, 2}, {UnitKind::Lkpc, kScroll, 1}};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::array<std::string, 8> bases = [] {
    std::array<std::string, 8> b;
    for (int k = 0; k < 8; ++k)
      b[std::size_t(k)] = fuzz::DemoFile("KelvoraSelect/" + UnitListName(kPicks[k].kind, kPicks[k].maker, kPicks[k].level,
                                                                         MachineRef::R404A),
                                         kUnitListFileSize);
    return b;
  }();
  const uint8_t flags = size ? data[0] : 0;
  const Pick pick = kPicks[(flags >> 1) & 7];
  const fuzz::Patched p = fuzz::ApplyEdits(bases[(flags >> 1) & 7], fuzz::Bytes(data, size));
  const fuzz::Scratch& dir = fuzz::ScratchDir();
  dir.LinkDemo("u/condensators.dat", "KelvoraSelect/condensators.dat");
  const std::string name = UnitListName(pick.kind, pick.maker, pick.level, MachineRef::R404A);
  const std::string path = dir.Put("u/" + name, p.bytes);

  UnitListFile list;
  list.SetCell(0, 1, "kept");
  std::string error;
  const ReadStatus st = ReadUnitListFile(path, list, error);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::RequireRefusal(error, path);
    fuzz::Require(list.Cell(0, 1) == "kept", "a refused file changed the list");
  } else {
    fuzz::Require(list.Image() == p.bytes, "an accepted list does not save back byte for byte");
  }

  UnitListEditor ed;
  ed.choice = {pick.kind, pick.level, pick.maker, MachineRef::R404A};
  fuzz::Require(ed.FileName() == name, "the editor names another list");
  const ReadStatus est = ed.Load(dir.Dir() + "u/", error);
  fuzz::Require(est == st, "the editor and the reader disagree");
  if (est == ReadStatus::Failed) fuzz::RequireRefusal(error, path);
  if (est == ReadStatus::Ok) {
    fuzz::Require(ed.RowCount() >= 2 && ed.UnitCount() <= kMaxListUnits, "a grid of no rows or too many");
    (void)ed.Image();
    ed.currentRow = ed.UnitCount();
    ed.DeleteCurrentRow();
    (void)ed.Image();
  }

  MachineSelectionInput in;
  fuzz::PageOf(pick.kind, in);
  in.makers = {pick.maker};
  in.levels = {pick.level};
  in.useEvaporating = (flags & 16) != 0;
  fuzz::RunSelection(in, dir.Dir() + "u/", fuzz::DemoCompressors(), fuzz::DemoRefTable());
  return 0;
}
