// The operating conditions of the liquid-cooler window, with the window's initial field values as
// defaults (air 20 °C at 10 % humidity, liquid 7 → 12 °C at 5 m³/h, duty 25 kW, no frost, the
// 6-row block of the configuration tab). The liquid-cooler model reads TAir, TLiqIn, Height,
// Humidity, Concentration and Dfrost from it; the window keeps one record for all its instances,
// while separate ratings (threads, the command line) each fill their own.
#pragma once

#include <cstdint>

#include "correlations/Geometry.h"
#include "engines/FanCoil.h"
#include "properties/Liquid.h"

namespace coolsel {

struct LCInputs : LiquidCoilConditions {
  double TLiqOut = 12;                  // °C
  double LiqVolFlow = 5.0 / 3600;       // liquid, m³/s
  double Dfrost = 0;                    // ice on the fins, m
  double Duty = 25000;                  // required, W
  double DutykW = 25;                   // required duty, kW
  double CollDiam = 0.025;              // header diameter of the configured design, m
  double NozzleDiam = 0.025;            // connection diameter, m
  int32_t Inlets = 1;                   // connection pairs
  Geometry LCGeom = DefaultGeometry();  // block of the configured design
  TLiquid Liquid;                       // the chosen liquid (the window's; ratings may use their own)

  LCInputs() {
    TAir = 20;
    TLiqIn = 7;
    Height = 0;
    Humidity = 0.1;
    Concentration = 0;
  }

  // The configuration tab's block: 6 rows of 14 tubes 12 × 0.4 mm in 7 circuits, staggered
  // pitches 34 (depth) × 40 mm, 1 250 mm finned, wavy aluminium fins 0.2 mm at 7 mm, copper tubes.
  static Geometry DefaultGeometry() {
    Geometry g;
    g.Sdx = 0.034;
    g.Sfx = 0.040;
    g.Nrowsx = 6;
    g.Ntubex = 14;
    g.InCountX = 7;
    g.FinLengthx = 1.25;
    g.FinStepX = 0.007;
    g.DnarX = 0.012;
    g.WallTickX = 0.0004;
    g.TicknessLamX = 0.0002;
    g.Configurationx = 0;
    g.LamelTypex = 1;
    g.ThermocondTr = 385;
    g.DensityTr = 8900;
    g.ThermocondLam = 230;
    g.DensityLam = 2710;
    return g;
  }
};

}  // namespace coolsel
