// Dry-cooler list files (extension "DCList"): a 32-bit record count, then that many 3 386-byte
// design records (little-endian; texts are a length byte and 100 bytes of Windows-1251; the
// coil block is the 144-byte Geometry image and the fan the 1 984-byte PropFan image).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engines/Drycooler.h"
#include "modules/NamedList.h"
#include "numerics/BinaryIO.h"

namespace coolsel {

inline constexpr std::size_t kDCListRecordSize = 3386;
inline constexpr const char* kDCListMain = "DryCoolers/Drycoolers/Main.DCList";

using DCListArray = std::vector<DrycoolerProperty>;

// One record image: the fields written over the design's ListImage (zeros when it has none).
std::string EncodeDCRecord(const DrycoolerProperty& d);
// The file image of a list.
std::string EncodeDCList(const DCListArray& list);
// Parses a file image; every design gets its fan curve from its fan record. A negative count,
// records that do not fit, bytes after the last record or a damaged record refuse the whole
// file: false, `list` untouched, and a message naming the file and the offset.
bool DecodeDCList(const std::string& fileName, std::string_view data, DCListArray& list,
                  std::string& error);

// Missing: no file (an empty list for the caller); Failed: `error` says why, `list` untouched.
ReadStatus ReadDCListFile(const std::string& path, DCListArray& list, std::string& error);
// Writes the list through a temporary file; an empty path writes nothing and succeeds.
bool WriteDCListFile(const std::string& path, const DCListArray& list, std::string& error);

}  // namespace coolsel
