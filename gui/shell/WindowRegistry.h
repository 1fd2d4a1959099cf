// Windows that can be opened by name (coolsel --open NAME): tests, screenshots and support use it.
// A window registers itself from its own .cpp:
//   static const bool reg = RegisterWindow("liquids", [](AppContext& app) -> QWidget* { ... });
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace coolsel::gui {

// What every window needs from the program: where its data lies.
struct AppContext {
  QString dataRoot;
  // Path of a file or folder below the data root.
  QString path(const QString& relative) const;
};

using WindowFactory = std::function<QWidget*(AppContext&)>;
bool RegisterWindow(const QString& name, WindowFactory factory);
// Creates the window registered under `name`; nullptr when there is none.
QWidget* CreateWindow(const QString& name, AppContext& app);
QStringList WindowNames();

}  // namespace coolsel::gui
