// The printed reports of the evaporator window: the model's own short or full report (a
// parameter/value list in the report language) on the sheet layout of SheetLayout.h, with the
// letterhead and the date label of that language, the design name centred where the other sheets
// have "РЕЗУЛЬТАТ РАСЧЕТА", and the report's "np" lines as page breaks.
#pragma once

#include <string>

#include "modules/SheetLayout.h"
#include "numerics/UnitUtil.h"

namespace coolsel {

// A report of design `name` printed at `dateTime`; the spooled document is named
// name + "_" + "рассчитано"/"calculated" + "_" + dateTime. Breaks pages at margin 40, two halves.
Sheet STEvReportSheet(const std::string& name, const TTechar& report, int lang, const std::string& dateTime);

}  // namespace coolsel
