// The refrigerants of the build's demo data root, each read once for the whole test program.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "properties/RefFile.h"
#include "properties/Refrigerant.h"

namespace coolsel::testdata {

inline const TRef& Refrigerant(const std::string& name) {
  static std::map<std::string, TRef> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    TRef ref;
    std::string error;
    EXPECT_EQ(ref.ReadFromFile(RefFilePath(std::string(COOLSEL_DATA_ROOT) + "/" + kRefdataFolder, name), error),
              ReadStatus::Ok)
        << name << ": " << error;
    it = cache.emplace(name, std::move(ref)).first;
  }
  return it->second;
}

}  // namespace coolsel::testdata
