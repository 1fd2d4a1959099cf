// The blocks of the liquid-coil windows' design sheets (the working sheet, "Пром распечатка", and
// the customer sheet, "Печать расчета"): each family's sheet is these blocks in its own order
// with its own labels where they differ, so a family's file says only what differs.
//
//   Sheet s;
//   CoilSheetLines b(s, design, inputs, inputs.TLiqOut, inputs.VolFlow, inputs.Liquid, derived, fields);
//   s.Add("Название", name);  b.Inputs();  b.Results();  b.DesignLines("Тип охладителя");
//   b.CoilBlock();  b.FanBlock("Количество вентиляторов в драйкулере, шт");
//   b.MeanLiquid();  b.MeanAir();
//
// Every block ends with its empty line except the air blocks, which end a sheet. Values follow the
// sheet formats of SheetLayout.h (F fixed, G general) with the window's decimal separator. The
// sheets are Russian whatever the interface language. Nothing here keeps state: the liquid's
// properties are read from the builder's own copy of the liquid.
#pragma once

#include <string>

#include "engines/FanCoil.h"
#include "modules/SelectionCommon.h"
#include "modules/SheetLayout.h"
#include "numerics/UnitUtil.h"
#include "properties/Liquid.h"

namespace coolsel {

// What a liquid-coil window holds when it prints, besides its design and its conditions.
struct CoilSheetFields {
  std::string LiquidName;  // as the liquid combo shows it
  bool Solution = false;   // the liquid has no fixed composition: the concentration is printed
  // Texts of the configuration tab's fields, printed as they stand.
  std::string NoiseText, DimensionsText, TotalMassText, ConnectionsText;
  // The technical grid below its heading row (the technical table): line i is grid row i + 1.
  TTechar TechTable;
  std::string DateTime;  // the current date and time in the system's format
  char Sep = ',';        // the system's decimal separator
  // The customer sheet's standard-capacity line (StandardSheetLine), left out while empty.
  std::string StandardLabel, StandardValue;
};

// What the blocks print of a design besides its fan-coil fields: the rated liquid temperatures,
// the pressure drops (Pa), the internal volume (m³) and the inlet header, connection and count.
struct CoilSheetDesign {
  double tliqinlet = 0, tliqoutlet = 0, LPD = 0, HPD = 0, InletVolume = 0;
  double DiamColl = 0, DiamInOutlet = 0;
  int InletNumber = 0;
  static CoilSheetDesign Of(const LiquidCoilProperty& d);
};

class CoilSheetLines {
 public:
  // `tliqOut` and `volFlow` (m³/s) are the conditions' (the family records name them apart);
  // `derived` is the liquid quantity the window derived, whose line the inputs leave out.
  CoilSheetLines(Sheet& sheet, const LiquidCoilProperty& design, const LiquidCoilConditions& in,
                 double tliqOut, double volFlow, const TLiquid& liquid, LiquidDerived derived,
                 const CoilSheetFields& fields);
  // Any fan coil with the figures of `x` (a condenser: its inlet header, no liquid).
  CoilSheetLines(Sheet& sheet, const FanCoilProperty& design, const CoilSheetDesign& x,
                 const LiquidCoilConditions& in, double tliqOut, double volFlow, const TLiquid& liquid,
                 LiquidDerived derived, const CoilSheetFields& fields);

  const SheetFormat& format() const { return f_; }
  Sheet& sheet() { return s_; }

  // "По воздуху:" with the air inlet, humidity and altitude; "По жидкости:" with the liquid, its
  // concentration for a solution and the two liquid quantities that were not derived (none
  // when the duty was).
  void Inputs();
  // Its first part: "По воздуху:" with the air inlet, humidity and altitude, and an empty line.
  void AirInputs();
  // "РЕЗУЛЬТАТЫ": capacity, liquid inlet and outlet, air flow, liquid flow, air, liquid and
  // header pressure drops, power input.
  void Results();
  // The customer sheet's "Номинальная производительность (EN …)" line, when the window gave one.
  void StandardCapacity();
  // The result lines after the power input: noise, `typeLabel` (flat or V-shaped by the coil
  // count), dimensions, area, volume, mass, connections, fan count and price; an empty line.
  // With `ownFigures` the area and volume are the model's own, not the catalogue's; without
  // `fanCount` its line is left out.
  void DesignLines(const char* typeLabel, bool ownFigures = false, bool fanCount = true);
  // "ТЕПЛООБМЕННАЯ РЕШЁТКА": coils, tubes, rows, pitches, materials, fins, headers.
  void CoilBlock();
  // Only its construction lines, without heading: arrangement, materials, fin pitch, thickness
  // and type; an empty line.
  void CoilConstruction();
  // "ВЕНТИЛЯТОРЫ" for a fan design (nothing otherwise), the fan count under `countLabel`.
  void FanBlock(const char* countLabel);
  // "СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ" at the mean of the rated liquid temperatures.
  void MeanLiquid();
  // "СРЕДНИЕ СВОЙСТВА ВОЗДУХА" at the mean of the air inlet and outlet.
  void MeanAir();
  // The six air lines under `heading`: temperature t, the pressure given, density and heat
  // capacity at the inlet humidity and the altitude, viscosity and conductivity of dry air.
  void AirLines(const char* heading, double t, double pressure);

 private:
  void ConstructionLines();

  Sheet& s_;
  const FanCoilProperty& d_;
  CoilSheetDesign x_;
  const LiquidCoilConditions& in_;
  double tliqOut_, volFlow_;
  TLiquid liquid_;
  LiquidDerived derived_;
  const CoilSheetFields& fields_;
  SheetFormat f_;
};

}  // namespace coolsel
