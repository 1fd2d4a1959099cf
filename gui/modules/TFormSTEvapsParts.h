// What the shell-and-tube evaporator window's parts share: its list and drawing folders, the
// tube and shell materials, and the pictures of the one-pass and U-shaped panels. For
// TFormSTEvaps's own files only.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>
#include <cmath>
#include <numbers>
#include <string>

namespace coolsel::gui::stevaps {

inline const QString kListFolder = QStringLiteral("STEvaparators/STEvaparators");
inline const QString kDrawingFolder = QStringLiteral("STEvaparators/");
inline const QString kNoDrawing = QStringLiteral("STEvaparators/Drawings/None.pdf");
inline const QString kListFilter = QStringLiteral("STEvList (*.STEvList)");
inline const QString kListSuffix = QStringLiteral("STEvList");
// The refrigerant the window starts with: item 7 of the folder's list.
inline constexpr std::size_t kStartRefItem = 6;

struct Material {
  const char* name;
  double conductivity, density;
};
inline constexpr Material kTubeMaterials[] = {{"Медь", 385, 8900},
                                              {"Алюминий", 230, 2710},
                                              {"Нерж. Сталь", 16, 8000},
                                              {"CuNi10% (BFe10-1)", 50, 8899},
                                              {"Сталь 20", 52, 7859}};
inline constexpr Material kShellMaterials[] = {{"Нерж. Сталь", 16, 8000}, {"Сталь 20", 52, 7859}};

template <std::size_t N>
inline int MaterialIndex(const Material (&table)[N], double density) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i].density == density) return int(i);
  return -1;
}

// A shell with its two liquid nozzles around the tubes that `tubes(x0, y0, w, h)` draws in the
// refrigerant's colour.
template <class Tubes>
inline void DrawShell(QPainter& p, const QRect& r, Tubes&& tubes) {
  const double w = r.width(), h = r.height(), x0 = r.left(), y0 = r.top();
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.setBrush(QColor(205, 214, 228));
  p.drawRoundedRect(QRectF(x0 + w * 0.15, y0 + h * 0.3, w * 0.7, h * 0.4), h * 0.1, h * 0.1);
  p.setPen(QPen(QColor(200, 90, 60), 2));
  p.setBrush(Qt::NoBrush);
  tubes(x0, y0, w, h);
  p.setPen(QPen(QColor(90, 120, 170), 3));
  p.drawLine(QPointF(x0 + w * 0.3, y0 + h * 0.15), QPointF(x0 + w * 0.3, y0 + h * 0.3));
  p.drawLine(QPointF(x0 + w * 0.7, y0 + h * 0.7), QPointF(x0 + w * 0.7, y0 + h * 0.85));
}

// One pass: straight tubes from one tube sheet to the other.
inline void DrawOnePass(QPainter& p, const QRect& r) {
  DrawShell(p, r, [&p](double x0, double y0, double w, double h) {
    for (double k : {0.4, 0.5, 0.6}) p.drawLine(QPointF(x0 + w * 0.08, y0 + h * k), QPointF(x0 + w * 0.92, y0 + h * k));
  });
}

// U-tubes: in and out at the same tube sheet, the tubes turning back at the far end.
inline void DrawUShaped(QPainter& p, const QRect& r) {
  DrawShell(p, r, [&p](double x0, double y0, double w, double h) {
    for (double k : {0.06, 0.12}) {
      const double top = y0 + h * (0.5 - k), bottom = y0 + h * (0.5 + k);
      p.drawLine(QPointF(x0 + w * 0.08, top), QPointF(x0 + w * 0.75, top));
      p.drawLine(QPointF(x0 + w * 0.08, bottom), QPointF(x0 + w * 0.75, bottom));
      p.drawArc(QRectF(x0 + w * 0.75 - (bottom - top) / 2, top, bottom - top, bottom - top), -90 * 16, 180 * 16);
    }
  });
}

inline QString L(const std::string& s) { return QString::fromStdString(s); }

}  // namespace coolsel::gui::stevaps
