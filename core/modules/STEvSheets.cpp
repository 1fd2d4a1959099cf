#include "modules/STEvSheets.h"

#include "numerics/Lang.h"

namespace coolsel {

Sheet STEvReportSheet(const std::string& name, const TTechar& report, int lang, const std::string& dateTime) {
  TLanguageTable L;
  L.SetLanguage(lang);
  Sheet s;
  s.Title = name + "_" + L.Calculated + "_" + dateTime;
  s.BreakMargin = 40;
  s.BreakHalves = 2;
  s.DateLabel = L.CalculationDateTimeTitle;
  s.Heading = name;
  s.HeadingLines = 2;
  s.Head = LetterheadIn(lang);
  s.PageBreakMarks = true;
  s.Lines = report.list;
  return s;
}

}  // namespace coolsel
