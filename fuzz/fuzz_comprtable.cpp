// The tabulated compressor data of the machine module: the compressor property file
// "catal*.dat" and its mass table "mass*.dat", then the selection over the demo lists of
// Copeland Scroll units and the calculator. Input: edits of the two demo files laid end to end,
// the catalogue first (Patch.h); flags bit 1 picks the level (low "zf", medium ""), bits 2-3 the
// page; a cut inside the catalogue leaves the mass table whole.
#include <algorithm>

#include "MachineCommon.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string bases[2] = {
      fuzz::DemoFile("KelvoraSelect/" + ScrollFiles(MachineRef::R404A, 1)->catal, kComprpropSize) +
          fuzz::DemoFile("KelvoraSelect/" + ScrollFiles(MachineRef::R404A, 1)->mass, kTableFileSize),
      fuzz::DemoFile("KelvoraSelect/" + ScrollFiles(MachineRef::R404A, 2)->catal, kComprpropSize) +
          fuzz::DemoFile("KelvoraSelect/" + ScrollFiles(MachineRef::R404A, 2)->mass, kTableFileSize)};
  const uint8_t flags = size ? data[0] : 0;
  const int level = 1 + ((flags >> 1) & 1);
  const fuzz::Patched p = fuzz::ApplyEdits(bases[level - 1], fuzz::Bytes(data, size));
  // The catalogue is the first 15 104 bytes as long as the whole stays longer than the mass
  // table; a shorter whole is a cut catalogue before an intact table.
  std::string catal, mass;
  if (p.bytes.size() > kTableFileSize) {
    catal = p.bytes.substr(0, p.bytes.size() - kTableFileSize < kComprpropSize ? p.bytes.size() - kTableFileSize : kComprpropSize);
    mass = p.bytes.substr(catal.size());
  } else {
    catal = p.bytes.substr(0, std::min<std::size_t>(p.bytes.size(), kComprpropSize));
    mass = bases[level - 1].substr(kComprpropSize);
  }
  const fuzz::Scratch& dir = fuzz::ScratchDir();
  const std::string catalPath = dir.Put("catal.dat", catal), massPath = dir.Put("mass.dat", mass);

  auto table = std::make_shared<Table500>();
  auto cat = std::make_shared<Comprprop>();
  cat->count = 7;
  std::string error;
  ReadStatus st = ReadCatalogueFile(catalPath, *cat, error);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::RequireRefusal(error, catalPath);
    fuzz::Require(cat->count == 7, "a refused file changed the catalogue");
    return 0;
  }
  fuzz::Require(EncodeCatalogue(*cat) == catal, "an accepted catalogue does not save back byte for byte");
  st = ReadTableFile(massPath, *table, error);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::RequireRefusal(error, massPath);
    return 0;
  }

  // The blocks of the first entries and of the last counted one.
  for (int i : {0, 1, std::clamp(cat->count - 1, 0, kCatalogueEntries - 1)})
    for (int b : {2, 32, 47, 62}) {
      TableBlock block;
      LoadTableBlock(cat->position[std::size_t(i)], b, *table, block);
    }

  CompressorDataSet set = fuzz::DemoCompressors();
  CompressorLinks& links = set.links[kScroll - 1][level - 1];
  links.table = table;
  links.catal = cat;

  CalculatorInput calc;
  calc.maker = kScroll;
  calc.data = links;
  calc.condenserCapacity = 20;
  for (int k : {1, 2, std::clamp(cat->count, 1, kCatalogueEntries)}) {
    calc.compressor = k;
    (void)RunCalculator(calc, *fuzz::DemoRefTable());
  }

  MachineSelectionInput in;
  const UnitKind kinds[4] = {UnitKind::Out, UnitKind::Agr, UnitKind::Mka, UnitKind::Lkma};
  fuzz::PageOf(kinds[(flags >> 2) & 3], in);
  in.makers = {kScroll};
  in.levels = {level};
  fuzz::RunSelection(in, fuzz::MachineFolder(), set, fuzz::DemoRefTable());
  return 0;
}
