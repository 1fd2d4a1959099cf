// unitsel: the standalone unit selector. Its main window is the machine window in its own form
// (data directly in the data root, the program description on the first page, no editing menu);
// closing it ends the program.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "gui/shell/AppState.h"
#include "gui/machines/TForm2.h"
#include "gui/machines/TMachineForm.h"
#include "gui/shell/WindowRegistry.h"

namespace {

// --data DIR, else UNITSEL_DATA, else the program's own folder when the machine files lie there,
// else the demo machine folder of a build ("data/KelvoraSelect" beside the program), else the
// current folder.
QString DataRoot(const QCommandLineParser& parser, const QCommandLineOption& dataOpt) {
  if (parser.isSet(dataOpt)) return parser.value(dataOpt);
  if (qEnvironmentVariableIsSet("UNITSEL_DATA")) return qEnvironmentVariable("UNITSEL_DATA");
  const QDir program(QApplication::applicationDirPath());
  if (QFileInfo::exists(program.filePath(QStringLiteral("condensators.dat")))) return program.path();
  const QString demo = program.filePath(QStringLiteral("data/KelvoraSelect"));
  return QFileInfo(demo).isDir() ? demo : QDir::currentPath();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("unitsel"));
  QApplication::setApplicationVersion(QStringLiteral(COOLSEL_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Selection of refrigeration units and chillers"));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption dataOpt(QStringLiteral("data"),
                             QStringLiteral("Data folder (unit lists, compressor and refrigerant files, prices, "
                                            "TD.sqlite); default: the program's folder."),
                             QStringLiteral("DIR"));
  parser.addOption(dataOpt);
  parser.process(qapp);

  const QString root = DataRoot(parser, dataOpt);
  if (!QFileInfo(root).isDir()) {
    QTextStream(stderr) << "unitsel: папка данных \"" << root << "\" не найдена\n";
    return 2;
  }
  coolsel::gui::AppContext app;
  app.dataRoot = QDir(root).absolutePath();

  // The main window first, then the windows of the unit lists and the compressor table, and the
  // program's one basket, hidden; the machine window hands its units to that basket itself.
  coolsel::gui::TMachineForm form(app, coolsel::gui::MachineFormMode::Unitsel);
  std::vector<std::unique_ptr<QWidget>> windows;
  for (const char* name : {"unitlisteditor", "compressors"})
    if (QWidget* w = coolsel::gui::CreateWindow(QString::fromLatin1(name), app)) {
      if (auto* editor = qobject_cast<coolsel::gui::TForm2*>(w)) editor->SetUnitselMode(true);
      windows.emplace_back(w);
    }
  coolsel::gui::TheBasket();
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&form, &coolsel::gui::TMachineForm::closed, &qapp, &QApplication::quit);
  form.show();
  return QApplication::exec();
}
