// The fan catalogue editor: one list of fans read from and saved to "Fans.dcdat" of the data
// root; a fan is chosen, its curve and data edited in the form and stored back by name. Closing
// it with fans added or deleted but the list not saved asks whether to save (gui/UnsavedEdits.h).
#pragma once

#include <QWidget>
#include <functional>

#include "engines/FanCatalogue.h"
#include "gui/shell/UnsavedEdits.h"
#include "gui/shell/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QChartView;
class QLineSeries;

namespace coolsel::gui {

class TFormFans : public QWidget, public UnsavedEdits {
  Q_OBJECT
 public:
  explicit TFormFans(AppContext& app, QWidget* parent = nullptr);

  // Captions from the language table; run on every showing and by the launcher's language commands.
  void FillCaptions();

  // Commands.
  void ButtonOpenFunListClick();
  void ButtonSaveFunListClick();
  void ComboBoxFunChooseChange();
  void ButtonAddFunClick();
  void ButtonDeleteFunListClick();
  void ButtonAddPointClick();
  void ButtonRemovePointClick();
  void ButtonCheckCurveClick();

  // The form from a record, and a record from the form under the given name.
  void FormFill(const PropFan& fan);
  void FanFill(PropFan& fan, const QString& name) const;

  // The name of a new fan: the input box, replaceable so tests do not block on it. Gets the
  // proposed name; returns false when cancelled (the proposed name is then kept).
  std::function<bool(QString& name)> askName;

  FanArray FunList;  // the editor's list, in file order
  QString fileName() const;

  QComboBox* ComboBoxFunChoose;
  QPushButton* ButtonAddFun;
  QPushButton* ButtonSaveFunList;
  QPushButton* ButtonOpenFunList;
  QPushButton* ButtonDeleteFunList;
  QTableWidget* StringGrid1;
  QPushButton* ButtonAddPoint;
  QPushButton* ButtonRemovePoint;
  QPushButton* ButtonCheckCurve;
  QChartView* Chart1;
  QLineSeries* Series1;
  QLineEdit* Edit5;  // input power
  QLineEdit* EditMaxCurrent;
  QLineEdit* EditDiametr;
  QLineEdit* EditNoiseLevel;
  QLineEdit* EditMass;
  QComboBox* ComboBoxFunTypeChoose;
  QComboBox* ComboBoxVoltage;
  QComboBox* ComboBoxPoleNumber;
  QLabel* LabelPower;
  QLabel* LabelFunType;
  QLabel* LabelMaxCurrent;
  QLabel* LabelPole;
  QLabel* LabelDiametr;
  QLabel* LabelVoltage;
  QLabel* LabelMass;
  QLabel* LabelNoiseLevel;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  QString UnsavedQuestion() const override;
  bool SaveEdits() override;
  void DiscardEdits() override;

 private:
  void FillChooser();
  // The list written to the file; false (after the message or the refusal) when it was not.
  bool SaveList();
  // The list re-read and its first fan shown, as on showing.
  void Reload();

  AppContext& app_;
  // Set when the last Open met a damaged file: saving over it then needs a confirmation.
  QString unreadFile_;
};

}  // namespace coolsel::gui
