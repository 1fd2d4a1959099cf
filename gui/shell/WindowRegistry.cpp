// The windows that can be opened by name.
#include "gui/shell/WindowRegistry.h"

#include <QDir>
#include <map>

namespace coolsel::gui {

namespace {
std::map<QString, WindowFactory>& Registry() {
  static std::map<QString, WindowFactory> r;
  return r;
}
}  // namespace

QString AppContext::path(const QString& relative) const { return QDir(dataRoot).filePath(relative); }

bool RegisterWindow(const QString& name, WindowFactory factory) {
  Registry()[name] = std::move(factory);
  return true;
}

QWidget* CreateWindow(const QString& name, AppContext& app) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second(app);
}

QStringList WindowNames() {
  QStringList names;
  for (auto& [n, f] : Registry()) names << n;
  return names;
}

}  // namespace coolsel::gui
