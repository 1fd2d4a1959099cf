// The state all windows share for the run: colours, the language table, the data root.
#include "gui/shell/AppState.h"

#include <QCoreApplication>
#include <QPointer>

#include "gui/machines/TForm6.h"

namespace coolsel::gui {

TLanguageTable& Lang() {
  static TLanguageTable table = [] {
    TLanguageTable t;
    t.SetLanguage(0);
    return t;
  }();
  return table;
}

TForm6* TheBasket() {
  static QPointer<TForm6> basket;
  if (!basket) {
    basket = new TForm6;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, basket.data(),
                     [] { delete basket.data(); });
  }
  return basket.data();
}

}  // namespace coolsel::gui
