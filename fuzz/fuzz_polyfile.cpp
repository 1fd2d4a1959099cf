// The compressor maker files "bock.dat", "bitzer.dat", "dwmcopeland.dat" (polynomials and
// envelopes), then the machine window's selection over the demo lists of that maker and the
// calculator on its compressors. Input: edits of the demo file (Patch.h); the flags pick the
// maker, the page (bits 3-4) and the level (bits 5-6).
#include "MachineCommon.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const int kMakers[3] = {kBock, kBitzer, kStream};
  static const std::string bases[3] = {
      fuzz::DemoFile("KelvoraSelect/" + PolyFileName(kBock), kPolyFileSize),
      fuzz::DemoFile("KelvoraSelect/" + PolyFileName(kBitzer), kPolyFileSize),
      fuzz::DemoFile("KelvoraSelect/" + PolyFileName(kStream), kPolyFileSize)};
  const uint8_t flags = size ? data[0] : 0;
  const int which = (flags >> 1) % 3;
  const fuzz::Patched p = fuzz::ApplyEdits(bases[which], fuzz::Bytes(data, size));
  const std::string path = fuzz::ScratchDir().Put(PolyFileName(kMakers[which]), p.bytes);

  auto poly = std::make_shared<CompressorPolyFile>();
  CompressorPolyRecord kept;
  kept.name = "kept";
  poly->SetRecord(0, 1, kept);
  std::string error;
  const ReadStatus st = ReadPolyFile(path, *poly, error);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::RequireRefusal(error, path);
    fuzz::Require(poly->Record(0, 1).name == "kept", "a refused file changed the image");
    return 0;
  }
  fuzz::Require(poly->Image() == p.bytes, "an accepted file does not save back byte for byte");

  CompressorDataSet set = fuzz::DemoCompressors();
  for (int level = 1; level <= 3; ++level) set.links[kMakers[which] - 1][level - 1].poly = poly;

  // The calculator on the first compressors of the R404A block, with a condenser balance.
  CalculatorInput calc;
  calc.maker = kMakers[which];
  calc.data = set.at(kMakers[which], 1);
  calc.condenserCapacity = 20;
  for (int k = 1; k <= 3; ++k) {
    calc.compressor = k;
    calc.compressor2 = k + 1;
    calc.count2 = 1;
    (void)RunCalculator(calc, *fuzz::DemoRefTable());
  }

  MachineSelectionInput in;
  const UnitKind kinds[4] = {UnitKind::Out, UnitKind::Agr, UnitKind::Mka, UnitKind::Lkma};
  fuzz::PageOf(kinds[(flags >> 3) & 3], in);
  in.makers = {kMakers[which]};
  in.levels = {1 + (flags >> 5) % 3};
  fuzz::RunSelection(in, fuzz::MachineFolder(), set, fuzz::DemoRefTable());
  return 0;
}
