// The liquid window of the chillers page ("Задание температур жидкости и расхода"): entering and
// leaving temperature, the flow and its unit, the liquid with its concentration and the exchanger
// type. "Рассчитать производительность" shows the capacity; "Применить" hands the result to the
// machine window (onApply), which fills its chillers page and selects.
#pragma once

#include <QDialog>
#include <functional>

#include "machines/ChillerLiquid.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace coolsel::gui {

class RadioGroup;

// What "Применить" hands over: the result and the texts the chillers page shows.
struct LiquidApply {
  ChillerLiquidResult result;
  QString liquid, flow, tin, tout;
  int exchanger = kExchangerAll;
};

class TForm8 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm8(QWidget* parent = nullptr);
  ChillerLiquidInput ReadInput() const;
  // "Рассчитать производительность": false (after the message) when data are missing.
  bool CalcClick();
  void ApplyClick();  // "Применить"
  void ExchangerChanged();

  QLineEdit* EditTin;
  QLineEdit* EditTout;
  QLineEdit* EditFlow;
  RadioGroup* RadioFlowKind;  // "Массовый расход", "Объемный расход"
  QComboBox* ComboFlowUnit;
  QComboBox* ComboLiquid;
  QLineEdit* EditConcentration;
  QComboBox* ComboExchanger;
  QLineEdit* EditCapacity;
  QPushButton* ButtonCalc;
  QPushButton* ButtonApply;
  std::function<void(const LiquidApply&)> onApply;

 private:
  void FillFlowUnits();
  double margin_ = 0;
  ChillerLiquidResult last_;
};

}  // namespace coolsel::gui
