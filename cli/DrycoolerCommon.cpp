#include "cli/DrycoolerCommon.h"

namespace coolsel::cli {

DrycoolerProperty DrycoolerFromFile(const std::string& path, const Context& ctx) {
  const DesignFile f = DesignFile::Load(path);
  DrycoolerProperty d;
  ReadCoilDesign(f, ctx, d);
  if (f.has("TypeDC")) d.TypeDC = f.text("TypeDC");
  return d;
}

}  // namespace coolsel::cli
