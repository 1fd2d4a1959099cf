// "Корзина": the basket of units chosen in the machine window, with quantities, prices in euro,
// amounts and their total. The rules live in core/machines/Basket; this window shows its rows
// (the grid's last row is the empty one the next unit goes into) and passes edits to it.
//
// The program keeps one basket for its whole run (TheBasket() in gui/shell/AppState.h); closing the
// window only hides it; opening "basket" by name gives that same window.
#pragma once

#include <QWidget>

#include "gui/shell/WindowRegistry.h"
#include "machines/Basket.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace coolsel::gui {

class TForm6 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm6(QWidget* parent = nullptr);

  const Basket& Items() const { return basket_; }

  QTableWidget* StringGrid1 = nullptr;
  QLineEdit* EditTotal = nullptr;
  QPushButton* ButtonDelete = nullptr;  // "Удалить"
  QPushButton* ButtonClose = nullptr;   // "Закрыть"

 public slots:
  // A unit from a selection list: merged by model or added; the basket opens.
  void AddUnit(const QString& type, const QString& model, const QString& price);
  // Shows the basket in front (the machine window's "open the basket").
  void Open();
  // Removes the grid's current row.
  void DeleteClick();

 private:
  void Fill();
  void CellEdited(int row, int col);

  Basket basket_;
  bool filling_ = false;
};

}  // namespace coolsel::gui
