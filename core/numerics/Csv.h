// Comma-separated text (RFC 4180) through libcsv: the tables the catalogue keepers edit in their
// spreadsheets. Fields are UTF-8; blanks around a field are kept as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace coolsel {

using CsvRows = std::vector<std::vector<std::string>>;

// Rows of fields; a leading UTF-8 byte-order mark is skipped and empty lines are no rows.
// Malformed quoting: false, `rows` untouched, `error` naming the byte where it went wrong.
bool ParseCsv(std::string_view text, CsvRows& rows, std::string& error);

// One row, every field quoted, ended by a line feed.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace coolsel
