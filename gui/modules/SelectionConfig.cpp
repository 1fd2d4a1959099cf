// The configuration tab of a liquid-coil window: the coil block, headers, air and fans, the data
// that do not enter the rating, the list with its buttons and the single rating's results; a
// design read from the fields and shown in them. The tube and fin materials live here too.
#include "gui/modules/SelectionWindowBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engines/FanCatalogue.h"
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

// --- Materials ---

int MaterialByDensity(double density) {
  for (int i = 0; i < 3; ++i)
    if (kCoilMaterials[i].density == density) return i;
  return -1;
}

void FillMaterialCombo(QComboBox* combo) {
  for (const CoilMaterial& m : kCoilMaterials) combo->addItem(QString::fromUtf8(m.name));
}

// --- The configuration tab ---

CoilConfigFields SelectionWindowBase::BuildCoilConfig(QWidget* tab, const CoilConfigDefaults& d,
                                                      const CoilConfigNames& names) {
  configTab_ = tab;
  CoilConfigFields f{};
  auto text = [](const char* t) { return Dec(t); };
  auto caption = [tab](const QString& t) { return new QLabel(t, tab); };
  QWidget* coilBox = nullptr;
  QWidget* ntubeBox = nullptr;
  QWidget* incountBox = nullptr;
  QWidget* nrowsBox = nullptr;
  f.CoilCount = IntegerEdit(text(d.coils), &coilBox, 1);
  f.Dnar = NumberEdit(text(d.dnar));
  f.WallThick = NumberEdit(text(d.wall));
  for (QLineEdit* e : {f.Dnar, f.WallThick})
    connect(e, &QLineEdit::textChanged, e, [e] {
      std::string t = e->text().toStdString();
      FixDecimalSeparator(t, DecimalSep());
      if (Q(t) != e->text()) e->setText(Q(t));
    });
  f.Ntube = IntegerEdit(text(d.ntube), &ntubeBox, 1);
  f.InCount = IntegerEdit(text(d.incount), &incountBox, 1);
  f.Nrows = IntegerEdit(text(d.nrows), &nrowsBox, 1);
  f.FinLength = NumberEdit(text(d.finLength));
  f.Sd = NumberEdit(text(d.sd));
  f.Sf = NumberEdit(text(d.sf));
  f.Arrangement = new RadioGroup(QStringLiteral("Расположение пучков"), {QStringLiteral("Шахматное"), QStringLiteral("Коридорное")}, tab);
  f.Arrangement->setItemIndex(d.arrangement);
  f.TubeMaterial = new QComboBox(tab);
  f.FinMaterial = new QComboBox(tab);
  FillMaterialCombo(f.TubeMaterial);
  FillMaterialCombo(f.FinMaterial);
  f.TubeMaterial->setCurrentIndex(0);
  f.FinMaterial->setCurrentIndex(1);
  f.FinStep = NumberEdit(text(d.finStep));
  f.FinThick = NumberEdit(text(d.finThick));
  f.LamelType = new QComboBox(tab);
  f.LamelType->addItems({QStringLiteral("Плоская ламель"), QStringLiteral("Волнистая тип1"), QStringLiteral("Просечная тип1")});
  f.LamelType->setCurrentIndex(d.lamelType);
  f.CollDiam = NumberEdit(text(d.collDiam));
  f.NozzleDiam = NumberEdit(text(d.nozzleDiam));
  f.Inlets = IntegerEdit(text(d.inlets));

  f.geometry = new QGridLayout();
  int r = 0;
  auto addRow = [&](const QString& label, QWidget* a, QWidget* b = nullptr) {
    f.geometry->addWidget(caption(label), r, 0);
    f.geometry->addWidget(a, r, 1);
    if (b) f.geometry->addWidget(b, r, 2);
    ++r;
  };
  addRow(QStringLiteral("Количество койлов, шт"), coilBox);
  addRow(QStringLiteral("Нар. диам. трубок, мм"), f.Dnar);
  addRow(QStringLiteral("Толщ. стенки трубки, мм"), f.WallThick);
  addRow(QStringLiteral("Трубок в ряду, шт"), ntubeBox);
  addRow(QStringLiteral("Количество заходов"), incountBox);
  addRow(QStringLiteral("Количество рядов"), nrowsBox);
  addRow(QStringLiteral("Длина оребренной части, мм"), f.FinLength);
  addRow(QStringLiteral("Шаг по глубине Х фронту, мм"), f.Sd, f.Sf);
  f.geometry->addWidget(f.Arrangement, r++, 0, 1, 3);
  addRow(QStringLiteral("Материал трубок"), f.TubeMaterial);
  addRow(QStringLiteral("Материал ламелей"), f.FinMaterial);
  addRow(QStringLiteral("Шаг/толщина ламелей, мм"), f.FinStep, f.FinThick);
  addRow(QStringLiteral("Тип ламелей"), f.LamelType);
  addRow(QStringLiteral("Диаметр коллектора, мм"), f.CollDiam);
  addRow(QStringLiteral("Диаметр входа/выхода, мм"), f.NozzleDiam);
  addRow(QStringLiteral("Количество входов"), f.Inlets);
  f.geometry->setRowStretch(r, 1);

  f.AirFlowType =
      new RadioGroup(QStringLiteral("Тип расхода"), {QStringLiteral("Расход на входе"), QStringLiteral("Вентиляторы")}, tab);
  f.AirFlow = NumberEdit(text(d.airFlow));
  f.Fan = new QComboBox(tab);
  f.Fan->setMinimumWidth(200);
  connect(f.Fan, &QComboBox::activated, this, [this] { ApplyFan(); });
  f.FanCount = IntegerEdit(QStringLiteral("1"), &f.FanCountBox, 1);

  f.Price = NumberEdit(QStringLiteral("0"));
  f.MassFanCoil = NumberEdit(QString());
  f.MassFanCoil->setReadOnly(true);
  f.MassFull = NumberEdit(QString());
  f.Noise = NumberEdit(QString());
  f.Dimensions = new QLineEdit(tab);
  f.Connections = new QLineEdit(tab);
  f.Power = NumberEdit(QString());
  f.Volume = NumberEdit(QString());
  f.Surface = NumberEdit(QString());
  // A change of these copies the typed input power into the configured design.
  for (QLineEdit* e : {f.Power, f.Volume, f.Surface})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (FanCoilProperty* c = CurrentDesign()) c->CoilPower = Num(config_.Power->text());
    });

  f.air = new QGridLayout();
  r = 0;
  f.air->addWidget(f.AirFlowType, r++, 0, 1, 2);
  f.air->addWidget(caption(QStringLiteral("Расх. возд. куб.м/ч")), r, 0);
  f.air->addWidget(f.AirFlow, r++, 1);
  f.air->addWidget(caption(QStringLiteral("Вентилятор")), r, 0);
  f.air->addWidget(f.Fan, r++, 1);
  f.air->addWidget(caption(QStringLiteral("Количество вентиляторов")), r, 0);
  f.air->addWidget(f.FanCountBox, r++, 1);
  f.data = new QGroupBox(QStringLiteral("Данные не влияющие на расчет"), tab);
  f.dataGrid = new QGridLayout(f.data);
  const std::pair<const char*, QLineEdit*> dataRows[] = {{"Цена, евро", f.Price},
                                                         {"Масса койлов с вентиляторами, кг", f.MassFanCoil},
                                                         {"Масса полная, кг", f.MassFull},
                                                         {"Уровень шума, дБа", f.Noise},
                                                         {"Размеры, мм", f.Dimensions},
                                                         {"Присоединения", f.Connections},
                                                         {"Потребляемая мощность, кВт", f.Power},
                                                         {"Внутренний объем, л", f.Volume},
                                                         {"Площадь поверхности, кв.м", f.Surface}};
  int dr = 0;
  for (auto [label, e] : dataRows) {
    f.dataGrid->addWidget(new QLabel(QString::fromUtf8(label), f.data), dr, 0);
    f.dataGrid->addWidget(e, dr++, 1, 1, 2);
  }
  f.air->addWidget(f.data, r++, 0, 1, 2);
  f.air->setRowStretch(r, 1);

  f.List = new QComboBox(tab);
  f.List->setPlaceholderText(QString::fromUtf8(d.listText));
  f.List->setToolTip(QString::fromUtf8(d.listHint));
  f.List->setMinimumWidth(240);
  f.Calc = new QPushButton(QStringLiteral("Расчет"), tab);
  f.Save = new QPushButton(QStringLiteral("Сохранить"), tab);
  f.PrintWorking = new QPushButton(QStringLiteral("Пром распечатка"), tab);
  f.PrintCustomer = new QPushButton(QStringLiteral("Печать расчета"), tab);
  f.PrintCustomer->setEnabled(false);

  auto result = [this] {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    return e;
  };
  f.Capacity = result();
  f.TLiqOut = result();
  f.TAirOut = result();
  f.DpLiq = result();
  f.DpHead = result();
  f.DpAir = result();
  f.Reynolds = result();
  f.Pressure = result();
  f.Density = result();
  f.HeatCapacity = result();
  f.DinVisc = result();
  f.ThermoCond = result();
  f.results = new QGroupBox(QStringLiteral("Результаты расчета"), tab);
  f.resultGrid = new QGridLayout(f.results);
  const std::pair<const char*, QLineEdit*> resultRows[] = {{"Производительность, кВт", f.Capacity},
                                                           {"Т. вых. жидкости, °C", f.TLiqOut},
                                                           {"Т. вых. воздуха, °C", f.TAirOut},
                                                           {"Сопр. по жидкости, кПа", f.DpLiq},
                                                           {"в т.ч. коллекторов, кПа", f.DpHead},
                                                           {"Сопр. по воздуху, Па", f.DpAir},
                                                           {"Число Рейнольдса", f.Reynolds},
                                                           {"Атм. давление, Па", f.Pressure},
                                                           {"Плотность, кг/куб.м", f.Density},
                                                           {"Теплоемкость, Дж/(кг*К)", f.HeatCapacity},
                                                           {"Дин. вязкость, сП", f.DinVisc},
                                                           {"Теплопроводность, Вт/(м*К)", f.ThermoCond}};
  int rr = 0;
  for (auto [label, e] : resultRows) {
    f.resultGrid->addWidget(new QLabel(QString::fromUtf8(label), f.results), rr, 0);
    f.resultGrid->addWidget(e, rr++, 1);
  }
  f.actions = new QVBoxLayout();
  f.actions->addWidget(f.List);
  auto* buttons = new QGridLayout();
  buttons->addWidget(f.Calc, 0, 0);
  buttons->addWidget(f.Save, 0, 1);
  buttons->addWidget(f.PrintWorking, 1, 0);
  buttons->addWidget(f.PrintCustomer, 1, 1);
  f.actions->addLayout(buttons);
  f.actions->addWidget(f.results);
  f.actions->addStretch(1);

  auto* root = new QHBoxLayout(tab);
  root->addLayout(f.geometry, 3);
  root->addLayout(f.air, 3);
  root->addLayout(f.actions, 3);

  config_ = f;
  Bind(f, names);
  connect(f.AirFlowType, &RadioGroup::changed, this, [this] { AirFlowTypeClick(); });
  f.AirFlowType->setItemIndex(0);
  return f;
}

