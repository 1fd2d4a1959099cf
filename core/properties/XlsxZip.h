// The zip container of the workbooks (properties/Xlsx.h) lives in the module "coolsel-zip" beside
// the program: libzip loads libcrypto and compressors whose start-up no other command needs.
//
// Contract: the entry opens the archive over the caller's bytes, which must outlive it, or returns
// nullptr with the reason in `why` (not a readable zip, more parts than kMaxXlsxParts). Locate
// gives a part's index, negative when absent. ReadPart unpacks one part whole after checking its
// declared sizes (kMaxXlsxPartSize and the caller's limit), method and encryption, and verifies size and CRC at its end;
// on failure false with `error` naming the part.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace coolsel {

class XlsxZip {
 public:
  virtual ~XlsxZip() = default;
  virtual long long Locate(const std::string& name) = 0;
  // A part larger than `limit` bytes unpacked is refused before anything is unpacked.
  virtual bool ReadPart(long long index, const std::string& name, std::size_t limit, std::string& out,
                        std::string& error) = 0;
};

using XlsxZipOpen = XlsxZip* (*)(std::string_view bytes, std::string& why);
inline constexpr const char* kXlsxZipOpenSymbol = "coolsel_xlsx_zip_open";

}  // namespace coolsel
