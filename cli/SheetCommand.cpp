#include "cli/SheetCommand.h"

#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <iostream>

#include "numerics/UnitUtil.h"

namespace coolsel::cli {

void AddSheetOptions(CLI::App& cmd, SheetOptions& o) {
  cmd.add_option("--kind", o.kind, "Which sheet")
      ->check(CLI::IsMember({"table", "working", "customer"}))
      ->capture_default_str();
  cmd.add_option("--lang", o.lang, "Interface language; the sheet's texts stay Russian")
      ->check(CLI::IsMember({"ru", "en"}))
      ->capture_default_str();
  cmd.add_option("--pdf", o.pdf, "PDF file to write (replaced only when complete)")->required();
}

void PrintWarnings(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) PrintWarning(m);
}

void SetTableTexts(SelectionTableTexts& t, const LiquidCoilConditions& in, double rh, const liq& chosen,
                   char sep) {
  t.Height = FormatGeneral(in.Height, sep);
  t.Humidity = FormatGeneral(rh, sep);
  t.Concentration = FormatGeneral(in.Concentration, sep);
  t.LiquidName = chosen.Name;
  t.Solution = chosen.atribute == kLiqSolution;
}

void WarnSheetNotRated() {
  PrintWarning("расчет остановлен, лист показывает значения до расчета");
}

void SetRatedFieldTexts(CoilSheetFields& f, const FanCoilProperty& d, std::optional<double> noise) {
  const double level = noise.value_or(d.NoiseLevel);
  if (level != 0) f.NoiseText = FormatGeneral(level, f.Sep);
  f.DimensionsText = d.Dimentions;
  if (d.massadd2 != 0) f.TotalMassText = FormatFixed(d.massadd2, 15, 2, f.Sep);
  f.ConnectionsText = d.InOutDimentions;
}

Json WriteSheetFile(const SheetOptions& o, const SheetContent& content, int pointSize) {
  // Fonts need a GUI application; without a display the offscreen platform serves.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "coolsel-cli";
  static char* argv[] = {name, nullptr};
  // Qt's own notes (no runtime folder and the like) are not the command's business.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "coolsel-cli: " << text.toStdString() << "\n";
  });
  QGuiApplication app(argc, argv);
  // The sheets are Russian: the date as a Russian system writes it.
  const std::string dateTime = QLocale(QLocale::Russian, QLocale::Russia)
                                   .toString(QDateTime::currentDateTime(), QStringLiteral("dd.MM.yyyy H:mm:ss"))
                                   .toStdString();
  // A small field font, as the window's: the values at 80 widths of "A" keep room on the page.
  QFont font = QGuiApplication::font();
  font.setPointSize(pointSize);

  QString error;
  if (!WriteSheetPdf(QString::fromStdString(o.pdf), font, content, dateTime, &error))
    throw FileError(error.toStdString());
  return Json{{"pdf", o.pdf}, {"kind", o.kind}, {"title", content(dateTime).Title}};
}

}  // namespace coolsel::cli
