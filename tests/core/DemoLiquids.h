// The liquid catalogue of the build's demo data root, read once for the whole test program.
#pragma once

#include <string>
#include <vector>

#include "properties/LiquidCatalogue.h"

namespace coolsel::testdata {

inline const std::vector<liq>& Liquids() {
  static const std::vector<liq> list = [] {
    std::vector<liq> l;
    std::string error;
    LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, l, error);
    return l;
  }();
  return list;
}

}  // namespace coolsel::testdata
