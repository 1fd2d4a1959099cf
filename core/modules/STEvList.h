// Shell-and-tube evaporator list files (extension "STEvList"): a 32-bit record count, then that
// many 3 408-byte MainProperty images (little-endian; texts are a length byte and 100 bytes of
// Windows-1251; the three grooving sizes are 80-bit extended values; gaps are padding).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engines/STEvaporator.h"
#include "modules/NamedList.h"
#include "numerics/BinaryIO.h"

namespace coolsel {

inline constexpr std::size_t kSTEvListRecordSize = kMainPropertySize;
inline constexpr const char* kSTEvListMain = "STEvaparators/STEvaparators/Main.STEvList";
inline constexpr const char* kSTEvListFolder = "STEvaparators/STEvaparators";
inline constexpr const char* kSTEvListExtension = "STEvList";

// The designs of a list in file order; the rating builds its model objects from these records.
using STEvList = std::vector<MainProperty>;

// One record image: the fields written over the design's ListImage (zeros when it has none), so
// the padding, the bytes past each text, a true flag stored as another non-zero byte and an
// extended value in a non-canonical form survive when the field itself did not change.
std::string EncodeSTEvRecord(const MainProperty& d);
// The file image of a list.
std::string EncodeSTEvList(const STEvList& list);
// Parses a file image. A negative count, records that do not fit, bytes after the last record,
// a text longer than its field, a size that is not a finite number or a count beyond any
// evaporator refuse the whole file: false, `list` untouched, and a message naming the file, the
// offset and (for a bad value) the record and the field.
bool DecodeSTEvList(const std::string& fileName, std::string_view data, STEvList& list, std::string& error);

// Missing: no file (an empty list for the caller); Failed: `error` says why, `list` untouched.
ReadStatus ReadSTEvListFile(const std::string& path, STEvList& list, std::string& error);
// Writes the list through a temporary file, so a failed save leaves the old file; an empty path
// writes nothing and succeeds.
bool WriteSTEvListFile(const std::string& path, const STEvList& list, std::string& error);

}  // namespace coolsel
