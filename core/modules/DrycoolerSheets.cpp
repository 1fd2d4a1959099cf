#include "modules/DrycoolerSheets.h"

namespace coolsel {
namespace {

constexpr const char* kCustomerTitle = "Выбранный сухой охладитель";

// The working sheet, or with `customer` the customer sheet, of the configured design: the
// customer's has a heading line, names the sheet instead of the design, sets the inputs apart
// and leaves out the coil block.
Sheet DesignSheet(const DCSheetData& data, bool customer) {
  const DrycoolerProperty& d = data.Design;
  const DCInputs& in = data.Inputs;
  Sheet s;
  s.Title = customer ? kCustomerTitle : d.Name + " производственная распечатка";
  CoilSheetLines b(s, d, in, in.TLiqOut, in.VolFlow, in.Liquid, data.Derived, data);
  if (customer) s.Add("Параметр", "Значение");
  s.Add("Название", customer ? kCustomerTitle : d.Name);
  s.Add("ИСХОДНЫЕ ДАННЫЕ");
  if (customer) s.Empty();
  b.Inputs();
  b.Results();
  if (customer) b.StandardCapacity();
  b.DesignLines("Тип охладителя");
  if (!customer) b.CoilBlock();
  b.FanBlock("Количество вентиляторов в драйкулере, шт");
  b.MeanLiquid();
  b.MeanAir();
  return s;
}

}  // namespace

DCSheet DCSheetContent(DCSheetKind kind, const DCSheetData& data) {
  switch (kind) {
    case DCSheetKind::Table: return TechTableSheet(data.TechTable, data.DateTime);
    case DCSheetKind::Working: return DesignSheet(data, false);
    case DCSheetKind::Customer: return DesignSheet(data, true);
  }
  return {};
}

}  // namespace coolsel
