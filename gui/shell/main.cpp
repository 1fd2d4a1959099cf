// The coolsel program: the launcher started, or the window named by --open.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "gui/shell/TMainForm.h"
#include "gui/shell/WindowRegistry.h"
#include "shell/DataRoot.h"

namespace {

// The data root: one folder holds every catalogue, table and drawing, and every window resolves
// its files against it, wherever the program was started from. --data DIR, else COOLSEL_DATA,
// else the "data" folder beside the executable, else the installed shared root, else the current
// folder.
QString DataRoot(const QCommandLineParser& parser, const QCommandLineOption& dataOpt) {
  if (parser.isSet(dataOpt)) return parser.value(dataOpt);
  if (qEnvironmentVariableIsSet("COOLSEL_DATA")) return qEnvironmentVariable("COOLSEL_DATA");
  const std::string found = coolsel::DefaultDataRoot(coolsel::ProgramFolder());
  return found.empty() ? QDir::currentPath() : QString::fromStdString(found);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("coolsel"));
  QApplication::setApplicationVersion(QStringLiteral(COOLSEL_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Selection and rating of refrigeration equipment"));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption dataOpt(QStringLiteral("data"),
                             QStringLiteral("Data root (catalogues, tables, drawings); default: the \"data\" folder "
                                            "beside the program, else the installed one (../share/coolsel), else the "
                                            "current folder; saves below the installed one go to "
                                            "~/.local/share/coolsel."),
                             QStringLiteral("DIR"));
  QCommandLineOption openOpt(QStringLiteral("open"), QStringLiteral("Open one window directly: %1.").arg(coolsel::gui::WindowNames().join(", ")),
                             QStringLiteral("NAME"));
  QCommandLineOption serviceOpt(QStringLiteral("service"),
                                QStringLiteral("Show the launcher's service entries (\"CN\", \"Агрегаты\", "
                                               "\"Редактировать\"); also COOLSEL_SERVICE=1."));
  parser.addOption(dataOpt);
  parser.addOption(openOpt);
  parser.addOption(serviceOpt);
  parser.process(qapp);

  coolsel::gui::AppContext app;
  const QString root = DataRoot(parser, dataOpt);
  if (!QFileInfo(root).isDir()) {
    QTextStream(stderr) << "coolsel: папка данных \"" << root << "\" не найдена\n";
    return 2;
  }
  // Absolute, so nothing depends on the working directory afterwards.
  app.dataRoot = QDir(root).absolutePath();

  if (parser.isSet(openOpt)) {
    QWidget* w = coolsel::gui::CreateWindow(parser.value(openOpt), app);
    if (!w) {
      QTextStream(stderr) << "coolsel: no window named \"" << parser.value(openOpt) << "\"; known: "
                          << coolsel::gui::WindowNames().join(", ") << "\n";
      return 2;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return QApplication::exec();
  }

  // The launcher first (language and colours), then the windows that exist from the start,
  // hidden; closing the launcher ends the program even with selection windows open.
  coolsel::gui::TMainForm mainForm(app);
  mainForm.ShowServiceEntries(parser.isSet(serviceOpt) || qEnvironmentVariable("COOLSEL_SERVICE") == QLatin1String("1"));
  mainForm.CreateAutoWindows();
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&mainForm, &coolsel::gui::TMainForm::closed, &qapp, &QApplication::quit);
  mainForm.show();
  return QApplication::exec();
}
