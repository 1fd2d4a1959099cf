// What a liquid-coil family keeps and shows besides its own fields: the family's state for the
// whole run (catalogues, conditions, list, last run, configured design), the tube and fin
// materials, and the field sets of the selection and configuration tabs with their initial
// texts. Plain records: the window that builds them owns the widgets.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <string>
#include <vector>

#include "engines/FanCatalogue.h"
#include "gui/modules/SelectionControls.h"
#include "properties/Liquid.h"

class QGridLayout;
class QVBoxLayout;

namespace coolsel::gui {

// Tube and fin materials of the configuration tabs: conductivity W/(m·K) and density kg/m³.
struct CoilMaterial {
  const char* name;
  double conductivity, density;
};
inline constexpr CoilMaterial kCoilMaterials[] = {{"Медь", 385, 8900}, {"Алюминий", 230, 2710}, {"Нерж. Сталь", 16, 8000}};
// The material of a stored density (exact); -1 for none.
int MaterialByDensity(double density);
// Fills a material combo with the three items.
void FillMaterialCombo(QComboBox* combo);

// The liquid and fan catalogues of one family's windows, read afresh at every showing, and what
// the liquid had to say during the last action (each text once).
struct ModuleCatalogues {
  std::vector<liq> Liquids;
  FanArray Fans;
  std::vector<std::string> LiquidMessages;
  void Note(const std::string& text);
};

// The state of one family's windows for the whole run, shared by all its instances: one record
// of conditions, the list, the last run and the configured design.
template <class InputsT, class DesignT, class RunT>
struct SelectionModule : ModuleCatalogues {
  InputsT Inputs;
  std::vector<DesignT> List;
  // Every replacement of the list counts here; a run belongs to the list it was made on.
  int ListGeneration = 0;
  RunT Run;
  int RunGeneration = -1;