void SelectionWindowBase::AddResultRows(QGridLayout* grid, QWidget* captions, const std::vector<ResultRow>& rows) {
  int r = grid->rowCount();
  for (const ResultRow& row : rows) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    auto* label = new QLabel(QString::fromUtf8(row.caption), captions);
    *row.field = e;
    if (row.label) *row.label = label;
    grid->addWidget(label, r, 0);
    grid->addWidget(e, r++, 1);
  }
}

void SelectionWindowBase::ShowSingleCapacity(const SingleCapacity& r, LiquidDerived which, int outletDigits) {
  const CoilConfigFields& f = config_;
  if (which == LiquidDerived::Duty) return;  // no capacity call: the results stay as they were
  f.Capacity->setText(Fixed(r.Capacity / 1000, which == LiquidDerived::TLiqOut ? outletDigits : 1, 4));
  f.TLiqOut->setText(Fixed(r.tliqoutlet, 1, 4));
  const double rated = which == LiquidDerived::TLiqOut ? r.tliqoutlet
                       : which == LiquidDerived::Flow  ? r.LiqVolFlow * 3600
                                                       : r.tliqinlet;
  DerivedField(which)->setText(Fixed(rated, 1, 4));
  if (r.CapacityCalled && r.Code != kCoilOk) ShowMessage(this, Q(r.Message));
}

