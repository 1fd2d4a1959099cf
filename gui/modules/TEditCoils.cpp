// The four coil list editors, one per family, opened by name.
#include "gui/modules/TEditCoils.h"

namespace coolsel::gui {

namespace {

template <class Window>
bool Register(EditorFamily f) {
  return RegisterSingleWindow(QString::fromLatin1(EditorInfo(f).registryName),
                              [](AppContext& app) -> QWidget* { return new Window(app); });
}

const bool regDC = Register<TEditCoils>(EditorFamily::DC);
const bool regCN = Register<TEditCNCoils>(EditorFamily::CN);
const bool regLC = Register<TEditLCCoils>(EditorFamily::LC);
const bool regSTEv = Register<TEditSTEvapsCoils>(EditorFamily::STEv);

}  // namespace

}  // namespace coolsel::gui
