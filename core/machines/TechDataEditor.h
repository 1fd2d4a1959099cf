// The technical-data editor's model: one (characteristic, value) line per field of the kind's
// table for the unit of a unit list row, the unit's record when the table has one, otherwise
// values pre-filled from the list row and its condenser; and the store back into the table.
#pragma once

#include <string>
#include <vector>

#include "machines/MachineFiles.h"
#include "machines/UnitListEditor.h"
#include "shell/Database.h"

namespace coolsel {

inline constexpr const char* kPowerSupply = "50гц/380В/3фазы";

struct TechDataSheet {
  std::vector<std::string> labels;  // the field names
  std::vector<std::string> values;  // one per field
  int record = -1;                  // the unit's row in the table, -1 for a new record
};

// The record whose second field equals the row's name, or a new one: field 0 the next key, field
// 1 the name, and the fields found by their names (compressors, their counts, condenser, number of
// condensers, fans, the condenser's designation, fan power and current as "value X count", power
// supply) filled from the row and the condenser catalogue (`condensers` may be empty).
TechDataSheet TechDataFor(const DbTable& table, const UnitListEditor::Row& row, const Condenserprop& condensers);

// Writes the values into the record of the sheet, or appends a record; values are converted to
// the column's type (numbers with "," or "." as the separator; empty text is NULL). Returns the
// text of field 0, the reference the unit list keeps.
std::string StoreTechData(DbTable& table, const TechDataSheet& sheet);

}  // namespace coolsel
