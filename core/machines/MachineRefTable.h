// The refrigerant table of the machine module ("mass404a.dat" ...) and the lookups the compressor
// ratings make in it: saturation properties, isobar properties, the enthalpy at a temperature and
// pressure, the refrigerating effect, the superheat/subcooling factor and the condenser heat from
// the refrigerant cycle. Also the quantity blocks of tabulated compressor data.
//
// Units are those of the table (the demo tables: C, kPa, kJ/kg, kg/m3). The object is read-only
// once built, so ratings on several threads may share one.
//
// Table layout, 0-based rows and columns:
//  - saturation: rows 3.. up to the first row r whose column 0 is 0 in rows r and r + 1;
//    column 0 temperature, 1 bubble pressure, 2 dew pressure, 5 h' , 6 h'' (3 and 4 not read);
//  - 26 isobars i: pressure at row 41, column 3 + 6i; states in rows 40..489, property a (1
//    temperature, 2 enthalpy, 3 suction density) in column 63 + 6i + a.
// The saturation block may run past row 41: it never reads column 3, where isobar 0 keeps its
// pressure. At most 101 saturation rows are used.
#pragma once

#include <vector>

#include "machines/MachineFiles.h"
#include "numerics/UnitMath.h"

namespace coolsel {

class MachineRefTable {
 public:
  MachineRefTable() = default;
  explicit MachineRefTable(const Table500& t);

  // Value of saturation column 1, 2, 5 or 6 at temperature t (Interpolate over the rows).
  double SatProperty(int column, double t) const;
  // Column ycol of the isobars where column xcol equals x (a 5-point spline window per isobar),
  // interpolated between the 26 isobar pressures at p. Columns 1..6 as above.
  double IsobarProperty(int xcol, int ycol, double x, double p) const;
  // Five secant steps from x0 toward IsobarProperty(xcol, ycol, x, p) = target; stops early once a
  // step no longer moves x (a further step would divide by zero).
  double IsobarInverse(int xcol, int ycol, double x0, double target, double p) const;
  // Enthalpy at temperature t on the isobar through p, searched from enthalpy `start`.
  double EnthalpyAt(double t, double p, double start) const { return IsobarInverse(2, 1, start, t, p); }

  // Liquid enthalpy before the expansion valve: h'(tc), less a straight line over 20 K of
  // subcooling toward h(tc - 20, p_bubble(tc)).
  double LiquidEnthalpy(double subcool, double tc) const;
  // Suction enthalpy minus liquid enthalpy.
  double RefrigeratingEffect(double subcool, double superheat, double tc, double to) const;
  // base x effect ratio x suction-density ratio against the rated 10 K superheat, 0 K subcooling;
  // exactly base (no lookup) at those rated values.
  double SuperheatFactor(double subcool, double superheat, double tc, double to, double base) const;
  // Condenser heat of `capacity` through the cycle with discharge temperature tdis (clipped at 80 C).
  double CycleHeatRejection(double subcool, double superheat, double tc, double to, double capacity,
                            double tdis) const;

  int SaturationRows() const { return satCount_; }

 private:
  int satCount_ = 0;
  mass satT_{}, satPb_{}, satPd_{}, satHl_{}, satHv_{};
  mass isoP_{};
  // isoCol_[i][a - 1]: property a of isobar i over rows 40..489.
  std::vector<std::array<mass501, 3>> isoCol_ = std::vector<std::array<mass501, 3>>(26);
};

// One quantity group of a tabulated compressor: the tc axis X (rows), the to axis Y (columns) and
// the grid T[j][i] at (X[j], Y[i]), each list taken up to and including its two terminating zeros.
// b: 2 capacity, 32 power, 47 heat rejection, 62 current. position < 1 gives an empty block.
struct TableBlock {
  mass X{}, Y{};
  massvv T{};
};
void LoadTableBlock(int position, int b, const Table500& file, TableBlock& out);

}  // namespace coolsel
