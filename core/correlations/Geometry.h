// The finned-tube block shared by every air-side coil model, catalogue list and editor: its
// record, the tube and fin materials, the fin-type and arrangement factors of the air-side
// correlations, and the derived sizes (outer area, header length, inner volume).
// Air flows through the block in depth: Nrowsx rows of Ntubex tubes each; lengths in metres.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace coolsel {

class BinaryReader;
class BinaryWriter;

struct Geometry {
  double Sdx = 0;              // tube pitch in depth, along the air flow
  double Sfx = 0;              // tube pitch along the front
  int32_t Nrowsx = 0;          // rows in depth
  int32_t Ntubex = 0;          // tubes in a row
  int32_t InCountX = 0;        // circuits fed from the headers
  double FinLengthx = 0;       // finned length of the tubes
  double FinStepX = 0;         // fin pitch
  double DnarX = 0;            // tube outside diameter
  double WallTickX = 0;        // tube wall thickness
  double TicknessLamX = 0;     // fin thickness
  int32_t Configurationx = 0;  // 0 staggered, 1 in-line
  int32_t LamelTypex = 0;      // 0 plain, 1 wavy, 2 slit
  double ThermocondTr = 0;     // tube material conductivity, W/(m·K)
  double ThermocondLam = 0;    // fin material conductivity, W/(m·K)
  double DensityTr = 0;        // kg/m³
  double DensityLam = 0;       // kg/m³
  // Derived factors: every air-side evaluation rewrites them from LamelTypex and Configurationx.
  double CoefAlfa = 0;
  double CoefDP = 0;
  double CoefposAlfa = 0;
  double CoefPosDp = 0;

  // Values the air-side correlations take of the block's own sizes on every call (powers of its
  // pitch ratios, the equivalent fin height), kept with the exact arguments they were taken of:
  // a changed block gets them taken anew, so they are always the values a fresh call gives. Not
  // part of the record's image.
  struct Memo {
    std::array<double, 3> args{};
    double value = 0;
    bool valid = false;
  };
  std::array<Memo, 5> AirSideMemo{};

  bool Staggered() const { return Configurationx == 0; }

  // External (air-side) surface of CoilNumber coils, m².
  double ExtArea(int CoilNumber) const;
  // Length of a header along the front, m.
  double CollLength() const;
  // Tube-side volume: straight tubes, return bends, two headers and the connections, m³.
  double InletVolume(double DiamInOutlet, double DiamInColl, int InletNumber, int CoilNumber) const;

  double InnerDiameter() const { return DnarX - 2 * WallTickX; }
  double FinsPerCoil() const { return FinLengthx / FinStepX; }  // not rounded
  int TubesPerCoil() const { return Nrowsx * Ntubex; }
  // A record without circuits is taken as one circuit rather than dividing by zero.
  int Circuits() const { return InCountX > 0 ? InCountX : 1; }
  int TubesPerCircuit() const { return TubesPerCoil() / Circuits(); }

  // Per metre of tube: bare tube between the fins (X), fins (F), all external (Y), plain tube (W).
  double BareTubeAreaPerMetre() const;
  double FinAreaPerMetre() const;
  double ExtAreaPerMetre() const { return BareTubeAreaPerMetre() + FinAreaPerMetre(); }
  double PlainTubeAreaPerMetre() const;

  // Factors of the fin type and of the arrangement into the four derived fields.
  void SetFactors();
};

// Size of the record's image inside the catalogue list files.
inline constexpr std::size_t kGeometryImageSize = 144;
// Image with the 4 padding bytes after InCountX (written as zeros, skipped on reading).
void WriteGeometry(BinaryWriter& w, const Geometry& g);
Geometry ReadGeometry(BinaryReader& r);

struct FinTypeFactors {
  double CoefAlfa, CoefDP;
};
struct ArrangementFactors {
  double CoefposAlfa, CoefPosDp;
};
// Unknown fin types count as plain fins; any arrangement other than 0 as in-line.
FinTypeFactors FinTypeFactorsOf(int LamelTypex);
ArrangementFactors ArrangementFactorsOf(int Configurationx);

struct Material {
  const char* caption;  // as the selection windows offer it
  double conductivity;  // W/(m·K)
  double density;       // kg/m³
};
inline constexpr std::array<Material, 5> kMaterials{{
    {"Медь", 385, 8900},
    {"Алюминий", 230, 2710},
    {"Нерж. Сталь", 16, 8000},
    {"CuNi10% (BFe10-1)", 50, 8899},
    {"Сталь 20", 52, 7859},
}};
// Name of a tube or fin material on the technical sheets, recognised by its conductivity
// ("медь", "алюминий", "нержавеющая сталь"); empty for any other value.
std::string MaterialSheetName(double conductivity);

// Sound level at r metres from the level at 10 m.
double NoiselevelfromDistance10(double NoiseLevel10, double r);

}  // namespace coolsel
