// The refrigerant tables of the machine module ("mass404a.dat" ...): the table's lookups, the
// calculator and the machine window's selection over the demo lists with this table. Input: edits
// of the demo R404A table (Patch.h); flags bits 1-2 pick the page.
#include "MachineCommon.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string base = fuzz::DemoFile("KelvoraSelect/" + RefTableFileName(MachineRef::R404A), kTableFileSize);
  const fuzz::Patched p = fuzz::ApplyEdits(base, fuzz::Bytes(data, size));
  const std::string path = fuzz::ScratchDir().Put("mass404a.dat", p.bytes);

  Table500 t;
  t.set(0, 0, 7);
  std::string error;
  const ReadStatus st = ReadTableFile(path, t, error);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::RequireRefusal(error, path);
    fuzz::Require(t.at(0, 0) == 7, "a refused file changed the table");
    return 0;
  }
  fuzz::Require(t.Image() == p.bytes, "an accepted table does not save back byte for byte");

  const auto table = std::make_shared<const MachineRefTable>(t);
  for (double to : {-40.0, -10.0, 5.0}) {
    const double tc = 40;
    for (int col : {1, 2, 5, 6}) (void)table->SatProperty(col, to);
    const double p0 = table->SatProperty(2, to);
    (void)table->IsobarProperty(1, 2, to + 10, p0);
    (void)table->EnthalpyAt(to + 10, p0, table->SatProperty(6, to));
    (void)table->RefrigeratingEffect(5, 10, tc, to);
    (void)table->SuperheatFactor(5, 20, tc, to, 1);
    (void)table->CycleHeatRejection(5, 10, tc, to, 10, 70);
  }

  const CompressorDataSet& set = fuzz::DemoCompressors();
  CalculatorInput calc;
  calc.data = set.at(kBitzer, 1);
  calc.maker = kBitzer;
  calc.compressor = 1;
  calc.superheat = 20;
  calc.subcool = 5;
  calc.condenserCapacity = 20;
  (void)RunCalculator(calc, *table);

  MachineSelectionInput in;
  const UnitKind kinds[4] = {UnitKind::Out, UnitKind::Agr, UnitKind::Mka, UnitKind::Lkma};
  fuzz::PageOf(kinds[(p.flags >> 1) & 3], in);
  in.makers = {kBitzer};
  in.levels = {1};
  in.superheat = 15;
  in.subcool = 3;
  fuzz::RunSelection(in, fuzz::MachineFolder(), set, table);
  return 0;
}