  // The configured design: entry CurrentIndex of the list, or a design of its own.
  int CurrentIndex = -1;
  DesignT CurrentOwn;
  bool HasCurrent = false;
  DesignT* Current() {
    if (!HasCurrent) return nullptr;
    if (CurrentIndex >= 0 && CurrentIndex < int(List.size())) return &List[std::size_t(CurrentIndex)];
    return &CurrentOwn;
  }
  // A design of its own configured (built from the configuration tab).
  void ConfigureOwn(DesignT d) {
    CurrentOwn = std::move(d);
    CurrentIndex = -1;
    HasCurrent = true;
  }
  // A replaced list takes no configured design with it, and no run.
  void ReplaceList(std::vector<DesignT> list) {
    if (HasCurrent && CurrentIndex >= 0) {
      if (CurrentIndex < int(List.size())) CurrentOwn = List[std::size_t(CurrentIndex)];
      CurrentIndex = -1;
    }
    List = std::move(list);
    ++ListGeneration;
    Run = RunT{};
    RunGeneration = -1;
  }
};

// What every family's list entry keeps when the configured design replaces it (the configuration
// tab does not show it): the picture, availability, catalogue area and the reserved fields the
// families share; each family keeps its own besides.
template <class Design>
void KeepCatalogueFields(Design& d, const Design& old) {
  d.Imagelink = old.Imagelink;
  d.aktual = old.aktual;
  d.AREA = old.AREA;
  d.c3 = old.c3, d.c4 = old.c4, d.c5 = old.c5;
  d.i2 = old.i2, d.i3 = old.i3;
  d.s2 = old.s2, d.s3 = old.s3, d.s4 = old.s4, d.s5 = old.s5;
  d.bool1 = old.bool1, d.bool2 = old.bool2, d.bool3 = old.bool3;
}

// The items of the type list (flat, V-shaped) and of the supply list every family filters by.
inline QStringList TypeItems() { return {QStringLiteral("Плоский"), QStringLiteral("V-образный")}; }
inline QStringList SupplyItems() { return {QStringLiteral("380В/3ф/50Гц"), QStringLiteral("220В/1ф/50ГЦ")}; }

// The one state of a family's windows (DCModule() and the like hand it out).
template <class Module>
Module& SharedModule() {
  static Module state;
  return state;
}

// The initial texts of a family's conditions: air temperature, altitude, humidity and the four
// liquid quantities (inlet, outlet, flow in m³/h, duty in kW).
struct ConditionDefaults {
  const char* tair;
  const char* height;
  const char* humidity;
  std::array<const char*, 4> liquid;
};

// The conditions every liquid-coil selection tab has: the air, and the liquid with its
// concentration and four quantities, one of them derived from the other three (the radio button
// beside it). The quantities are in the order inlet, outlet, flow, duty.
template <template <class> class P>
struct ConditionFieldsOf {
  P<QLabel> AmbientLabel{};
  P<QLabel> TAirLabel{};
  P<QLabel> HeightLabel{};
  P<QLabel> HumidityLabel{};
  P<QLineEdit> TAir{};
  P<QLineEdit> Height{};
  P<QLineEdit> Humidity{};
  P<QGridLayout> ambient{};
  P<QGroupBox> LiquidBox{};
  P<QComboBox> Liquid{};
  P<QLabel> PercentLabel{};
  P<QLineEdit> Percent{};
  std::array<P<QLabel>, 4> Labels{};
  std::array<P<QLineEdit>, 4> Fields{};
  std::array<P<QRadioButton>, 4> Derived{};
};
using ConditionFields = ConditionFieldsOf<Control>;
using ConditionNames = ConditionFieldsOf<Slot>;
// Each control of `f` into the member `n` names for it, where it names one.
void Bind(const ConditionFields& f, const ConditionNames& n);

// The filters every liquid-coil selection tab has: the price rule with the capacity band, what
// the grid shows, the delivery, the highest liquid pressure drop and the highest sound level at a
// distance.
template <template <class> class P>
struct FilterFieldsOf {
  P<QCheckBox> MinPrice{};
  P<QLineEdit> MinPercent{};
  P<QLineEdit> MaxPercent{};
  P<RadioGroup> Range{};
  P<RadioGroup> Delivery{};
  P<QLineEdit> DP{};
  P<QLineEdit> Distance{};
  P<QLineEdit> NoiseMax{};
  P<QVBoxLayout> layout{};  // all of them, for the conditions box
};
using FilterFields = FilterFieldsOf<Control>;
using FilterNames = FilterFieldsOf<Slot>;
// Each control of `f` into the member `n` names for it, where it names one.
void Bind(const FilterFields& f, const FilterNames& n);

// The initial texts of a family's configuration tab.
struct CoilConfigDefaults {
  const char* coils;
  const char* dnar;
  const char* wall;
  const char* ntube;
  const char* incount;
  const char* nrows;
  const char* finLength;
  const char* sd;
  const char* sf;
  int arrangement;  // 0 "Шахматное", 1 "Коридорное"
  const char* finStep;
  const char* finThick;
  int lamelType;
  const char* collDiam;
  const char* nozzleDiam;
  const char* inlets;
  const char* airFlow;
  const char* listText;  // the list combo's text while nothing is chosen
  const char* listHint;
};

// The fields every liquid-coil configuration tab has: the block, the headers, the air, the data
// that do not enter the rating, the list with its buttons and the results; the family adds its
// own rows to `data` and `results` and places the three columns.
template <template <class> class P>
struct CoilConfigFieldsOf {
  P<QLineEdit> CoilCount{};
  P<QLineEdit> Dnar{};
  P<QLineEdit> WallThick{};
  P<QLineEdit> Ntube{};
  P<QLineEdit> InCount{};
  P<QLineEdit> Nrows{};
  P<QLineEdit> FinLength{};
  P<QLineEdit> Sd{};
  P<QLineEdit> Sf{};
  P<RadioGroup> Arrangement{};
  P<QComboBox> TubeMaterial{};
  P<QComboBox> FinMaterial{};
  P<QLineEdit> FinStep{};
  P<QLineEdit> FinThick{};
  P<QComboBox> LamelType{};
  P<QLineEdit> CollDiam{};
  P<QLineEdit> NozzleDiam{};
  P<QLineEdit> Inlets{};
  P<RadioGroup> AirFlowType{};
  P<QLineEdit> AirFlow{};
  P<QComboBox> Fan{};
  P<QLineEdit> FanCount{};
  P<QWidget> FanCountBox{};
  P<QLineEdit> Price{};
  P<QLineEdit> MassFanCoil{};
  P<QLineEdit> MassFull{};
  P<QLineEdit> Noise{};
  P<QLineEdit> Dimensions{};
  P<QLineEdit> Connections{};
  P<QLineEdit> Power{};
  P<QLineEdit> Volume{};
  P<QLineEdit> Surface{};
  P<QComboBox> List{};
  P<QPushButton> Calc{};
  P<QPushButton> Save{};
  P<QPushButton> PrintWorking{};
  P<QPushButton> PrintCustomer{};
  P<QLineEdit> Capacity{};
  P<QLineEdit> TLiqOut{};
  P<QLineEdit> TAirOut{};
  P<QLineEdit> DpLiq{};
  P<QLineEdit> DpHead{};
  P<QLineEdit> DpAir{};
  P<QLineEdit> Reynolds{};
  P<QLineEdit> Pressure{};
  P<QLineEdit> Density{};
  P<QLineEdit> HeatCapacity{};
  P<QLineEdit> DinVisc{};
  P<QLineEdit> ThermoCond{};
  P<QGridLayout> geometry{};  // first column
  P<QGridLayout> air{};       // second column: air flow, fans and `data`
  P<QGroupBox> data{};        // "Данные не влияющие на расчет"
  P<QGridLayout> dataGrid{};
  P<QGroupBox> results{};  // "Результаты расчета"
  P<QGridLayout> resultGrid{};
  P<QVBoxLayout> actions{};  // third column: list, buttons, results
};
using CoilConfigFields = CoilConfigFieldsOf<Control>;
using CoilConfigNames = CoilConfigFieldsOf<Slot>;
// Each control of `f` into the member `n` names for it, where it names one.
void Bind(const CoilConfigFields& f, const CoilConfigNames& n);

}  // namespace coolsel::gui
