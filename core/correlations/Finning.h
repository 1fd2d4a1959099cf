// The internal finning (micro-fin grooving) of a condenser tube: read from the short text kept
// in the condenser list, and the factors by which it raises the in-tube condensation
// coefficient. Lengths in m, angles in rad.
#pragma once

#include <cstdint>
#include <string>

namespace coolsel {

struct TFinning {
  long double Din = 0;              // inner diameter of the smooth tube
  bool Enable = false;              // the tube is internally finned
  int32_t FinNum = 0;               // number of inner fins
  long double FinHeightBefore = 0;  // first fin dimension of the text
  long double FinHeight = 0;        // fin height
  long double twist = 0;            // helix angle
  long double Psirib = 1;           // fin enhancement factor
  long double PsiSigma = 1;         // surface-tension enhancement factor
  long double Finover = 0;          // inner surface per metre of tube
  long double FinDin = 0;           // smooth inner perimeter π·Din
  long double Efficiency = 1;       // fin efficiency
  long double RoughRel = 0;         // relative roughness FinHeight/Din

  // Fills the record from `inFinningRecord` (at most 255 characters are read): five fields,
  // each ended by ";": FinNum (0 when not a whole number); FinHeightBefore and FinHeight in mm
  // and twist in degrees (0 when not numbers; either decimal separator); Enable as a whole
  // number (nonzero = finned). An empty text gives a plain tube. A text whose fifth field is
  // not a whole number ended by ";" is refused: the record is then a plain tube of diameter
  // inDin and `error` names the text. Derives the factors (installFinning) in either case.
  bool Create(long double inDin, const std::string& inFinningRecord, std::string& error);

  // Derives FinDin, Finover, Psirib, PsiSigma, Efficiency and RoughRel from the dimensions. A
  // finned tube whose dimensions give no finite positive surface (a zero helix angle, a fin as
  // high as the radius, ...) counts as a plain tube, so it cannot spread NaN into a rating.
  void installFinning();

  // Psirib·PsiSigma·Finover/FinDin: the factor on the in-tube condensation coefficient (1 for
  // a plain tube, and for a record without a diameter).
  long double Enhancement() const;
};

}  // namespace coolsel
