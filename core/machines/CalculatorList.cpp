#include "machines/CalculatorList.h"

namespace coolsel {

bool LevelAccepts(int polyBlock, int level, const Envelope& env) {
  const double x1 = env.x[0], x3 = env.x[2];
  switch (polyBlock) {
    case 0:
      if (level == 1) return x1 < -30 && x3 <= 0;
      if (level == 2) return x3 >= 0;
      return false;
    case 1:
      if (level == 1) return x1 < -25 && x3 <= 0;
      if (level == 2) return x3 > 0;
      return x3 > 5;
    case 2:
      if (level == 1) return false;
      if (level == 2) return x1 <= -10;
      return x3 >= 10;
    case 3:
      if (level == 1) return x1 < -20 && x3 <= 12.5;
      if (level == 2) return x1 < -10 && x3 > 12.5;
      return x3 > 10;
    default: return false;
  }
}

std::vector<CompressorEntry> CalculatorCompressors(const CompressorDataSet& data, int maker, int level, MachineRef ref) {
  std::vector<CompressorEntry> out;
  if (maker < 1 || maker > 4 || level < 1 || level > 3) return out;
  const CompressorLinks& links = data.at(maker, level);
  if (maker == kScroll) {
    if (!links.catal) return out;
    for (int i = 0; i < kCatalogueEntries; ++i)
      if (!links.catal->name[std::size_t(i)].empty()) out.push_back({links.catal->name[std::size_t(i)], i + 1});
    return out;
  }
  const int block = PolyBlock(ref);
  if (!links.poly || block < 0) return out;
  for (int k = 1; k <= kPolyRecords; ++k) {
    const CompressorPolyRecord r = links.poly->Record(block, k);
    if (!r.name.empty() && LevelAccepts(block, level, r.env)) out.push_back({r.name, k});
  }
  return out;
}

}  // namespace coolsel
