// The catalogue air-cooler window: direct-expansion unit coolers chosen from catalogue ratings
// (engines/DirectCooler.h). The inputs, "Подбор", the progress bar and the chosen model's name
// above three tabs: "Список выбора" (eight series panels, replaced by the result list after a
// selection), "Технические характеристики" (41 rows) and "Чертеж воздухоохладителя". A check in
// the series list or a refrigerant change moves the other controls by the family rules. The
// catalogue is read anew at every showing (which also undoes the R23 capacities a selection
// wrote into it).
#pragma once

#include <QImage>
#include <array>
#include <functional>
#include <memory>

#include "engines/DirectCooler.h"
#include "gui/modules/SelectionWindowBase.h"
#include "shell/DataSources.h"
#include "modules/SheetLayout.h"

class QAction;

namespace coolsel::gui {

class TFormDirectCooler : public SelectionWindowBase {
  Q_OBJECT
 public:
  explicit TFormDirectCooler(AppContext& app, QWidget* parent = nullptr);

  // Handlers.
  void FormShow();
  void Button1Click();  // "Подбор"
  void chooseClick() override { Button1Click(); }
  void ChangeInputs() override { ChangeParametrs(); }
  void ChangeParametrs();
  bool ReadInputData() override;
  LiquidCoilProperty* CurrentDesign() override { return nullptr; }
  void CheckListBox1ClickCheck(int item);
  void ComboBox1Change();
  void PanelClick(int series);
  void Printeasy();
  void readCoolerTable();
  void ButtonRefreshClick();  // "Обн базу": the cache rewritten from the Coolers database

  // Replaceable for tests: the print of the technical sheet (true: printed).
  std::function<bool(const Sheet& sheet)> printSheet;

  QLineEdit* Edit1;  // Tevap
  QLineEdit* Edit2;  // Tair
  QLineEdit* Edit3;  // Tliq
  QLineEdit* Edit4;  // required capacity, W
  QLineEdit* Edit5;  // capacity window, %
  QLineEdit* Edit6;
  QLabel* LabelEdit1;
  QLabel* LabelEdit2;
  QLabel* LabelEdit3;
  QComboBox* ComboBox1;
  CheckListBox* CheckListBox1;     // series
  CheckListBox* CheckListBox2;     // fin pitches
  QCheckBox* CheckBox1;            // "По min цене"
  QCheckBox* CheckBox2;            // "Только актуальные модели"
  QCheckBox* CheckBoxConsttrains;  // "Ограничения по Ткип"
  QPushButton* Button1;
  QLabel* LabelChosen;  // "Выбранная модель:"
  QLabel* Label14;
  std::array<PicturePanel*, kCoolerSeriesCount> Panels{};
  std::array<QCheckBox*, kCoolerSeriesCount> PanelChecks{};
  QAction* NPrint;
  QPushButton* ButtonRefresh;  // hidden maintenance button

  // State.
  std::unique_ptr<TDataModule1> DataModule1;  // opened at the first refresh
  CoolersMass Coolers;
  CoolerInputs In;
  CoolerSelection Selection;
  bool ModelChosen = false;
  QString Column4Header = QString::fromUtf8(kCoolerThrowHeader);

 protected:
  void showEvent(QShowEvent* event) override;
  void ShowResult(int row) override;

 private:
  CoolerControls Controls() const;
  void ApplyControls(const CoolerControls& c);
  void SyncPanels();
  void WriteHeaders();
  std::array<QImage, kCoolerSeriesCount> pictures_;
};

}  // namespace coolsel::gui
