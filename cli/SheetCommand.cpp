#include "cli/SheetCommand.h"

#include "modules/SheetLanguage.h"

#include <cstdio>
#include <ctime>
#include <iostream>

#include "modules/SheetPdfCairo.h"
#include "numerics/UnitUtil.h"

namespace coolsel::cli {

void AddSheetOptions(CLI::App& cmd, SheetOptions& o) {
  cmd.add_option("--kind", o.kind, "Which sheet")
      ->check(CLI::IsMember({"table", "working", "customer"}))
      ->capture_default_str();
  cmd.add_option("--lang", o.lang, "Language of the sheet: ru or en [the program's, see the global --lang]")
      ->check(CLI::IsMember({"ru", "en"}));
  cmd.add_option("--pdf", o.pdf, "PDF file to write (replaced only when complete)")->required();
}

void PrintWarnings(const std::vector<std::string>& messages, const Catalog& tr) {
  for (const std::string& m : messages) PrintWarning(m, tr);
}

void SetTableTexts(SelectionTableTexts& t, const LiquidCoilConditions& in, double rh, const liq& chosen,
                   char sep) {
  t.Height = FormatGeneral(in.Height, sep);
  t.Humidity = FormatGeneral(rh, sep);
  t.Concentration = FormatGeneral(in.Concentration, sep);
  t.LiquidName = chosen.Name;
  t.Solution = chosen.atribute == kLiqSolution;
}

void WarnSheetNotRated(const Catalog& tr) {
  PrintWarning("расчет остановлен, лист показывает значения до расчета", tr);
}

void SetRatedFieldTexts(CoilSheetFields& f, const FanCoilProperty& d, std::optional<double> noise) {
  const double level = noise.value_or(d.NoiseLevel);
  if (level != 0) f.NoiseText = FormatGeneral(level, f.Sep);
  f.DimensionsText = d.Dimentions;
  if (d.massadd2 != 0) f.TotalMassText = FormatFixed(d.massadd2, 15, 2, f.Sep);
  f.ConnectionsText = d.InOutDimentions;
}

Catalog SheetCatalog(const SheetOptions& o, const Context& ctx) {
  if (o.lang.empty() || o.lang == ctx.langCode()) return ctx.tr;
  return LoadCatalog(o.lang);
}

namespace {

// The current date and time as a Russian system writes them: "13.12.2026 1:40:00".
std::string RussianDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                t.tm_min, t.tm_sec);
  return buf;
}

}  // namespace

Json WriteSheetFile(const SheetOptions& o, const SheetContent& content, const Context& ctx, int pointSize) {
  const std::string dateTime = RussianDateTime();
  // A small field font, as the window's: the values at 80 widths of "A" keep room on the page.
  // The sheet's language: its --lang, else the program's.
  const Sheet sheet = SheetInLanguage(content(dateTime), SheetCatalog(o, ctx));
  std::string error;
  if (!WriteSheetPdfCairo(o.pdf, sheet, dateTime, pointSize, error)) throw FileError(error);
  return Json{{"pdf", o.pdf}, {"kind", o.kind}, {"title", sheet.Title}};
}

}  // namespace coolsel::cli
