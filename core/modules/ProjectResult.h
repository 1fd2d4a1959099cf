// A project's positions as a result table: CSV, JSON or an .xlsx workbook, by the file's
// extension. One line a position: tag, family, quantity, status, the design's Name, its row in
// the selection's list and its Price (empty when none was proposed), the messages.
#pragma once

#include <string>

#include "modules/Project.h"

namespace coolsel {

// The JSON text: a list of positions with "tag", "family", "quantity", "status", "messages" and,
// when a design was proposed, "Name", "row" and "Price".
std::string ProjectResultJson(const Project& project);
// The CSV text: a heading line, then one line a position, the messages joined by "; ".
std::string ProjectResultCsv(const Project& project);

enum class ResultFormat { Csv,
                          Json,
                          Xlsx,
                          Unknown };
// By the extension, whatever its case: .csv, .json, .xlsx.
ResultFormat ResultFormatOf(const std::string& path);

// Writes the table in the format of the path's extension, atomically. False with a message.
bool WriteProjectResult(const std::string& path, const Project& project, std::string& error);

}  // namespace coolsel
