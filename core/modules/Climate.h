// A year's climate as temperature bins: the hours in each 1 K class of ambient dry bulb, with the
// mean relative humidity of the class where it is known. The energy ratings walk these bins.
//
// The climate file is comma-separated text (read through libcsv), one bin a line:
//
//   # Moscow, VDNKh ...          lines starting with '#' are comments
//   t,hours,rh                   the header: columns t and hours, rh optional, in any order
//   -10,212,86                   t: class centre, °C; hours >= 0; rh: 0 … 100 %
//
// A bad file is refused whole with a message naming the file and the line; nothing here keeps
// state. Demo climates are derived from published monthly normals by ClimateFromNormals.
// Units: °C, hours; relative humidity as a fraction in memory, in % in the file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/BinaryIO.h"

namespace coolsel {

struct ClimateBin {
  double t = 0;              // class centre, °C
  double hours = 0;          // h a year
  std::optional<double> rh;  // mean relative humidity of the class, fraction
};

struct Climate {
  std::string name;
  std::vector<ClimateBin> bins;  // ascending t

  double Hours() const;
  // The same hours, every class `dt` warmer (negative: colder).
  Climate Shifted(double dt) const;
};

// Parses the text of a climate file; `fileName` only names it in messages. Refuses (false, the
// message in `error`, `out` untouched): no header or one without t and hours, an unknown or
// repeated column, a line with another number of fields, a field that is not a finite number,
// negative hours, rh outside 0 … 100, a class given twice, no bins or no hours at all.
bool ParseClimateCsv(std::string_view text, const std::string& fileName, Climate& out,
                     std::string& error);
// Reads a climate file; the climate is named after the file's stem.
ReadStatus ReadClimateFile(const std::string& path, Climate& out, std::string& error);
// The file's text (with `comment` as leading '#' lines), rh written where every bin has one.
std::string ClimateCsv(const Climate& c, const std::string& comment);

// Published monthly normals of one month, °C.
struct MonthlyNormal {
  double mean = 0;     // monthly mean temperature
  double meanMax = 0;  // mean daily maximum
  double meanMin = 0;  // mean daily minimum
};

// The hourly bins of a 365-day year from twelve monthly normals, after Erbs, Klein and Beckman,
// "Estimation of degree-days and ambient temperature bin data from monthly-average temperatures",
// ASHRAE Journal 25(6), 1983 (also Duffie & Beckman, "Solar Engineering of Thermal Processes"):
// - the daily means of a month follow the logistic distribution
//     F(T) = 1 / (1 + exp(-2 a (T - Tm) / (sm sqrt(N)))),  a = 1.698, N days,
//   with the monthly standard deviation sm = 1.45 - 0.0290 Tm + 0.0664 syr (syr: of the twelve
//   monthly means about the annual mean);
// - the hours of a day follow the four-term profile
//     T(h) = Tday + A sum_k ak cos(k t* - bk),  t* = 2 pi (h - 1) / 24,
//   scaled by the month's mean daily range A = meanMax - meanMin.
// Each month's days are taken at `samples` equally likely daily means; hours are then counted in
// 1 K classes centred on whole degrees and rounded to whole hours that add up to 8 760.
Climate ClimateFromNormals(const std::array<MonthlyNormal, 12>& months, int samples = 400);

}  // namespace coolsel
