#include "modules/LiqcoolerSheets.h"

#include "properties/AirSpecifity.h"

namespace coolsel {
namespace {

// The customer sheet's results: the humid-air figures (air outlet, condensate) among the
// liquid ones, in the order the customer reads them.
void CustomerResults(CoilSheetLines& b, const LCSheetData& data) {
  const LiqcoolerProperty& d = data.Design;
  const SheetFormat& f = b.format();
  Sheet& s = b.sheet();
  s.Add("РЕЗУЛЬТАТЫ");
  s.Add("Производительность, кВт", f.F(d.Capacity / 1000, 4, 1));
  s.Add("Температура жидкости на входе,°C", f.F(d.tliqinlet, 4, 1));
  s.Add("Температура жидкости на выходе,°C", f.F(d.tliqoutlet, 4, 1));
  s.Add("Температура воздуха на выходе, °C", f.F(d.tairoutlet, 4, 1));
  s.Add("Расход воздуха, куб.м/ч", f.F(d.AirFlowx * 3600, 10, 0));
  s.Add("Расход жидкости, куб.м/ч", f.G(data.Inputs.LiqVolFlow * 3600));
  s.Add("Потери давления по воздуху, Па", f.F(d.APD, 4, 1));
  s.Add("Потери давления по жидкости общие, кПа", f.F(d.LPD / 1000, 4, 1));
  s.Add("Количество отведенной влаги, г/сек", f.F(d.lostwatermassCoil * 1000, 4, 1));
  s.Add("Потери давления в коллекторах, входных и выходных патрубках, кПа", f.F(d.HPD / 1000, 4, 1));
  s.Add("Потребляемая мощность, кВт", f.F(d.CoilPower, 3, 2));
  b.StandardCapacity();
}

// The working sheet, or with `customer` the customer sheet, of the configured design.
Sheet DesignSheet(const LCSheetData& data, bool customer) {
  const LiqcoolerProperty& d = data.Design;
  const LCInputs& in = data.Inputs;
  Sheet s;
  s.Title = customer && !d.Name.empty() ? d.Name : kLCSheetTitle;
  CoilSheetLines b(s, d, in, in.TLiqOut, in.LiqVolFlow, in.Liquid, data.Derived, data);
  s.Add("Параметр", "Значение");
  s.Add("Название", s.Title);
  s.Add("ИСХОДНЫЕ ДАННЫЕ");
  b.Inputs();
  if (customer) CustomerResults(b, data);
  else
    b.Results();
  b.DesignLines("Тип воздухоохладителя");
  if (!customer) b.CoilBlock();
  b.FanBlock("Количество вентиляторов в воздухоохладителе, шт");
  b.MeanLiquid();
  if (!customer) {
    b.MeanAir();
    return s;
  }
  // The air as it enters and as it leaves; the leaving air has lost the coil's pressure drop.
  const double inlet = AirPressure(in.Height, in.TAir);
  b.AirLines("Свойства воздуха на входе", in.TAir, inlet);
  s.Empty();
  b.AirLines("Свойства воздуха на выходе", d.tairoutlet, inlet - d.APD);
  return s;
}

}  // namespace

Sheet LCSheetContent(LCSheetKind kind, const LCSheetData& data) {
  switch (kind) {
    case LCSheetKind::Table: return TechTableSheet(data.TechTable, data.DateTime);
    case LCSheetKind::Working: return DesignSheet(data, false);
    case LCSheetKind::Customer: return DesignSheet(data, true);
  }
  return {};
}

}  // namespace coolsel
