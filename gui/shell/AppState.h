// State the windows share for the whole run (the window layer owns it; core keeps none):
// the three window colours set at start-up, the language table, and, as they come, the
// module-level records of the selection windows.
#pragma once

#include <QColor>

#include "numerics/Lang.h"

namespace coolsel::gui {

class TForm6;

// Background of the selection windows.
inline const QColor ColorForm{218, 227, 242};
// A picture panel whose choice is on / off.
inline const QColor ColorPanelOn{182, 202, 226};
inline const QColor ColorPanelOff{233, 240, 248};

// The one language table of the program. It starts in Russian, so a window opened on its own
// (coolsel --open NAME) has its captions before the launcher has ever set a language.
TLanguageTable& Lang();

// The one basket of the run ("Корзина"): made on first use, hidden when closed, deleted when the
// application quits. The machine window's "add to basket" goes to its AddUnit slot.
TForm6* TheBasket();

}  // namespace coolsel::gui
