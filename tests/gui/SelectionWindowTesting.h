// What the selection-window tests share: a PDF page standing in for a drawing, the grid's texts
// and numbers, "Подбор" run to its end with the lines of the messages it showed, and the check
// that the result grid's headings are whole.
#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QTableWidget>
#include <QtTest>

#include "gui/modules/SelectionWindowBase.h"
#include "numerics/UnitUtil.h"

namespace coolsel::gui::testing {

inline void WritePdf(const QString& path, const QString& text) {
  QPdfWriter w(path);
  QPainter p(&w);
  p.drawText(QPointF(200, 400), text);
}

inline QString Cell(const QTableWidget* g, int r, int c) {
  const QTableWidgetItem* it = g->item(r, c);
  return it ? it->text() : QString();
}

// A field's number written with a decimal comma.
inline double Number(const QString& text) {
  double v = 0;
  ParseNumber(text.toStdString(), ',', v);
  return v;
}

// One "Подбор" to its end: the run goes on a worker thread while the window stays live.
template <class Form>
void RunToEnd(Form& form) {
  form.chooseClick();
  QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 120000);
}

// The messages shown, split into their lines.
inline QStringList Lines(const QStringList& messages) {
  QStringList lines;
  for (const QString& m : messages) lines += m.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines;
}

// Every heading of the grid is whole as shown: its lines together are the heading, each fits its
// column, the header is tall enough for them, and no column runs past the grid's right edge.
inline void VerifyHeadingsWhole(const QTableWidget* g) {
  auto* header = qobject_cast<WrapHeaderView*>(g->horizontalHeader());
  QVERIFY(header);
  for (int c = 0; c < g->columnCount(); ++c) {
    const QStringList lines = header->HeadingLines(c);
    QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), g->horizontalHeaderItem(c)->text().remove(QLatin1Char(' ')));
    for (const QString& line : lines)
      QVERIFY2(header->fontMetrics().horizontalAdvance(line) <= header->TextWidth(header->sectionSize(c)), qPrintable(line));
    QVERIFY(header->height() >= header->HeightForLines(int(lines.size())));
    QVERIFY(header->sectionViewportPosition(c) + header->sectionSize(c) <= g->viewport()->width());
  }
}

}  // namespace coolsel::gui::testing
