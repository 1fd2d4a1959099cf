// The charts window: the in-tube boiling coefficients of one refrigerant over enthalpy, so an
// engineer can inspect the correlations the evaporator models use before trusting a rating.
// Series1 is the nucleate pool-boiling coefficient (a horizontal line), Series2 the in-tube
// coefficient through liquid, two-phase and vapour, Series3 the mean two-phase coefficient
// between x1 and x2 drawn over their enthalpies; Series4 to Series6 stay empty.
#pragma once

#include <QWidget>

#include "correlations/BoilingChart.h"
#include "gui/shell/WindowRegistry.h"
#include "properties/Refrigerant.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;

namespace coolsel::gui {

class TFormCharts : public QWidget {
  Q_OBJECT
 public:
  explicit TFormCharts(AppContext& app, QWidget* parent = nullptr);

  // Handlers.
  void ComboBox1Change();  // loads the chosen refrigerant, rewrites the pressure
  void EditTChange();      // rewrites the pressure
  void Button1Click();     // "Строить"

  TRef Ref;           // the refrigerant being inspected
  BoilingChart Last;  // what the last "Строить" drew

  QComboBox* ComboBox1;
  QLineEdit* EditT;
  QLineEdit* EditPressure;
  QLineEdit* EditTwall;
  QLineEdit* EditMassFlow;
  QLineEdit* EditDiameter;
  QLineEdit* EditVmin;
  QLineEdit* EditV;
  QLineEdit* EditX1;
  QLineEdit* EditX2;
  QPushButton* Button1;
  QChartView* Chart1;
  QLineSeries* Series1;
  QLineSeries* Series2;
  QLineSeries* Series3;
  QLineSeries* Series4;
  QLineSeries* Series5;
  QLineSeries* Series6;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillRefrigerants();
  void FitAxes();

  AppContext& app_;
};

}  // namespace coolsel::gui
