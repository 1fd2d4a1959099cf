// Condenser list files (extension "CNList"): the dry-cooler list layout (a 32-bit count, then
// 3 386-byte records) with the condenser fields in the dry cooler's slots: the inlet header and
// connection in the header slots, the outlet header and connection in c1's and c2's, TypeCN in
// TypeDC's, OutletNumber in i1's and the inner-finning text in s1's. The start list is
// "CNdensers/Condensers/Main.CNList".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engines/Condenser.h"
#include "engines/Drycooler.h"
#include "modules/NamedList.h"
#include "numerics/BinaryIO.h"

namespace coolsel {

inline constexpr const char* kCNListMain = "CNdensers/Condensers/Main.CNList";
inline constexpr const char* kCNListExtension = "CNList";
inline constexpr const char* kCNDrawingNone = "CNdensers/Drawings/None.pdf";

using CondenserList = std::vector<CondProperty>;

// The record a condenser occupies in the shared layout, and back. What both models share
// (identity, block, fans, catalogue fields) goes over as it is. CNFromRecord leaves Finning to
// the caller (see DecodeCNList).
DrycoolerProperty CNRecordOf(const CondProperty& cn);
CondProperty CNFromRecord(const DrycoolerProperty& rec);

// The file image of a list.
std::string EncodeCNList(const CondenserList& list);
// Parses a file image; every design gets its fan curve from its fan record and its Finning from
// its inner-finning text. A damaged file, a header size that is not a number or a finning text
// that cannot be read refuse the whole file: false, `list` untouched, `error` naming the file,
// the record and the offset.
bool DecodeCNList(const std::string& fileName, std::string_view data, CondenserList& list,
                  std::string& error);

// Missing: no file (an empty list for the caller); Failed: `error` says why, `list` untouched.
ReadStatus ReadCNListFile(const std::string& path, CondenserList& list, std::string& error);
// Writes the list through a temporary file; an empty path writes nothing and succeeds.
bool WriteCNListFile(const std::string& path, const CondenserList& list, std::string& error);

}  // namespace coolsel
