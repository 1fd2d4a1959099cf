// The reading of a gettext .po catalogue lives in the module "coolsel-po" beside the program
// (libgettextpo), loaded only when a language other than Russian is chosen.
//
// Contract: the entry reads `path` and appends every message that is neither the header, obsolete
// nor fuzzy as (msgid, msgstr) to `entries`; false with one line in `error` naming the file and
// the parser's complaint when the file cannot be read or is not a valid .po file.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace coolsel {

using PoRead = bool (*)(const std::string& path, std::vector<std::pair<std::string, std::string>>& entries,
                        std::string& error);
inline constexpr const char* kPoReadSymbol = "coolsel_po_read";

}  // namespace coolsel
