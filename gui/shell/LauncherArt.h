// The launcher's pictures, drawn by the program itself: the board's background and one clean
// drawing per product family. Every picture is drawn to the rectangle it is given, so the
// launcher and its tests need no image files.
#pragma once

#include <QRectF>
#include <QVector>

class QPainter;

namespace coolsel::gui {

enum class LauncherFamily {
  LiqCooler,     // liquid (brine) air coolers
  STEvaporator,  // shell-and-tube evaporators
  DirectCooler,  // catalogue air coolers (evaporators)
  Condense,      // catalogue air-cooled condensers
  Machines,      // refrigeration machines and condensing units
  DryCooler,     // dry coolers
};

// The board behind the panels; `panels` get a soft shadow.
void PaintLauncherBackground(QPainter& p, const QRectF& r, const QVector<QRectF>& panels);
// One family's picture in r; a family whose window is not available is drawn faded.
void PaintLauncherFamily(QPainter& p, const QRectF& r, LauncherFamily family, bool available);

}  // namespace coolsel::gui
