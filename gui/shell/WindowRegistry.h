// Windows that can be opened by name (coolsel --open NAME): tests, screenshots and support use it.
// A window registers itself from its own .cpp:
//   static const bool reg = RegisterWindow("liquids", [](AppContext& app) -> QWidget* { ... });
// Editors and catalogue windows exist once per run (RegisterSingleWindow): CreateWindow hands
// out the living one again, closing it only hides it, so reopened it shows what it was left
// with; it is deleted when the application quits.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <utility>

class QWidget;

namespace coolsel::gui {

// What every window needs from the program: where its data lies, and the windows that exist
// once in this run.
struct AppContext {
  AppContext() = default;
  explicit AppContext(QString root) : dataRoot(std::move(root)) {}

  QString dataRoot;
  // Path of a file or folder below the data root.
  QString path(const QString& relative) const;
  // The single-instance windows made so far, by registry name.
  std::map<QString, QPointer<QWidget>> instances;
};

using WindowFactory = std::function<QWidget*(AppContext&)>;
bool RegisterWindow(const QString& name, WindowFactory factory);
bool RegisterSingleWindow(const QString& name, WindowFactory factory);
// Creates the window registered under `name` (a single-instance one: the living one, if any);
// nullptr when there is none.
QWidget* CreateWindow(const QString& name, AppContext& app);
QStringList WindowNames();

}  // namespace coolsel::gui