void SelectionWindowBase::AirFlowTypeClick() {
  const CoilConfigFields& f = config_;
  const bool fans = f.AirFlowType->itemIndex() == 1;
  f.FanCount->setEnabled(fans);
  f.FanCountBox->setEnabled(fans);
  f.Fan->setEnabled(fans);
  if (!fans) {
    f.Fan->setCurrentIndex(-1);
    f.Fan->setPlaceholderText(QStringLiteral("По расходу"));
  }
}

bool SelectionWindowBase::ReadCoilBlock(Geometry& g, double& collDiam, double& nozzleDiam, int32_t& inlets) {
  const CoilConfigFields& f = config_;
  double coll = 0, nozzle = 0;
  int n = 0;
  if (!RequiredNumber(f.CollDiam, coll) || !RequiredNumber(f.NozzleDiam, nozzle) || !RequiredInteger(f.Inlets, n)) return false;
  collDiam = coll / 1000;
  nozzleDiam = nozzle / 1000;
  inlets = n;
  auto whole = [](QLineEdit* e) { return int32_t(std::nearbyint(Num(e->text()))); };
  g.Sdx = Num(f.Sd->text()) / 1000;
  g.Sfx = Num(f.Sf->text()) / 1000;
  g.Nrowsx = whole(f.Nrows);
  g.Ntubex = whole(f.Ntube);
  g.InCountX = whole(f.InCount);
  g.FinLengthx = Num(f.FinLength->text()) / 1000;
  g.FinStepX = Num(f.FinStep->text()) / 1000;
  g.DnarX = Num(f.Dnar->text()) / 1000;
  g.WallTickX = Num(f.WallThick->text()) / 1000;
  g.TicknessLamX = Num(f.FinThick->text()) / 1000;
  g.Configurationx = f.Arrangement->itemIndex();
  g.LamelTypex = f.LamelType->currentIndex();
  const CoilMaterial& tube = kCoilMaterials[std::clamp(f.TubeMaterial->currentIndex(), 0, 2)];
  const CoilMaterial& fin = kCoilMaterials[std::clamp(f.FinMaterial->currentIndex(), 0, 2)];
  g.ThermocondTr = tube.conductivity;
  g.DensityTr = tube.density;
  g.ThermocondLam = fin.conductivity;
  g.DensityLam = fin.density;
  return true;
}

