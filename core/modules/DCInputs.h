// The operating conditions of the dry-cooler window, with the window's initial field values as
// defaults (air 30 °C, liquid 45 → 40 °C at 20 m³/h, duty 100 kW, the 4-row copper/aluminium
// block of the configuration tab). The dry-cooler model reads TAir, TLiqIn, Height, Humidity and
// Concentration from it; the window keeps one record for all its instances, while separate
// ratings (threads, the command line) each fill their own.
#pragma once

#include <cstdint>

#include "correlations/Geometry.h"
#include "engines/Fan.h"
#include "engines/FanCoil.h"
#include "properties/Liquid.h"

namespace coolsel {

struct DCInputs : LiquidCoilConditions {
  double TLiqOut = 40;                      // °C
  double VolFlow = 20.0 / 3600;             // liquid, m³/s
  double Duty = 100000;                     // required, W
  double CollDiam = 0.08;                   // header diameter of the configured design, m
  double NozzleDiam = 0.08;                 // connection diameter, m
  int32_t Inlets = 1;                       // connection pairs
  Geometry DesignGeom = DefaultGeometry();  // block of the configured design
  double DutykW = 100;                      // required duty, kW
  TLiquid Liquid;                           // the chosen liquid (the window's; ratings may use their own)
  TFan CurrentFan;                          // the chosen fan

  DCInputs() {
    TAir = 30;
    TLiqIn = 45;
    Height = 0;
    Humidity = 0;
    Concentration = 0;
  }

  // The configuration tab's block: 4 rows of 44 tubes 9.525 × 0.28 mm in 44 circuits, in-line
  // pitches 19 (depth) × 25 mm, 2 500 mm finned, plain aluminium fins 0.1 mm at 2.12 mm, copper
  // tubes.
  static Geometry DefaultGeometry() {
    Geometry g;
    g.Sdx = 0.019;
    g.Sfx = 0.025;
    g.Nrowsx = 4;
    g.Ntubex = 44;
    g.InCountX = 44;
    g.FinLengthx = 2.5;
    g.FinStepX = 0.00212;
    g.DnarX = 0.009525;
    g.WallTickX = 0.00028;
    g.TicknessLamX = 0.0001;
    g.Configurationx = 1;
    g.LamelTypex = 0;
    g.ThermocondTr = 385;
    g.DensityTr = 8900;
    g.ThermocondLam = 230;
    g.DensityLam = 2710;
    return g;
  }
};

}  // namespace coolsel
