// Liquid-cooler list files: the dry-cooler list layout (a 32-bit count, then 3 386-byte records)
// with the liquid-cooler fields in the slots the dry cooler uses for its free catalogue values:
// DefrostPower in c5's, StreamLenght and DefrostPrice in c3's and c4's, SeriaDC in s1's. The
// start list is "LiqCoolers/LiqCoolers/Main.DCList"; lists saved from the window take "LCList".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engines/Drycooler.h"
#include "engines/Liqcooler.h"
#include "modules/NamedList.h"
#include "numerics/BinaryIO.h"

namespace coolsel {

inline constexpr const char* kLCListMain = "LiqCoolers/LiqCoolers/Main.DCList";
inline constexpr const char* kLCListExtension = "LCList";

using LiqCoolerList = std::vector<LiqcoolerProperty>;

// The record a liquid cooler occupies in the shared layout, and back. What both models share
// (identity, block, fans, headers, results) goes over as it is.
DrycoolerProperty LCRecordOf(const LiqcoolerProperty& lc);
LiqcoolerProperty LCFromRecord(const DrycoolerProperty& rec);

// The file image of a list.
std::string EncodeLCList(const LiqCoolerList& list);
// Parses a file image; a damaged one is refused as a whole: false, `list` untouched, `error`
// naming the file and the offset.
bool DecodeLCList(const std::string& fileName, std::string_view data, LiqCoolerList& list,
                  std::string& error);

// Missing: no file (an empty list for the caller); Failed: `error` says why, `list` untouched.
ReadStatus ReadLCListFile(const std::string& path, LiqCoolerList& list, std::string& error);
// Writes the list through a temporary file; an empty path writes nothing and succeeds.
bool WriteLCListFile(const std::string& path, const LiqCoolerList& list, std::string& error);

}  // namespace coolsel
