// The shell-and-tube evaporator's configuration tab: built, filled from a design, rated on its
// own and stored into the list; the list opened and saved, and the configured design printed.
#include "gui/modules/TFormSTEvaps.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/printing/SheetPainter.h"
#include "modules/STEvSheets.h"
#include "numerics/Lang.h"
#include "properties/RefFile.h"
#include "gui/modules/TFormSTEvapsParts.h"

namespace coolsel::gui {

using namespace stevaps;

void TFormSTEvaps::BuildConfigTab() {
  TabConfig = new QWidget(this);
  configTab_ = TabConfig;
  QWidget* tab = TabConfig;
  auto num = [this](const char* t) { return NumberEdit(Dec(t)); };
  auto integer = [this](const char* t) { return IntegerEdit(QString::fromUtf8(t)); };
  EditName = new QLineEdit(QStringLiteral("Новый испаритель"), tab);
  EditStepFront = num("13");
  EditStepDeep = num("11,285");
  CheckBoxStepAuto = new QCheckBox(QStringLiteral("Авто"), tab);
  CheckBoxStepAuto->setChecked(true);
  RadioGroupConfig = new RadioGroup(QStringLiteral("Расположение трубок"),
                                    {QStringLiteral("Шахматное"), QStringLiteral("Коридорное")}, tab);
  RadioGroupConfig->setItemIndex(0);
  EditTubeLength = num("3570");
  EditNPasses = integer("2");
  QWidget* ntubeBox = nullptr;
  EditNtube = IntegerEdit(QStringLiteral("684"), &ntubeBox, 0, 2000);
  EditNRows = integer("30");
  EditNCircuits = integer("2");
  EditDouter = num("9,525");
  EditWallTick = num("0,5");
  CBXTubeMaterial = new QComboBox(tab);
  for (const Material& mt : kTubeMaterials) CBXTubeMaterial->addItem(QString::fromUtf8(mt.name));
  CBXTubeMaterial->setCurrentIndex(0);
  CheckBoxUseTubeFinning = new QCheckBox(QStringLiteral("Внутреннее оребрение"), tab);
  EditFinNum = integer("62");
  EditFinHeightBefore = num("0,2");
  EditFinHeight = num("0,15");
  EditFinTwist = num("18");
  EditNBuffles = integer("21");
  LabelFirstBaffle = new QLabel(QStringLiteral("Первая перегородка, мм"), tab);
  EditFirstBaffleDistance = num("349");
  LabelLastBaffle = new QLabel(QStringLiteral("Последняя перегородка, мм"), tab);
  EditLastBuffleDistance = num("309");
  EditBuffleDistance = new QLineEdit(tab);
  EditBuffleDistance->setReadOnly(true);
  EditBuffleCut = num("0,3");
  EditShellDiameter = num("426");
  EditShellWallThickness = num("10");
  CBXShellMaterial = new QComboBox(tab);
  for (const Material& mt : kShellMaterials) CBXShellMaterial->addItem(QString::fromUtf8(mt.name));
  CBXShellMaterial->setCurrentIndex(1);
  EditShellLength = num("3860");
  EditNTrMax = new QLineEdit(tab);
  EditNTrMax->setReadOnly(true);
  EditDiamNozzles = num("2");
  EditDiamRefIn = num("40");
  EditDiamRefOut = num("100");
  EditDiamLiqInOut = num("200");
  EditLiqInlets = integer("1");
  EditRefConnections = new QLineEdit(tab);
  EditLiqConnections = new QLineEdit(tab);
  EditPrice = num("0");
  CBXCurrency = new QComboBox(tab);
  CBXCurrency->addItems({QStringLiteral("RUB"), QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CNY")});
  CBXCurrency->setCurrentIndex(2);
  EditCoilShellMass = num("0");
  EditMass = num("0");
  EditDimentions = new QLineEdit(tab);
  RadioGroupMethod = new RadioGroup(QStringLiteral("Метод расчета"),
                                    {QStringLiteral("Зонный"), QStringLiteral("Поэлементный")}, tab);
  RadioGroupMethod->setItemIndex(0);

  connect(CheckBoxStepAuto, &QCheckBox::toggled, this, [this] { StepAutoClick(); });
  connect(EditStepFront, &QLineEdit::textChanged, this, [this] { StepAutoClick(); });
  connect(EditShellDiameter, &QLineEdit::textChanged, this, [this] { ShellDiameterChange(); });
  for (QLineEdit* e : {EditNBuffles, EditFirstBaffleDistance, EditLastBuffleDistance, EditTubeLength})
    connect(e, &QLineEdit::textChanged, this, [this] { ChangeInputs(); });

  auto* geometry = new QGridLayout();
  int r = 0;
  auto row = [&](QGridLayout* grid, const char* text, QWidget* w) {
    grid->addWidget(new QLabel(QString::fromUtf8(text), tab), r, 0);
    grid->addWidget(w, r++, 1);
  };
  row(geometry, "Название", EditName);
  row(geometry, "Шаг по фронту, мм", EditStepFront);
  row(geometry, "Шаг в глубину, мм", EditStepDeep);
  geometry->addWidget(CheckBoxStepAuto, r++, 1);
  geometry->addWidget(RadioGroupConfig, r++, 0, 1, 2);
  row(geometry, "Длина трубок, мм", EditTubeLength);
  row(geometry, "Ходов по хладагенту", EditNPasses);
  row(geometry, "Трубок", ntubeBox);
  row(geometry, "Рядов", EditNRows);
  row(geometry, "Контуров", EditNCircuits);
  row(geometry, "Наружный диаметр, мм", EditDouter);
  row(geometry, "Толщина стенки, мм", EditWallTick);
  row(geometry, "Материал трубок", CBXTubeMaterial);
  geometry->addWidget(CheckBoxUseTubeFinning, r++, 0, 1, 2);
  row(geometry, "Число ребер", EditFinNum);
  row(geometry, "Высота ребра до, мм", EditFinHeightBefore);
  row(geometry, "Высота ребра, мм", EditFinHeight);
  row(geometry, "Угол закрутки, град", EditFinTwist);
  geometry->setRowStretch(r, 1);

  auto* shell = new QGridLayout();
  r = 0;
  row(shell, "Перегородок", EditNBuffles);
  shell->addWidget(LabelFirstBaffle, r, 0);
  shell->addWidget(EditFirstBaffleDistance, r++, 1);
  shell->addWidget(LabelLastBaffle, r, 0);
  shell->addWidget(EditLastBuffleDistance, r++, 1);
  row(shell, "Шаг перегородок, мм", EditBuffleDistance);
  row(shell, "Вырез перегородки", EditBuffleCut);
  row(shell, "Диаметр кожуха, мм", EditShellDiameter);
  row(shell, "Стенка кожуха, мм", EditShellWallThickness);
  row(shell, "Материал кожуха", CBXShellMaterial);
  row(shell, "Длина кожуха, мм", EditShellLength);
  row(shell, "Макс. число трубок", EditNTrMax);
  row(shell, "Сопла распределителя, мм", EditDiamNozzles);
  row(shell, "Вход хладагента, мм", EditDiamRefIn);
  row(shell, "Выход хладагента, мм", EditDiamRefOut);
  row(shell, "Патрубки жидкости, мм", EditDiamLiqInOut);
  row(shell, "Входов жидкости", EditLiqInlets);
  row(shell, "Присоединения хладагента", EditRefConnections);
  row(shell, "Присоединения жидкости", EditLiqConnections);
  auto* price = new QHBoxLayout();
  price->addWidget(EditPrice, 1);
  price->addWidget(CBXCurrency);
  shell->addWidget(new QLabel(QStringLiteral("Цена"), tab), r, 0);
  shell->addLayout(price, r++, 1);
  row(shell, "Масса трубок и кожуха, кг", EditCoilShellMass);
  row(shell, "Масса, кг", EditMass);
  row(shell, "Габариты, мм", EditDimentions);
  shell->setRowStretch(r, 1);

  // Results and actions.
  auto* results = new QGridLayout();
  r = 0;
  ComboBoxList = new QComboBox(tab);
  ComboBoxList->setPlaceholderText(QStringLiteral("Список испарителей"));
  connect(ComboBoxList, &QComboBox::activated, this, [this](int k) { FloodConfig(k); });
  results->addWidget(ComboBoxList, r++, 0, 1, 2);
  results->addWidget(RadioGroupMethod, r++, 0, 1, 2);
  ButtonCalc = new QPushButton(QStringLiteral("Расчет"), tab);
  ButtonSave = new QPushButton(QStringLiteral("Сохранить"), tab);
  ButtonPrintCalc = new QPushButton(QStringLiteral("Печать расчета"), tab);
  ButtonPrintProd = new QPushButton(QStringLiteral("Пром распечатка"), tab);
  ButtonPrintCalc->setEnabled(false);
  ButtonPrintProd->setEnabled(false);
  connect(ButtonCalc, &QPushButton::clicked, this, [this] { ButtonCalcSingleClick(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonPrintCalc, &QPushButton::clicked, this, [this] { PrintConfigured(false); });
  connect(ButtonPrintProd, &QPushButton::clicked, this, [this] { PrintConfigured(true); });
  results->addWidget(ButtonCalc, r, 0);
  results->addWidget(ButtonSave, r++, 1);
  results->addWidget(ButtonPrintCalc, r, 0);
  results->addWidget(ButtonPrintProd, r++, 1);
  auto out = [tab] {
    auto* e = new QLineEdit(tab);
    e->setReadOnly(true);
    return e;
  };
  ResultCapacity = out();
  ResultMargin = out();
  ResultTmean = out();
  ResultTRefIn = out();
  ResultLPD = out();
  ResultRefDPTube = out();
  ResultRefDPHeader = out();
  ResultLiqReynolds = out();
  ResultRefVelocityOut = out();
  ResultRefVelocityIn = out();
  ResultRefVelocityStrat = out();
  ResultDensity = out();
  ResultHeatCapacity = out();
  ResultDinVisc = out();
  ResultThermoCond = out();
  EditIntVolume = out();
  EditShellVolume = out();
  EditSurfaceArea = out();
  EditDT = out();
  Edit1 = out();
  LabelDTDP = new QLabel(tab);
  row(results, "Производительность, кВт", ResultCapacity);
  row(results, "Запас, %", ResultMargin);
  row(results, "Т кип. средняя, °C", ResultTmean);
  row(results, "Т хладагента на входе, °C", ResultTRefIn);
  row(results, "DP жидк., кПа", ResultLPD);
  row(results, "DP хлад. в трубках, кПа", ResultRefDPTube);
  row(results, "DP хлад. на входе, кПа", ResultRefDPHeader);
  row(results, "Re жидкости", ResultLiqReynolds);
  row(results, "Скорость паров на выходе, м/с", ResultRefVelocityOut);
  row(results, "Скорость на входе, м/с", ResultRefVelocityIn);
  row(results, "Скорость расслоения, м/с", ResultRefVelocityStrat);
  row(results, "Плотность жидк., кг/м3", ResultDensity);
  row(results, "Теплоемкость, Дж/(кг*К)", ResultHeatCapacity);
  row(results, "Вязкость, сП", ResultDinVisc);
  row(results, "Теплопроводность, Вт/(м*К)", ResultThermoCond);
  row(results, "V по хлад., л", EditIntVolume);
  row(results, "V по жидк., л", EditShellVolume);
  row(results, "Тепл. пов. м^2", EditSurfaceArea);
  row(results, "DT кипения, К", EditDT);
  row(results, "Нужная поверхность, м^2", Edit1);
  results->addWidget(new QLabel(QStringLiteral("DT от DP, К"), tab), r, 0);
  results->addWidget(LabelDTDP, r++, 1);
  results->setRowStretch(r, 1);

  auto* root = new QHBoxLayout(tab);
  root->addLayout(geometry, 1);
  root->addLayout(shell, 1);
  root->addLayout(results, 1);
}

// --- The configuration tab ---

void TFormSTEvaps::FloodConfig(int k) {
  STEvModuleState& m = STEvModule();
  if (k < 0 || k >= int(m.List.size())) return;
  const MainProperty& d = m.List[std::size_t(k)].Main;
  auto mm = [](double v) { return General(v * 1000); };
  // The entry's own pitches: "Авто" would write over the one across the rows.
  CheckBoxStepAuto->setChecked(false);
  EditName->setText(L(d.Name));
  EditStepFront->setText(mm(d.Sfx));
  EditStepDeep->setText(mm(d.Sdx));
  RadioGroupConfig->setItemIndex(d.Configurationx == 1 ? 1 : 0);
  EditTubeLength->setText(mm(d.TubeLength));
  EditNPasses->setText(QString::number(d.NPassesX));
  EditNtube->setText(QString::number(d.Ntubex));
  EditNRows->setText(QString::number(d.NRowsx));
  EditNCircuits->setText(QString::number(d.CircuitX));
  EditDouter->setText(mm(d.DnarX));
  EditWallTick->setText(mm(d.WallTickX));
  CBXTubeMaterial->setCurrentIndex(std::max(0, MaterialIndex(kTubeMaterials, d.DensityTr)));
  CheckBoxUseTubeFinning->setChecked(d.FinEnable);
  EditFinNum->setText(QString::number(d.FinNum));
  EditFinHeightBefore->setText(mm(double(d.FinHeightBefore)));
  EditFinHeight->setText(mm(double(d.FinHeight)));
  EditFinTwist->setText(General(double(d.FinTwist) * 180 / std::numbers::pi));
  EditNBuffles->setText(QString::number(d.NBaffles));
  EditFirstBaffleDistance->setText(mm(d.FirstBaffleDistance));
  EditLastBuffleDistance->setText(mm(d.LastBaffleDistance));
  EditBuffleCut->setText(General(d.BaffleCut));
  EditShellDiameter->setText(mm(d.ShellDiameter));
  EditShellWallThickness->setText(mm(d.ShellWallThickness));
  CBXShellMaterial->setCurrentIndex(std::max(0, MaterialIndex(kShellMaterials, d.DensityShell)));
  EditShellLength->setText(mm(d.ShellLength));
  EditDiamNozzles->setText(mm(d.DiamNozzles));
  EditDiamRefIn->setText(mm(d.DiamRefin));
  EditDiamRefOut->setText(mm(d.DiamRefOut));
  EditDiamLiqInOut->setText(mm(d.DiamLiqInOutlet));
  EditLiqInlets->setText(QString::number(d.LiqInletNumber));
  EditRefConnections->setText(L(d.InOutRefDimentions));
  EditLiqConnections->setText(L(d.InOutLiqDimentions));
  EditPrice->setText(General(d.Price));
  const int currency = CBXCurrency->findText(L(d.Currency));
  if (currency >= 0) CBXCurrency->setCurrentIndex(currency);
  EditMass->setText(General(d.massInst));
  EditDimentions->setText(L(d.Dimentions));
  m.CurrentIndex = k;
  ChangeInputs();
}

bool TFormSTEvaps::InsertSTEvaporator() {
  STEvModuleState& m = STEvModule();
  if (!ReadInputData()) return false;
  if (!m.Inputs.Ref) return false;
  m.CurrentOwn = STEvProperty(m.STEvDesign, *m.Inputs.Ref, m.Inputs.Liquid, m.Inputs.In);
  m.CurrentIndex = -1;
  m.HasCurrent = true;
  STEvProperty& d = m.CurrentOwn;
  d.Previous();
  d.massCalculate = Num(EditCoilShellMass->text());
  d.enable = true;
  return true;
}

void TFormSTEvaps::ButtonCalcSingleClick() {
  if (!InsertSTEvaporator()) return;
  STEvProperty& d = STEvModule().CurrentOwn;
  if (d.enable) {
    if (RadioGroupMethod->itemIndex() == 1)
      d.MSolve();
    else
      d.MainSolve();
  }
  d.Liq.Messages = {};
  EditDT->setText(Fixed(d.DTOnlyEvap(), 2));
  Edit1->setText(Fixed(d.enable ? d.ExtArea() * (1 - d.Margin / 100) : 0, 4));
  ResultCapacity->setText(Fixed(d.Capacity / 1000, 2));
  ResultMargin->setText(Fixed(d.Margin, 2));
  ResultTmean->setText(Fixed(d.tm, 2));
  ResultTRefIn->setText(Fixed(d.tStart, 2));
  LabelDTDP->setText(General(d.DTDP) + QStringLiteral("K"));
  ResultRefDPTube->setText(Fixed(d.RefPD / 1000, 1));
  ResultLiqReynolds->setText(Fixed(d.ReLiqAv, 0, 10));
  ResultRefVelocityOut->setText(Fixed(d.wRefOut, 2));
  ResultRefVelocityIn->setText(Fixed(d.wRefIn, 2));
  ResultRefVelocityStrat->setText(Fixed(d.wRefStrat, 2));
  ResultRefDPHeader->setText(Fixed(d.HPD / 1000, 0));
  ResultLPD->setText(Fixed(d.LPD / 1000, 0));
  ResultDensity->setText(Fixed(d.DensityLiqAv, 1));
  ResultHeatCapacity->setText(Fixed(d.HeatCapacityLiqAv, 1));
  ResultDinVisc->setText(Fixed(d.DinViscLiqAv * 1000, 2));
  ResultThermoCond->setText(Fixed(d.ThermoCondLiqAv, 2));
  EditCoilShellMass->setText(Fixed(d.massCalculate, 0, 10));
  EditDimentions->setText(L(d.Main.Dimentions));
  EditPrice->setText(Fixed(d.Main.Price, 2, 10));
  EditIntVolume->setText(Fixed(d.InTubesVolume() * 1000, 1));
  EditShellVolume->setText(Fixed(d.InShellVolume() * 1000, 1));
  EditSurfaceArea->setText(Fixed(d.ExtArea(), 1));
  if (d.codemistake != 0) ShowMessage(this, L(d.messmistake));
  ButtonPrintCalc->setEnabled(true);
  ButtonPrintProd->setEnabled(true);
  FlushMessages();
}

void TFormSTEvaps::ButtonSaveClick() {
  if (!InsertSTEvaporator()) return;
  STEvModuleState& m = STEvModule();
  const int n = int(m.List.size());
  const int selected = ComboBoxList->currentIndex();
  auto append = [&](const QString& proposal, bool selectIt) {
    QString name = proposal;
    if (!askText(QStringLiteral("Введите название испарителя"), QStringLiteral("имя"), name)) return;
    STEvProperty d = m.CurrentOwn;
    d.Main.Name = CutTo100(name.toStdString());
    d.Main.ListImage.clear();
    m.List.push_back(std::move(d));
    ComboBoxList->addItem(L(m.List.back().Main.Name));
    if (selectIt) ComboBoxList->setCurrentIndex(n);
  };
  if (selected < 0 || selected >= n) {
    append(EditName->text() + QString::number(n + 1), true);
    return;
  }
  const auto answer = Ask(this, QStringLiteral("Сохранить текущий (Yes) или добавить новый (No)?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::No) {
    append(QStringLiteral("Испаритель_") + QString::number(n + 1), true);
  } else if (answer == QMessageBox::Yes) {
    STEvProperty d = m.CurrentOwn;
    const MainProperty& old = m.List[std::size_t(selected)].Main;
    // What the tab does not show stays as the entry had it.
    d.Main.Imagelink = old.Imagelink;
    d.Main.DrawingLink = old.DrawingLink;
    d.Main.aktual = old.aktual;
    d.Main.ShellDensity = old.ShellDensity;
    d.Main.CoefAlfa = old.CoefAlfa, d.Main.CoefDP = old.CoefDP;
    d.Main.CoefposAlfa = old.CoefposAlfa, d.Main.CoefPosDp = old.CoefPosDp;
    d.Main.r = old.r, d.Main.i = old.i, d.Main.s = old.s, d.Main.b = old.b;
    d.Main.ListImage = old.ListImage;
    d.Main.Name = CutTo100(ComboBoxList->currentText().toStdString());
    m.List[std::size_t(selected)] = std::move(d);
  }
}

// --- The list ---

void TFormSTEvaps::FillListCombo() {
  ComboBoxList->clear();
  for (const STEvProperty& d : STEvModule().List) ComboBoxList->addItem(L(d.Main.Name));
  ComboBoxList->setCurrentIndex(-1);
}

void TFormSTEvaps::OpenSTEvList(const QString& path) {
  STEvList records;
  std::string error;
  if (ReadSTEvListFile(path.toStdString(), records, error) == ReadStatus::Failed) {
    ShowMessage(this, L(error), MsgKind::Error);
    return;
  }
  STEvModule().ReplaceList(STEvModelsOf(records));
  FillListCombo();
}

namespace {

QFont ReportFont(const QWidget* w) {
  QFont f = w->font();
  f.setPointSize(8);
  return f;
}

}  // namespace

void TFormSTEvaps::PrintConfigured(bool full) {
  STEvModuleState& m = STEvModule();
  if (!m.HasCurrent) return;
  STEvProperty& d = m.CurrentOwn;
  const TTechar report = full ? d.fullReport(Lang(), DecimalSep()) : d.shortReport(Lang(), DecimalSep());
  const std::string name = d.Main.Name;
  const int lang = Lang();
  PrintSheet(
      this, [name, report, lang](const std::string& when) { return STEvReportSheet(name, report, lang, when); },
      ReportFont(this));
}

}  // namespace coolsel::gui
