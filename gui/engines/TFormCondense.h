// The catalogue condenser window: the quick selection of air-cooled condensers from catalogue
// ratings (engines/Condense.h). Conditions and filters on the left; five series picture panels
// (a click opens the series' description in the information window, the check box on each
// panel mirrors the series list) until a selection lists the suitable models; the technical
// table with the manual choice and the model's picture, the drawing tab with zoom and print, and
// "Печать" of the technical sheet. The window only reads its fields, calls the core and shows
// the results. The catalogue is read from the data root at every showing and every "Подбор".
#pragma once

#include <QImage>
#include <array>
#include <functional>

#include "engines/Condense.h"
#include "gui/modules/SelectionWindowBase.h"
#include "modules/SheetLayout.h"

class QAction;
class QScrollArea;
class QToolButton;

namespace coolsel::gui {

// The up-down pair beside a number field: a step moves the field's value, rounded to a whole
// number (text that is not a number counts as 0), by `increment` and keeps it within
// minimum…maximum; the arrow keys in the field step too. Typed values are not limited.
class UpDown : public QWidget {
 public:
  UpDown(QLineEdit* buddy, int minimum, int maximum, int increment, QWidget* parent);
  // +1 up, -1 down.
  void Step(int direction);

  const int Min, Max, Increment;
  QToolButton* ButtonUp;
  QToolButton* ButtonDown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* buddy_;
};

class TFormCondense : public SelectionWindowBase {
  Q_OBJECT
 public:
  explicit TFormCondense(AppContext& app, QWidget* parent = nullptr);

  // Handlers.
  void Button3Click();  // "Подбор"
  void chooseClick() override { Button3Click(); }
  void ChangeInputs() override;
  bool ReadInputData() override;
  LiquidCoilProperty* CurrentDesign() override { return nullptr; }
  void CheckListBox1ClickCheck(int item);
  void PanelCheckClick(int series);
  void SeriesPanelClick(int series);
  void ComboBoxModelChange(int index);
  void Edit5Change();
  void ZoomClick(double factor);
  void PrintClick();         // menu "Печать"
  void PrintDrawingClick();  // "Распечатать чертеж"

  // Replaceable for tests: the print of the technical sheet and of the picture (true: printed).
  std::function<bool(const Sheet& sheet)> printSheet;
  std::function<bool(const QImage& picture, const QString& title)> printPicture;

  // Conditions and filters.
  QLineEdit* Duty;
  UpDown* UpDownDuty;  // step 10, 0…1500
  QLineEdit* Ambient;
  UpDown* UpDownAmbient;  // step 1, −21…100
  QLineEdit* Condens;
  QComboBox* ComboBox1;         // refrigerant
  CheckListBox* CheckListBox1;  // series
  CheckListBox* CheckListBox2;  // poles
  CheckListBox* CheckListBox3;  // circuits
  CheckListBox* CheckListBox4;  // connection
  QCheckBox* CheckBox1;         // "Ограничения по шуму"
  QLineEdit* Edit1;             // noise limit
  QLineEdit* Edit2;             // ΔT tolerance
  QLabel* LabelEdit3;
  QLineEdit* Edit3;          // duct resistance (centrifugal series)
  QCheckBox* CheckBox4;      // "Учитывать перепад dT"
  QCheckBox* CheckBox3;      // "По минимальной цене"
  QCheckBox* LDeliveryTime;  // "Только актуальные модели"
  QCheckBox* CheckBox2;      // the internal tolerance switch (not shown)
  QLineEdit* Edit5;          // discount, %
  QPushButton* Button3;      // "Подбор"
  QLabel* LabelStatus;
  std::array<PicturePanel*, 5> Panels{};
  std::array<QCheckBox*, 5> PanelChecks{};
  // Technical tab: the manual choice and the picture.
  QComboBox* ComboBoxModel;
  QLabel* Image1;
  QPushButton* ButtonPrintPicture;
  // Drawing tab.
  QPushButton* ButtonPlus;
  QPushButton* ButtonMinus;
  QPushButton* ButtonPrintDrawing;
  QAction* NPrint;

  // State.
  CondenseCatalogue Catalogue;
  CondenseInputs In;
  CondenseRun Run;
  int ShownModel = -1;  // catalogue position of the model in the technical table; -1: none

 protected:
  void showEvent(QShowEvent* event) override;
  void ShowResult(int row) override;

 private:
  // Leaving a number field: text that is not a non-zero number becomes "0".
  void ZeroWhenNotNumber(QLineEdit* field);
  void ReadCatalogue();
  void ShowModel(int k);
  void FillManualChoice();
  void SetStatus(const QString& text, const QColor& colour);
  QImage picture_;
  std::array<QImage, 5> seriesPictures_;
  QList<int> manual_;
};

}  // namespace coolsel::gui
