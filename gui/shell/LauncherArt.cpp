// The launcher's pictures: the board and one drawing per product family.
#include "gui/shell/LauncherArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "gui/shell/AppState.h"

namespace coolsel::gui {
namespace {

// Every family is drawn on a 228 × 170 canvas (the launcher's picture size) and scaled.
constexpr double kW = 228, kH = 170;

const QColor kOutline(58, 68, 82);
const QColor kCasingLight(236, 240, 245);
const QColor kCasingDark(176, 188, 202);
const QColor kFanDark(52, 60, 72);
const QColor kFin(128, 140, 154);
const QColor kHot(200, 70, 60);
const QColor kCold(63, 127, 196);
const QColor kCopper(197, 123, 58);

QPen Pen(const QColor& c, double w = 1.2) {
  QPen pen(c, w);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

QLinearGradient Vertical(double y0, double y1, const QColor& a, const QColor& b) {
  QLinearGradient g(0, y0, 0, y1);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

QPolygonF Quad(QPointF a, QPointF b, QPointF c, QPointF d) { return QPolygonF({a, b, c, d}); }

// An oblique box: front face `f`, receding by (dx, -dy) to the back right.
struct Box {
  QRectF f;
  double dx, dy;
  QPolygonF top() const {
    return Quad(f.topLeft(), f.topLeft() + QPointF(dx, -dy), f.topRight() + QPointF(dx, -dy), f.topRight());
  }
  QPolygonF side() const {
    return Quad(f.topRight(), f.topRight() + QPointF(dx, -dy), f.bottomRight() + QPointF(dx, -dy), f.bottomRight());
  }
};

void DrawBox(QPainter& p, const Box& b, const QColor& front, const QColor& top, const QColor& side) {
  p.setPen(Pen(kOutline));
  p.setBrush(Vertical(b.f.top(), b.f.bottom(), front.lighter(106), front));
  p.drawRect(b.f);
  p.setBrush(top);
  p.drawPolygon(b.top());
  p.setBrush(side);
  p.drawPolygon(b.side());
}

// Fin lines over a parallelogram given by its corner `o` and edges u (along the fins' spacing)
// and v (along each fin).
void Fins(QPainter& p, QPointF o, QPointF u, QPointF v, int count) {
  p.setPen(Pen(kFin, 0.6));
  for (int i = 1; i < count; ++i) {
    const QPointF a = o + u * (double(i) / count);
    p.drawLine(a, a + v);
  }
}

// A fan seen from above in the oblique view: an ellipse with its guard and hub.
void FanFromAbove(QPainter& p, QPointF c, double rx, double ry) {
  p.setPen(Pen(kOutline));
  p.setBrush(QColor(92, 102, 116));
  p.drawEllipse(c, rx + 2, ry + 1.2);
  QRadialGradient g(c, rx);
  g.setColorAt(0, QColor(88, 98, 112));
  g.setColorAt(1, kFanDark);
  p.setBrush(g);
  p.drawEllipse(c, rx, ry);
  p.setPen(Pen(QColor(150, 160, 172), 0.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, rx * 0.66, ry * 0.66);
  p.drawLine(c - QPointF(rx, 0), c + QPointF(rx, 0));
  p.drawLine(c - QPointF(0, ry), c + QPointF(0, ry));
  p.setBrush(QColor(170, 178, 188));
  p.drawEllipse(c, rx * 0.16, ry * 0.16);
}

// A fan seen from the front: guard rings, four blades and the hub.
void FanFromFront(QPainter& p, QPointF c, double r) {
  p.setPen(Pen(kOutline));
  p.setBrush(QColor(92, 102, 116));
  p.drawEllipse(c, r + 2.5, r + 2.5);
  p.setBrush(kFanDark);
  p.drawEllipse(c, r, r);
  p.setBrush(QColor(120, 132, 146));
  p.setPen(Pen(QColor(30, 36, 44), 0.6));
  for (int k = 0; k < 4; ++k) {
    p.save();
    p.translate(c);
    p.rotate(90 * k + 20);
    QPainterPath blade;
    blade.moveTo(0, 0);
    blade.cubicTo(r * 0.35, -r * 0.25, r * 0.85, -r * 0.2, r * 0.88, 0);
    blade.cubicTo(r * 0.8, r * 0.22, r * 0.3, r * 0.22, 0, 0);
    p.drawPath(blade);
    p.restore();
  }
  p.setPen(Pen(QColor(170, 180, 190), 0.5));
  p.setBrush(Qt::NoBrush);
  for (double f : {0.45, 0.75}) p.drawEllipse(c, r * f, r * f);
  p.setPen(Pen(kOutline, 0.8));
  p.setBrush(QColor(200, 206, 214));
  p.drawEllipse(c, r * 0.17, r * 0.17);
}

void Pipe(QPainter& p, const QPolygonF& path, const QColor& c, double w = 4) {
  p.setBrush(Qt::NoBrush);
  p.setPen(Pen(c.darker(140), w + 1.6));
  p.drawPolyline(path);
  p.setPen(Pen(c, w));
  p.drawPolyline(path);
}

void Leg(QPainter& p, QPointF top, double h) {
  p.setPen(Pen(kOutline));
  p.setBrush(kCasingDark);
  p.drawRect(QRectF(top.x() - 2, top.y(), 4, h));
}

// A horizontal cylinder with a metallic shading.
void Cylinder(QPainter& p, const QRectF& r, const QColor& base) {
  QLinearGradient g(0, r.top(), 0, r.bottom());
  g.setColorAt(0, base.darker(115));
  g.setColorAt(0.3, base.lighter(135));
  g.setColorAt(1, base.darker(150));
  p.setPen(Pen(kOutline));
  p.setBrush(g);
  p.drawRect(r);
}

void Snowflake(QPainter& p, QPointF c, double r) {
  p.setPen(Pen(kCold, 1.4));
  for (int k = 0; k < 3; ++k) {
    p.save();
    p.translate(c);
    p.rotate(60 * k);
    p.drawLine(QPointF(-r, 0), QPointF(r, 0));
    for (int s : {-1, 1}) {
      p.drawLine(QPointF(s * r * 0.6, 0), QPointF(s * r * 0.85, r * 0.25));
      p.drawLine(QPointF(s * r * 0.6, 0), QPointF(s * r * 0.85, -r * 0.25));
    }
    p.restore();
  }
}

void Drop(QPainter& p, QPointF c, double r) {
  QPainterPath d;
  d.moveTo(c.x(), c.y() - 1.8 * r);
  d.cubicTo(c.x() + 0.3 * r, c.y() - r, c.x() + r, c.y() - 0.4 * r, c.x() + r, c.y());
  d.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, -180);
  d.cubicTo(c.x() - r, c.y() - 0.4 * r, c.x() - 0.3 * r, c.y() - r, c.x(), c.y() - 1.8 * r);
  p.setPen(Pen(kCold.darker(130), 0.8));
  p.setBrush(kCold.lighter(125));
  p.drawPath(d);
}

void Ground(QPainter& p, double y) {
  p.setPen(Qt::NoPen);
  QRadialGradient g(QPointF(kW / 2, y), kW * 0.5);
  g.setColorAt(0, QColor(0, 0, 0, 40));
  g.setColorAt(1, QColor(0, 0, 0, 0));
  p.setBrush(g);
  p.drawEllipse(QPointF(kW / 2, y), kW * 0.48, 9);
}

// ---- The families ----

// A V-shaped dry cooler: a long unit on legs, coil faces along its sides, fans on top and the V
// of its two coils seen at the end.
void DryCooler(QPainter& p) {
  Ground(p, 150);
  const Box b{QRectF(22, 62, 150, 62), 40, 28};
  for (double x : {30.0, 164.0}) Leg(p, QPointF(x, 124), 22);
  for (double x : {70.0, 204.0}) Leg(p, QPointF(x, 96), 22);
  DrawBox(p, b, kCasingLight, kCasingLight.darker(104), kCasingDark);
  // The coil face behind the side panel.
  Fins(p, QPointF(30, 70), QPointF(134, 0), QPointF(0, 46), 44);
  p.setPen(Pen(kOutline, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(30, 70, 134, 46));
  // End face: the two coils forming the V.
  const QPointF s0 = b.f.topRight(), s1 = s0 + QPointF(b.dx, -b.dy);
  const QPointF bottomMid = (b.f.bottomRight() + b.f.bottomRight() + QPointF(b.dx, -b.dy)) / 2 + QPointF(0, -4);
  p.setPen(Pen(kOutline, 2.2));
  p.drawLine(s0 + QPointF(4, 5), bottomMid);
  p.drawLine(s1 + QPointF(-2, 6), bottomMid);
  // Fans along the top.
  for (int k = 0; k < 3; ++k) FanFromAbove(p, QPointF(52 + 45 * k + b.dx / 2, b.f.top() - b.dy / 2), 17, 8.5);
  // Connections at the header end.
  Pipe(p, QPolygonF({QPointF(22, 80), QPointF(8, 80), QPointF(8, 140)}), kHot);
  Pipe(p, QPolygonF({QPointF(22, 108), QPointF(15, 108), QPointF(15, 140)}), kCold);
}

// An air-cooled condenser: a low flat unit on legs with two large fans on top.
void Condenser(QPainter& p) {
  Ground(p, 148);
  const Box b{QRectF(24, 84, 150, 30), 42, 36};
  for (double x : {32.0, 166.0}) Leg(p, QPointF(x, 114), 30);
  for (double x : {74.0, 208.0}) Leg(p, QPointF(x, 78), 30);
  DrawBox(p, b, kCasingLight, kCasingLight.darker(104), kCasingDark);
  Fins(p, b.f.topRight() + QPointF(3, -1), QPointF(b.dx - 6, -b.dy + 4), QPointF(0, b.f.height() - 4), 16);
  p.setPen(Pen(kOutline, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(30, 89, 138, 20));
  Fins(p, QPointF(30, 89), QPointF(138, 0), QPointF(0, 20), 46);
  for (int k = 0; k < 2; ++k) FanFromAbove(p, QPointF(70 + 66 * k + b.dx / 2, b.f.top() - b.dy / 2), 27, 13);
  // Hot gas in at the top, liquid out below.
  Pipe(p, QPolygonF({QPointF(24, 92), QPointF(10, 92), QPointF(10, 60)}), kHot);
  Pipe(p, QPolygonF({QPointF(24, 106), QPointF(16, 106), QPointF(16, 140)}), kCopper);
}

// A wall-mounted brine air cooler: fans in the front, the coil at the side, liquid connections
// and a drop for the liquid inside.
void LiqCooler(QPainter& p) {
  Ground(p, 152);
  const Box b{QRectF(30, 46, 140, 84), 34, 24};
  DrawBox(p, b, kCasingLight, kCasingLight.darker(104), kCasingDark);
  Fins(p, b.f.topRight() + QPointF(3, -2), QPointF(b.dx - 6, -b.dy + 4), QPointF(0, b.f.height() - 4), 14);
  for (int k = 0; k < 2; ++k) FanFromFront(p, QPointF(65 + 70 * k, 88), 27);
  // Drip tray.
  p.setPen(Pen(kOutline));
  p.setBrush(kCasingDark);
  p.drawPolygon(Quad(QPointF(26, 130), QPointF(174, 130), QPointF(170, 137), QPointF(30, 137)));
  Pipe(p, QPolygonF({QPointF(188, 60), QPointF(214, 60), QPointF(214, 144)}), kCold);
  Pipe(p, QPolygonF({QPointF(188, 100), QPointF(206, 100), QPointF(206, 144)}), kCold.lighter(120));
  Drop(p, QPointF(207, 28), 7);
}

// A ceiling air cooler (direct expansion): a wide low unit hanging from its brackets, three fans,
// copper refrigerant lines with the expansion valve.
void DirectCooler(QPainter& p) {
  // Ceiling and hangers.
  p.setPen(Pen(kOutline, 1.6));
  p.drawLine(QPointF(8, 18), QPointF(220, 18));
  p.setPen(Pen(kOutline.lighter(150), 0.6));
  for (double x = 12; x < 220; x += 10) p.drawLine(QPointF(x, 18), QPointF(x - 6, 12));
  p.setPen(Pen(kOutline, 1.6));
  for (double x : {40.0, 160.0}) p.drawLine(QPointF(x, 18), QPointF(x, 58));
  for (double x : {70.0, 190.0}) p.drawLine(QPointF(x, 18), QPointF(x, 40));
  const Box b{QRectF(14, 58, 176, 56), 30, 20};
  DrawBox(p, b, kCasingLight, kCasingLight.darker(104), kCasingDark);
  Fins(p, b.f.topRight() + QPointF(3, -2), QPointF(b.dx - 6, -b.dy + 4), QPointF(0, b.f.height() - 4), 12);
  for (int k = 0; k < 3; ++k) FanFromFront(p, QPointF(45 + 57 * k, 86), 20);
  // Refrigerant lines with the valve symbol.
  Pipe(p, QPolygonF({QPointF(206, 70), QPointF(218, 70), QPointF(218, 150)}), kCopper, 3);
  Pipe(p, QPolygonF({QPointF(206, 96), QPointF(211, 96), QPointF(211, 150)}), kCopper, 3);
  p.setPen(Pen(kOutline, 0.9));
  p.setBrush(kCasingLight);
  p.drawPolygon(QPolygonF({QPointF(205, 124), QPointF(217, 132), QPointF(217, 124), QPointF(205, 132)}));
  Snowflake(p, QPointF(102, 140), 14);
}

// A shell-and-tube evaporator: the shell on two saddles, a dished head, the channel head with
// the liquid nozzles and the refrigerant connections on top.
void STEvaporator(QPainter& p) {
  Ground(p, 146);
  const QRectF shell(40, 62, 140, 50);
  // Saddles.
  p.setPen(Pen(kOutline));
  p.setBrush(kCasingDark);
  for (double x : {66.0, 154.0})
    p.drawPolygon(QPolygonF({QPointF(x - 16, 140), QPointF(x + 16, 140), QPointF(x + 10, 104), QPointF(x - 10, 104)}));
  // Dished head at the left.
  QLinearGradient g(0, shell.top(), 0, shell.bottom());
  g.setColorAt(0, QColor(150, 162, 176));
  g.setColorAt(0.3, QColor(232, 238, 244));
  g.setColorAt(1, QColor(110, 122, 136));
  p.setBrush(g);
  p.drawChord(QRectF(shell.left() - 22, shell.top(), 44, shell.height()), 90 * 16, 180 * 16);
  Cylinder(p, shell, QColor(176, 188, 202));
  // Flanges and the channel head.
  p.setBrush(QColor(140, 150, 164));
  p.drawRect(QRectF(shell.right(), shell.top() - 5, 6, shell.height() + 10));
  Cylinder(p, QRectF(shell.right() + 6, shell.top() + 2, 24, shell.height() - 4), QColor(150, 166, 186));
  p.setBrush(QColor(140, 150, 164));
  p.drawRect(QRectF(shell.right() + 30, shell.top() - 5, 5, shell.height() + 10));
  // Liquid nozzles on the channel head.
  Pipe(p, QPolygonF({QPointF(198, 64), QPointF(198, 34), QPointF(222, 34)}), kCold);
  Pipe(p, QPolygonF({QPointF(198, 110), QPointF(198, 132), QPointF(222, 132)}), kCold.lighter(120));
  // Refrigerant: liquid in below, suction out on top.
  Pipe(p, QPolygonF({QPointF(120, 62), QPointF(120, 30)}), kCopper, 6);
  Pipe(p, QPolygonF({QPointF(84, 62), QPointF(84, 44), QPointF(60, 44)}), kCopper, 3);
  // Weld seams.
  p.setPen(Pen(kOutline.lighter(140), 0.6));
  for (double x : {88.0, 136.0}) p.drawLine(QPointF(x, shell.top()), QPointF(x, shell.bottom()));
}

// A condensing unit: compressors, receiver, electrical cabinet and the pipework on a base frame.
void Machines(QPainter& p) {
  Ground(p, 150);
  // Base frame.
  const Box base{QRectF(14, 128, 176, 12), 26, 16};
  DrawBox(p, base, QColor(120, 132, 146), QColor(150, 160, 172), QColor(100, 110, 124));
  // Receiver behind.
  Cylinder(p, QRectF(40, 104, 110, 18), QColor(166, 178, 192));
  p.setPen(Pen(kOutline));
  p.setBrush(QColor(150, 162, 176));
  p.drawEllipse(QRectF(146, 104, 8, 18));
  // Two compressors.
  for (double x : {42.0, 96.0}) {
    const QRectF body(x, 58, 40, 70);
    QLinearGradient g(body.left(), 0, body.right(), 0);
    g.setColorAt(0, QColor(70, 110, 88));
    g.setColorAt(0.35, QColor(132, 184, 150));
    g.setColorAt(1, QColor(52, 86, 66));
    p.setPen(Pen(kOutline));
    p.setBrush(g);
    QPainterPath capsule;
    capsule.addRoundedRect(body, 18, 14);
    p.drawPath(capsule);
    p.setBrush(QColor(60, 70, 80));
    p.drawRect(QRectF(x + 4, 124, 32, 6));
    // Suction and discharge.
    Pipe(p, QPolygonF({QPointF(x + 12, 58), QPointF(x + 12, 40), QPointF(x + 50, 40)}), kCopper, 3);
    Pipe(p, QPolygonF({QPointF(x + 40, 78), QPointF(x + 48, 78), QPointF(x + 48, 104)}), kHot, 3);
  }
  // Electrical cabinet.
  const Box cab{QRectF(154, 48, 40, 80), 12, 8};
  DrawBox(p, cab, QColor(226, 230, 236), QColor(210, 216, 224), QColor(170, 180, 192));
  p.setPen(Pen(kOutline, 0.8));
  p.setBrush(QColor(40, 60, 72));
  p.drawRect(QRectF(160, 56, 28, 14));
  p.setPen(Pen(QColor(120, 220, 160), 1));
  p.drawLine(QPointF(163, 63), QPointF(178, 63));
  p.setPen(Pen(kOutline, 0.8));
  p.setBrush(QColor(200, 60, 50));
  p.drawEllipse(QPointF(166, 84), 3, 3);
  p.setBrush(QColor(70, 160, 90));
  p.drawEllipse(QPointF(176, 84), 3, 3);
  p.drawLine(QPointF(160, 100), QPointF(188, 100));
}

}  // namespace

void PaintLauncherBackground(QPainter& p, const QRectF& r, const QVector<QRectF>& panels) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, ColorPanelOff.lighter(104));
  g.setColorAt(1, ColorForm);
  p.fillRect(r, g);
  // A faint drawing-paper grid.
  p.setPen(QPen(QColor(255, 255, 255, 120), 1));
  for (double x = r.left() + 0.5; x < r.right(); x += 23) p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
  for (double y = r.top() + 0.5; y < r.bottom(); y += 23) p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
  // Air streaming across the board between the rows.
  p.setPen(QPen(QColor(255, 255, 255, 170), 2));
  const double mid = r.center().y();
  for (int k = -1; k <= 1; ++k) {
    QPainterPath wave;
    const double y0 = mid + 14 * k;
    wave.moveTo(r.left(), y0);
    for (double x = r.left(); x < r.right(); x += 80)
      wave.cubicTo(x + 26, y0 - 7, x + 54, y0 + 7, x + 80, y0);
    p.drawPath(wave);
  }
  // Panel shadows.
  p.setPen(Qt::NoPen);
  for (const QRectF& pr : panels) {
    p.setBrush(QColor(40, 60, 90, 36));
    p.drawRoundedRect(pr.translated(4, 5), 3, 3);
    p.setBrush(QColor(40, 60, 90, 24));
    p.drawRoundedRect(pr.translated(2, 3).adjusted(-1, -1, 1, 1), 3, 3);
  }
  p.restore();
}

void PaintLauncherFamily(QPainter& p, const QRectF& r, LauncherFamily family, bool available) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, ColorPanelOff);
  p.fillRect(r, g);
  const double s = std::min(r.width() / kW, r.height() / kH);
  p.translate(r.center());
  p.scale(s, s);
  p.translate(-kW / 2, -kH / 2);
  if (!available) p.setOpacity(0.38);
  switch (family) {
    case LauncherFamily::LiqCooler: LiqCooler(p); break;
    case LauncherFamily::STEvaporator: STEvaporator(p); break;
    case LauncherFamily::DirectCooler: DirectCooler(p); break;
    case LauncherFamily::Condense: Condenser(p); break;
    case LauncherFamily::Machines: Machines(p); break;
    case LauncherFamily::DryCooler: DryCooler(p); break;
  }
  p.restore();
}

}  // namespace coolsel::gui
