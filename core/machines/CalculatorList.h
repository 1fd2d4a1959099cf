// The compressors the single-compressor calculator offers for a maker and a temperature level:
// the records of the maker's polynomial file whose envelope suits the level, or the entries of
// the level's tabulated catalogue. Each entry keeps the 1-based record (or catalogue entry) it
// came from, which is what the calculator and a composed unit row refer to.
#pragma once

#include <string>
#include <vector>

#include "machines/Agregat.h"

namespace coolsel {

struct CompressorEntry {
  std::string name;
  int record = 0;
};

// The level test on the envelope's vertex abscissae x1 and x3 for a polynomial block (0 R404A/R507,
// 1 R22, 2 R407C, 3 R134a); false for a level the block has no compressors of.
bool LevelAccepts(int polyBlock, int level, const Envelope& env);

// The list in file order; empty when the maker has nothing at that level and refrigerant (the
// window then shows a single "Нет компрессоров").
std::vector<CompressorEntry> CalculatorCompressors(const CompressorDataSet& data, int maker, int level, MachineRef ref);

}  // namespace coolsel
