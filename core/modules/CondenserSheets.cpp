#include "modules/CondenserSheets.h"

namespace coolsel {
namespace {

// The refrigerant's conditions, where the liquid-coil sheets have the liquid's.
void RefrigerantInputs(Sheet& s, const SheetFormat& f, const CNSheetData& data) {
  const CNInputs& in = data.Inputs;
  s.Add("Хладагент");
  s.Add("Марка хладгента", data.RefName);
  s.Add("Температура конденсации (Dew.p),°C", f.G(in.tCondDew));
  s.Add("Температура паров на входе,°C", f.G(in.tVapIn));
  s.Add("Перехоохлаждение в конденсаторе,°K", f.G(in.tSC));
  s.Empty();
}

// The working sheet, or with `customer` the customer sheet, of the configured design.
Sheet DesignSheet(const CNSheetData& data, bool customer) {
  const CondProperty& d = data.Design;
  const CNInputs& in = data.Inputs;
  Sheet s;
  s.Title = customer ? kCNCustomerTitle : d.Name + " производственная распечатка";
  // The blocks read the air from a liquid-coil record and the inlet header as the coil's header.
  LiquidCoilConditions air;
  air.TAir = in.tAirIn;
  air.Humidity = in.humidity;
  air.Height = in.height;
  CoilSheetDesign x;
  x.LPD = d.LPD;
  x.InletVolume = d.InletVolume();
  x.DiamColl = d.DiamInColl;
  x.DiamInOutlet = d.DiamInlet;
  x.InletNumber = d.InletNumber;
  const TLiquid none;
  CoilSheetLines b(s, d, x, air, 0, 0, none, LiquidDerived::Duty, data);
  const SheetFormat& f = b.format();
  s.Add("Название", d.Name);
  s.Add("ИСХОДНЫЕ ДАННЫЕ");
  b.AirInputs();
  RefrigerantInputs(s, f, data);
  s.Add("РЕЗУЛЬТАТЫ");
  s.Add("Производительность, кВт", f.F(d.Capacity / 1000, 4, 1));
  s.Add("Расход воздуха, куб.м/ч", f.F(d.AirFlowx * 3600, 10, 0));
  if (customer) {
    s.Add("Массовый расход хладагента, кг/сек", f.G(d.massflow));
    s.Add("Потери давления по воздуху, Па", f.F(d.APD, 4, 1));
    s.Add("Потери давления по хладагенту общие, кПа", f.F(d.LPD / 1000, 4, 1));
    s.Add("Общая потребляемая мощность, кВт", f.F(d.CoilPower, 3, 2));
    b.StandardCapacity();
    b.DesignLines("Тип охладителя", true, false);
    b.CoilConstruction();
    b.FanBlock("Количество вентиляторов в конденсаторе, шт");
    return s;
  }
  s.Add("Расход жидкости, кг/сек", f.G(in.massFlow));
  s.Add("Потери давления по воздуху, Па", f.F(d.APD, 4, 1));
  s.Add("Потери давления по жидкости общие, кПа", f.F(d.LPD / 1000, 4, 1));
  s.Add("Потребляемая мощность, кВт", f.F(d.CoilPower, 3, 2));
  b.DesignLines("Тип охладителя");
  b.CoilBlock();
  b.FanBlock("Количество вентиляторов в драйкулере, шт");
  b.MeanAir();
  return s;
}

}  // namespace

Sheet CNSheetContent(CNSheetKind kind, const CNSheetData& data) {
  switch (kind) {
    case CNSheetKind::Table: return TechTableSheet(data.TechTable, data.DateTime);
    case CNSheetKind::Working: return DesignSheet(data, false);
    case CNSheetKind::Customer: return DesignSheet(data, true);
  }
  return {};
}

}  // namespace coolsel
