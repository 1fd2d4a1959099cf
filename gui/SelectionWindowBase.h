// What every coil selection window has besides its own fields: number fields read and written in
// the window's formats, radio groups and check lists that behave like one control, the picture
// panels that stand for a product type, the result grid with "<" and ">" and the name of the
// current result, the technical table, the drawing tab and the dialogs that tests replace.
// A family window derives from SelectionWindowBase, builds its own tabs into PageControl and
// implements ShowResult.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QMainWindow>
#include <functional>
#include <optional>

#include "gui/WindowRegistry.h"
#include "numerics/UnitUtil.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QPdfDocument;
class QPdfView;

namespace coolsel::gui {

// A titled group of radio buttons with one index, like a single control. `changed` comes on
// every change of the index, whether by the user or by the program.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);
  int itemIndex() const;
  void setItemIndex(int i);
  QRadioButton* item(int i) const;

 signals:
  void changed(int index);

 private:
  QButtonGroup* group_;
};

// A list of check boxes. `clickCheck` comes when the user ticks or unticks an item, not when the
// program does.
class CheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CheckListBox(const QStringList& items, QWidget* parent = nullptr);
  bool checked(int i) const;
  void setChecked(int i, bool on);  // silently
  void checkAll();

 signals:
  void clickCheck(int index);
};

// A picture panel that stands for one product type: a click toggles its hidden check box, and
// the panel is painted in the "on" or "off" colour with it. The picture is drawn by `painter`.
class PicturePanel : public QFrame {
  Q_OBJECT
 public:
  PicturePanel(std::function<void(QPainter&, const QRect&)> painter, QWidget* parent = nullptr);
  void setOn(bool on);  // colour only
  QString caption;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void(QPainter&, const QRect&)> painter_;
};

class SelectionWindowBase : public QMainWindow {
  Q_OBJECT
 public:
  explicit SelectionWindowBase(AppContext& app, QWidget* parent = nullptr);

  // Dialogs, replaceable so tests do not block on them. An empty result means cancelled.
  std::function<QString(const QString& dir, const QString& filter)> askOpenFile;
  std::function<QString(const QString& dir, const QString& filter, const QString& suffix)> askSaveFile;
  // An input box: `text` comes with the proposal and goes back with the answer; false: cancelled.
  std::function<bool(const QString& caption, const QString& prompt, QString& text)> askText;

  // Number texts in the locale's decimal separator.
  static char DecimalSep();
  static std::optional<double> NumOpt(const QString& text);
  static double Num(const QString& text) { return NumOpt(text).value_or(0); }
  static QString Fixed(double v, int digits, int precision = 7);
  static QString General(double v);
  static QString Q(const std::string& s) { return QString::fromStdString(s); }

  // Fields that must hold a number (or a whole number): false and the conversion message when
  // they do not.
  bool RequiredNumber(QLineEdit* field, double& out);
  bool RequiredInteger(QLineEdit* field, int& out);

  // The result grid: the grid row shown (0-based) and moving it by one.
  void SelectResultRow(int row);
  void ButtonPrevClick() { MoveResult(-1); }
  void ButtonNextClick() { MoveResult(1); }
  // The file the drawing tab shows (absolute path).
  QString drawingPath() const { return drawingPath_; }

  QTabWidget* PageControl;
  QTableWidget* StringGridList;
  QPushButton* ButtonPrev;
  QPushButton* ButtonNext;
  QLabel* Label67;  // name of the current result
  QProgressBar* ProgressBar1;
  QWidget* TabTech;
  QTableWidget* StringGridTechChar;
  QWidget* TabDrawing;
  QPdfView* WebBrowser1;

 protected:
  // A number field that puts the locale's separator in place of a foreign one when left.
  QLineEdit* NumberEdit(const QString& text);
  // A whole-number field: leaving it rounds the text (halves to even; 0 for text that is not a
  // number). With an up-down pair beside it when `box` is given.
  QLineEdit* IntegerEdit(const QString& text, QWidget** box = nullptr, int minimum = 0);
  // The default text of a field with a decimal fraction, in the locale's separator.
  static QString Dec(const char* text);

  // Shows the result of grid row `row` (0-based): technical table and drawing.
  virtual void ShowResult(int row) = 0;
  void MoveResult(int delta);

  // The table's lines from grid row 1 on; the heading row carries "Параметр" and "Значение".
  void FillTechTable(const TTechar& table, int rows);
  // Points the drawing tab at `path`, or at `fallback` when `path` is empty.
  void ShowDrawing(const QString& path, const QString& fallback);
  // The technical grid's lines as it shows them (below its heading row), for printing.
  TTechar ShownTechTable() const;
  // Column widths of the result grid kept in their first proportions on resize.
  void KeepResultColumnProportions();

  bool eventFilter(QObject* watched, QEvent* event) override;

  AppContext& app_;
  intmass st1ColWidths;

 private:
  QPdfDocument* drawing_;
  QLabel* drawingMissing_;
  QString drawingPath_;
};

}  // namespace coolsel::gui
