// The windows that can be opened by name.
#include "gui/shell/WindowRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

namespace coolsel::gui {

namespace {

struct Entry {
  WindowFactory factory;
  bool single = false;
};

std::map<QString, Entry>& Registry() {
  static std::map<QString, Entry> r;
  return r;
}

// Whoever asked for deletion on close (a selection window's menu, --open), a single-instance
// window only hides: its list and file name must outlive the closing.
class KeepOnClose : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) static_cast<QWidget*>(watched)->setAttribute(Qt::WA_DeleteOnClose, false);
    return false;
  }
};

}  // namespace

QString AppContext::path(const QString& relative) const { return QDir(dataRoot).filePath(relative); }

bool RegisterWindow(const QString& name, WindowFactory factory) {
  Registry()[name] = Entry{std::move(factory), false};
  return true;
}

bool RegisterSingleWindow(const QString& name, WindowFactory factory) {
  Registry()[name] = Entry{std::move(factory), true};
  return true;
}

QWidget* CreateWindow(const QString& name, AppContext& app) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return nullptr;
  if (!it->second.single) return it->second.factory(app);
  QPointer<QWidget>& living = app.instances[name];
  if (!living) {
    QWidget* w = it->second.factory(app);
    if (!w) return nullptr;
    w->installEventFilter(new KeepOnClose(w));
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, w, &QObject::deleteLater);
    living = w;
  }
  return living.data();
}

QStringList WindowNames() {
  QStringList names;
  for (auto& [n, e] : Registry()) names << n;
  return names;
}

}  // namespace coolsel::gui
