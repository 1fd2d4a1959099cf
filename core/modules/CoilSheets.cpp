#include "modules/CoilSheets.h"

#include "properties/AirSpecifity.h"

namespace coolsel {
namespace {

bool HasLiquidTables(const TLiquid& liquid) { return liquid.Prop && liquid.Prop->TCount > 0; }

const char* MaterialName(double thermalConductivity) {
  if (thermalConductivity == 385) return "медь";
  if (thermalConductivity == 230) return "алюминий";
  if (thermalConductivity == 16) return "нержавеющая сталь";
  return nullptr;
}

}  // namespace

CoilSheetDesign CoilSheetDesign::Of(const LiquidCoilProperty& d) {
  return {d.tliqinlet, d.tliqoutlet, d.LPD, d.HPD, d.InletVolume(), d.DiamColl, d.DiamInOutlet, d.InletNumber};
}

CoilSheetLines::CoilSheetLines(Sheet& sheet, const LiquidCoilProperty& design,
                               const LiquidCoilConditions& in, double tliqOut, double volFlow,
                               const TLiquid& liquid, LiquidDerived derived, const CoilSheetFields& fields)
    : CoilSheetLines(sheet, design, CoilSheetDesign::Of(design), in, tliqOut, volFlow, liquid, derived, fields) {}

CoilSheetLines::CoilSheetLines(Sheet& sheet, const FanCoilProperty& design, const CoilSheetDesign& x,
                               const LiquidCoilConditions& in, double tliqOut, double volFlow,
                               const TLiquid& liquid, LiquidDerived derived, const CoilSheetFields& fields)
    : s_(sheet),
      d_(design),
      x_(x),
      in_(in),
      tliqOut_(tliqOut),
      volFlow_(volFlow),
      liquid_(liquid),
      derived_(derived),
      fields_(fields),
      f_{fields.Sep} {}

void CoilSheetLines::AirInputs() {
  s_.Add("По воздуху:");
  s_.Add("Температура на входе°C", f_.G(in_.TAir));
  s_.Add("Влажность,%", f_.G(in_.Humidity * 100));
  s_.Add("Высота, км", f_.G(in_.Height));
  s_.Empty();
}

void CoilSheetLines::Inputs() {
  AirInputs();
  s_.Add("По жидкости:");
  s_.Add("Название жидкости", fields_.LiquidName);
  if (fields_.Solution) s_.Add("Массовое содержание в растворе,%", f_.G(in_.Concentration));
  const std::string flow = f_.G(volFlow_ * 3600);
  switch (derived_) {
    case LiquidDerived::TLiqIn:
      s_.Add("Температура жидкости на выходе,°C", f_.G(tliqOut_));
      s_.Add("Расход жидкости, куб.м/ч", flow);
      break;
    case LiquidDerived::TLiqOut:
      s_.Add("Температура жидкости на входе,°C", f_.G(in_.TLiqIn));
      s_.Add("Расход жидкости, куб.м/ч", flow);
      break;
    case LiquidDerived::Flow:
      s_.Add("Температура жидкости на входе,°C", f_.G(in_.TLiqIn));
      s_.Add("Температура жидкости на выходе,°C", f_.G(tliqOut_));
      break;
    case LiquidDerived::Duty: break;
  }
  s_.Empty();
}

void CoilSheetLines::Results() {
  s_.Add("РЕЗУЛЬТАТЫ");
  s_.Add("Производительность, кВт", f_.F(d_.Capacity / 1000, 4, 1));
  s_.Add("Температура на входе,°C", f_.F(x_.tliqinlet, 4, 1));
  s_.Add("Температура на выходе,°C", f_.F(x_.tliqoutlet, 4, 1));
  s_.Add("Расход воздуха, куб.м/ч", f_.F(d_.AirFlowx * 3600, 10, 0));
  s_.Add("Расход жидкости, куб.м/ч", f_.G(volFlow_ * 3600));
  s_.Add("Потери давления по воздуху, Па", f_.F(d_.APD, 4, 1));
  s_.Add("Потери давления по жидкости общие, кПа", f_.F(x_.LPD / 1000, 4, 1));
  s_.Add("Потери давления в коллекторах, входных и выходных патрубках, кПа", f_.F(x_.HPD / 1000, 4, 1));
  s_.Add("Потребляемая мощность, кВт", f_.F(d_.CoilPower, 3, 2));
}

void CoilSheetLines::StandardCapacity() {
  if (!fields_.StandardLabel.empty()) s_.Add(fields_.StandardLabel, fields_.StandardValue);
}

void CoilSheetLines::DesignLines(const char* typeLabel, bool ownFigures, bool fanCount) {
  if (!fields_.NoiseText.empty()) s_.Add("Уровень шума, дБа", fields_.NoiseText);
  s_.Add(typeLabel, d_.CoilNumber == 1 ? "плоский" : "V-образный");
  if (!fields_.DimensionsText.empty()) s_.Add("Габаритные размеры, мм", fields_.DimensionsText);
  // The catalogue's area and volume; a design that carries none (every design configured in
  // the window) would print 0, so its own figures stand in for them.
  s_.Add("Площадь теплообменной поверхности кв.м", f_.F(d_.AREA != 0 && !ownFigures ? d_.AREA : d_.ExtArea(), 5, 1));
  s_.Add("Внутренний объем,л", f_.F((d_.IV != 0 && !ownFigures ? d_.IV : x_.InletVolume) * 1000, 5, 1));
  if (!fields_.TotalMassText.empty()) s_.Add("Масса, кг", fields_.TotalMassText);
  s_.Add("Присоединения", fields_.ConnectionsText);
  if (fanCount && d_.FanNumber != 0) s_.Add("Количество вентиляторов", f_.I(d_.FanNumber));
  if (d_.Price != 0) s_.Add("Розничная цена, евро", f_.G(d_.Price));
  s_.Empty();
}

void CoilSheetLines::CoilBlock() {
  const Geometry& g = d_.Geom;
  s_.Add("ТЕПЛООБМЕННАЯ РЕШЁТКА");
  s_.Add("Количество койлов, шт", f_.I(d_.CoilNumber));
  s_.Add("Наружный диаметр трубок, мм", f_.F(g.DnarX * 1000, 4, 3));
  s_.Add("Толщина стенки трубки, мм", f_.F(g.WallTickX * 1000, 4, 3));
  s_.Add("Количество трубок в ряду, шт", f_.I(g.Ntubex));
  s_.Add("Количество заходов, шт", f_.I(g.InCountX));
  s_.Add("Количество рядов, шт", f_.I(g.Nrowsx));
  s_.Add("Длина оребренной части, мм", f_.F(g.FinLengthx * 1000, 4, 0));
  s_.Add("Шаг по глубине Х шаг по фронту,мм", f_.F(g.Sdx * 1000, 4, 1) + "X" + f_.F(g.Sfx * 1000, 4, 1));
  ConstructionLines();
  s_.Add("Dу коллекторов,мм", f_.F(x_.DiamColl * 1000, 4, 1));
  s_.Add("Dу входа и выхода ,мм", f_.F(x_.DiamInOutlet * 1000, 4, 1));
  s_.Add("Количество патрубков входа, шт", f_.I(x_.InletNumber));
  s_.Empty();
}

void CoilSheetLines::CoilConstruction() {
  ConstructionLines();
  s_.Empty();
}

void CoilSheetLines::ConstructionLines() {
  const Geometry& g = d_.Geom;
  if (g.Configurationx == 0) s_.Add("Взаимное расположение пучков", "шахматное");
  if (g.Configurationx == 1) s_.Add("Взаимное расположение пучков", "коридорное");
  if (const char* m = MaterialName(g.ThermocondTr)) s_.Add("Материал труб", m);
  if (const char* m = MaterialName(g.ThermocondLam)) s_.Add("Материал ламелей", m);
  s_.Add("Шаг ламели, мм", f_.F(g.FinStepX * 1000, 4, 3));
  s_.Add("Толщина ламели, мм", f_.F(g.TicknessLamX * 1000, 4, 3));
  static constexpr const char* kFins[] = {"плоская", "волнистая тип 1", "просечная тип 1"};
  if (g.LamelTypex >= 0 && g.LamelTypex <= 2) s_.Add("Тип ламелей", kFins[g.LamelTypex]);
}

void CoilSheetLines::FanBlock(const char* countLabel) {
  if (d_.AirMethod != kAirFlowFans) return;
  const PropFan& fan = d_.FanProp;
  s_.Add("ВЕНТИЛЯТОРЫ");
  s_.Add(countLabel, f_.I(d_.FanNumber));
  s_.Add("Название", fan.FanName);
  s_.Add("Тип вентилятора", fan.funtype);
  s_.Add("Максимальная потребляемая мощность, кВт", f_.F(fan.MaxPower, 4, 2));
  s_.Add("Максимальный рабочий ток, А", f_.F(fan.MaxCurrent, 4, 1));
  s_.Add("Количество полюсов вентилятора", f_.I(fan.Pole));
  s_.Add("Диаметр крыльчатки, мм", f_.F(fan.Diametr, 4, 0));
  s_.Add("Электропитание", fan.Voltage);
  s_.Empty();
}

void CoilSheetLines::MeanLiquid() {
  // Without a liquid the property tables are empty: the lines show 0 rather than asking them.
  const double tm = (x_.tliqinlet + x_.tliqoutlet) / 2;
  const double p = in_.Concentration;
  const bool has = HasLiquidTables(liquid_);
  s_.Add("СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ");
  s_.Add("Температура, °C", f_.F(tm, 4, 1));
  s_.Add("Плотность кг/куб.м, ", f_.F(has ? liquid_.Density(tm, p) : 0, 5, 0));
  s_.Add("Теплоемкость, Дж/(кг*К)", f_.F(has ? liquid_.HeatCapacity(tm, p) : 0, 5, 0));
  s_.Add("Дин. вязкость, сантипуаз", f_.F(has ? liquid_.DinVisc(tm, p) * 1000 : 0, 4, 3));
  s_.Add("Теплопроводность, Вт/(м*К)", f_.F(has ? liquid_.ThermoCond(tm, p) : 0, 4, 3));
  s_.Empty();
}

void CoilSheetLines::MeanAir() {
  const double ta = (in_.TAir + d_.tairoutlet) / 2;
  AirLines("СРЕДНИЕ СВОЙСТВА ВОЗДУХА", ta, AirPressure(in_.Height, ta));
}

void CoilSheetLines::AirLines(const char* heading, double t, double pressure) {
  s_.Add(heading);
  s_.Add("Температура, °C", f_.F(t, 4, 1));
  s_.Add("Давление, Па", f_.F(pressure, 7, 0));
  s_.Add("Плотность кг/куб.м, ", f_.F(AirDensity(in_.Humidity, t, in_.Height), 5, 0));
  s_.Add("Теплоемкость, Дж/(кг*К)", f_.F(AirHeatCapacity(in_.Humidity, t, in_.Height), 5, 0));
  s_.Add("Дин. вязкость, сантипуаз", f_.F(DryAirDinVisc(t) * 1000, 4, 6));
  s_.Add("Теплопроводность, Вт/(м*К)", f_.F(DryAirThermoCond(t), 4, 3));
}

}  // namespace coolsel
