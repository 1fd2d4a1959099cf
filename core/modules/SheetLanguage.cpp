#include "modules/SheetLanguage.h"

namespace coolsel {

Sheet SheetInLanguage(Sheet sheet, const Catalog& tr) {
  if (tr.russian()) return sheet;
  sheet.Title = tr.Translate(sheet.Title);
  sheet.DateLabel = tr.Text(sheet.DateLabel);
  sheet.Heading = tr.Translate(sheet.Heading);
  for (TecharString& line : sheet.Lines) {
    // The models' page-break mark is a code, not a text.
    if (sheet.PageBreakMarks && line.parameter == "np") continue;
    line.parameter = tr.Translate(line.parameter);
    line.value = tr.Text(line.value);
  }
  if (!sheet.Head) sheet.Head = LetterheadIn(tr.language() == Language::English ? 1 : 0);
  return sheet;
}

}  // namespace coolsel