void SelectionWindowBase::ShowCoilDesign(const LiquidCoilProperty& d) {
  ShowFanCoilDesign(d);
  const CoilConfigFields& f = config_;
  f.CollDiam->setText(General(d.DiamColl * 1000));
  f.NozzleDiam->setText(General(d.DiamInOutlet * 1000));
  f.Inlets->setText(QString::number(d.InletNumber));
}

void SelectionWindowBase::ShowFanCoilDesign(const FanCoilProperty& d) {
  const CoilConfigFields& f = config_;
  const Geometry& g = d.Geom;
  f.CoilCount->setText(QString::number(d.CoilNumber));
  f.Dnar->setText(Fixed(g.DnarX * 1000, 3));
  f.WallThick->setText(Fixed(g.WallTickX * 1000, 3));
  f.Ntube->setText(QString::number(g.Ntubex));
  f.InCount->setText(QString::number(g.InCountX));
  f.Nrows->setText(QString::number(g.Nrowsx));
  f.FinLength->setText(Fixed(g.FinLengthx * 1000, 0));
  f.Sd->setText(Fixed(g.Sdx * 1000, 2));
  f.Sf->setText(Fixed(g.Sfx * 1000, 2));
  f.FinStep->setText(Fixed(g.FinStepX * 1000, 2));
  f.FinThick->setText(Fixed(g.TicknessLamX * 1000, 2));
  f.LamelType->setCurrentIndex(g.LamelTypex);
  f.Arrangement->setItemIndex(g.Configurationx);
  f.AirFlowType->setItemIndex(d.AirMethod != kAirFlowGiven ? 1 : 0);
  f.MassFanCoil->setText(Fixed(d.massadd1, 2));
  f.MassFull->setText(Fixed(d.massadd2, 2));
  f.Noise->setText(General(d.NoiseLevel));
  f.Dimensions->setText(Q(d.Dimentions));
  f.Connections->setText(Q(d.InOutDimentions));
  f.Price->setText(Fixed(d.Price, 2));
  if (d.AirMethod != kAirFlowGiven) {
    f.FanCount->setEnabled(true);
    f.FanCount->setText(QString::number(d.FanNumber));
    int item = -1;
    for (int i = 0; i < f.Fan->count(); ++i)
      if (f.Fan->itemText(i) == Q(d.FanProp.FanName)) item = i;
    f.Fan->setCurrentIndex(item);
    f.Fan->setPlaceholderText(Q(d.FanProp.FanName));
    ApplyFan();
  } else {
    f.FanCount->setEnabled(false);
    f.AirFlow->setText(QString::number(static_cast<long long>(std::nearbyint(d.AirFlowx * 3600))));
    f.Power->setText(General(d.CoilPower));
    f.Fan->setCurrentIndex(-1);
  }
  if (const int tube = MaterialByDensity(g.DensityTr); tube >= 0) f.TubeMaterial->setCurrentIndex(tube);
  if (const int fin = MaterialByDensity(g.DensityLam); fin >= 0) f.FinMaterial->setCurrentIndex(fin);
}

void SelectionWindowBase::ConnectConfigActions(const ConfigActions& a) {
  const CoilConfigFields& f = config_;
  connect(f.List, &QComboBox::activated, this, a.choose);
  const std::pair<QPushButton*, const std::function<void()>*> buttons[] = {
      {f.Calc, &a.calc},
      {f.Save, &a.save},
      {f.PrintWorking, &a.printWorking},
      {f.PrintCustomer, &a.printCustomer}};
  for (auto [button, run] : buttons) connect(button, &QPushButton::clicked, this, *run);
}

}  // namespace coolsel::gui
