// unitsel: the standalone unit selector. Its main window is the machine window in its own form
// (data directly in the data root, the program description on the first page, no editing menu);
// closing it ends the program, after asking about the editors' unsaved edits.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "gui/shell/AppState.h"
#include "gui/machines/TForm2.h"
#include "gui/machines/TMachineForm.h"
#include "gui/shell/UnsavedEdits.h"
#include "gui/shell/WindowRegistry.h"
#include "shell/DataRoot.h"
#include "shell/DataSources.h"

namespace {

// --data DIR, else UNITSEL_DATA, else the program's own folder when the machine files lie there,
// else the demo machine folder of a build ("data/KelvoraSelect" beside the program), else the one
// of the installed shared root, else the current folder.
QString DataRoot(const QCommandLineParser& parser, const QCommandLineOption& dataOpt) {
  if (parser.isSet(dataOpt)) return parser.value(dataOpt);
  if (qEnvironmentVariableIsSet("UNITSEL_DATA")) return qEnvironmentVariable("UNITSEL_DATA");
  const QDir program(QApplication::applicationDirPath());
  if (QFileInfo::exists(program.filePath(QStringLiteral("condensators.dat")))) return program.path();
  const std::string demo = coolsel::DefaultDataRoot(coolsel::ProgramFolder(), coolsel::kMachineFolder);
  return demo.empty() ? QDir::currentPath() : QString::fromStdString(demo);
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
                                            "TD.sqlite); default: the program's folder, else the installed "
                                            "../share/coolsel/KelvoraSelect."),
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
  // program's one basket, hidden; the machine window hands its units to that basket itself. The
  // two editors exist once in the run and are deleted when it ends.
  coolsel::gui::TMachineForm form(app, coolsel::gui::MachineFormMode::Unitsel);
  for (const char* name : {"unitlisteditor", "compressors"})
    if (auto* editor = qobject_cast<coolsel::gui::TForm2*>(coolsel::gui::CreateWindow(QString::fromLatin1(name), app)))
      editor->SetUnitselMode(true);
  coolsel::gui::TheBasket();
  QApplication::setQuitOnLastWindowClosed(false);
  coolsel::gui::GuardProgramClose(&form);
  QObject::connect(&form, &coolsel::gui::TMachineForm::closed, &qapp, &QApplication::quit);
  form.show();
  return QApplication::exec();
}
