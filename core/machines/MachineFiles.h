// The binary files of the machine module under "KelvoraSelect/": compressor polynomial files,
// tabulated compressor data (mass table + catalogue), refrigerant tables, the condenser catalogue
// and the unit lists "agrdata/...". All are fixed-size little-endian images without headers.
//
// Each image is kept whole as the bytes read, and typed accessors decode and encode fields in
// place. A string field is written as its length byte and characters only; the bytes after them
// stay as they were, so a file read and written back comes out byte for byte the same.
//
// Readers: Missing when the file does not exist (callers skip it), Failed with a one-line message
// naming the file (and byte offset) when it is not exactly the size of its image or a string
// length byte exceeds its field. A refused file leaves the caller's image as it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/BinaryIO.h"

namespace coolsel {

// --- The ten-coefficient polynomial and the application envelope ---

// c1..c10 of "y = c1 + c2*to + c3*tc + c4*to^2 + c5*to*tc + c6*tc^2 + c7*to^3 + c8*tc*to^2 +
// c9*to*tc^2 + c10*tc^3"; to evaporating, tc condensing temperature, C.
using PolySet = std::array<double, 10>;

// Summed term by term in the order of the formula in 80-bit extended arithmetic.
double Poly10(const PolySet& c, double to, double tc);

// The exact fit through ten points (to_k, tc_k, y_k) by GaussJordan; not least squares. Two equal
// points leave the system singular; the solver then sets the unknowns it cannot supply to 0.
PolySet FitPoly10(const std::array<double, 10>& to, const std::array<double, 10>& tc,
                  const std::array<double, 10>& y);

// Hexagon x1,y1 .. x6,y6: x evaporating, y condensing temperature, counter-clockwise.
struct Envelope {
  std::array<double, 6> x{}, y{};
};
// Inside or on an edge.
bool InsideEnvelope(const Envelope& e, double to, double tc);

// --- Compressor polynomial files "bock.dat", "bitzer.dat", "dwmcopeland.dat" ---
inline constexpr std::size_t kPolyRecordSize = 472;
inline constexpr int kPolyRecords = 150;                                                    // per refrigerant block
inline constexpr int kPolyBlocks = 4;                                                       // R404A/R507, R22, R407C, R134a
inline constexpr std::size_t kPolyFileSize = kPolyRecordSize * kPolyRecords * kPolyBlocks;  // 283 200
inline constexpr int kPolyNameCapacity = 55;                                                // 56-byte field; the editor writes at most 50

struct CompressorPolyRecord {
  std::string name;               // empty: a free slot
  PolySet c{}, cw{}, ci{}, mo{};  // capacity kW, power kW, current A, the fourth set (absent: c1 = 0)
  Envelope env;
};

class CompressorPolyFile {
 public:
  CompressorPolyFile() : image_(kPolyFileSize, '\0') {}
  // block 0..3, k 1..150; out of range gives an empty record (and SetRecord does nothing).
  CompressorPolyRecord Record(int block, int k) const;
  void SetRecord(int block, int k, const CompressorPolyRecord& r);
  // The first record of the block with this name, 0 when none.
  int Find(int block, const std::string& name) const;
  const std::string& Image() const { return image_; }

  friend ReadStatus ReadPolyFile(const std::string& path, CompressorPolyFile& out, std::string& error);

 private:
  std::string image_;
};
ReadStatus ReadPolyFile(const std::string& path, CompressorPolyFile& out, std::string& error);

// --- 500 x 500 tables of doubles: tabulated compressor data "mass*.dat", refrigerant tables ---
inline constexpr int kTableSide = 500;
inline constexpr std::size_t kTableFileSize = std::size_t(kTableSide) * kTableSide * 8;  // 2 000 000

class Table500 {
 public:
  Table500() : v_(std::size_t(kTableSide) * kTableSide, 0.0) {}
  // Row-major, 0-based; outside the table reads 0 and writes nothing.
  double at(int row, int col) const;
  void set(int row, int col, double value);
  std::string Image() const;

  friend ReadStatus ReadTableFile(const std::string& path, Table500& out, std::string& error);

 private:
  std::vector<double> v_;
};
ReadStatus ReadTableFile(const std::string& path, Table500& out, std::string& error);

// --- The catalogue of tabulated compressors "catal*.dat" (Comprprop, 15 104 bytes) ---
inline constexpr std::size_t kComprpropSize = 15104;
inline constexpr int kCatalogueEntries = 100;

struct Comprprop {
  std::array<std::string, kCatalogueEntries> name;
  std::array<int32_t, kCatalogueEntries> position{};  // first data row of the compressor in the mass table
  int32_t count = 0;
  std::array<Envelope, kCatalogueEntries> env;  // stored as x1[100], y1[100], ... x6[100], y6[100]
  // Index (0-based) of the first of the `count` entries with this name, -1 when none.
  int Find(const std::string& compressorName) const;
  std::string image = std::string(kComprpropSize, '\0');  // bytes under the fields
};
ReadStatus ReadCatalogueFile(const std::string& path, Comprprop& out, std::string& error);
std::string EncodeCatalogue(const Comprprop& c);

// --- The condenser catalogue "condensators.dat" (Condenserprop, 13 008 bytes) ---
inline constexpr std::size_t kCondenserpropSize = 13008;
inline constexpr int kCondenserEntries = 100;

struct Condenserprop {
  std::array<std::string, kCondenserEntries> name;
  std::array<double, kCondenserEntries> capacity{};  // kW at 15 K
  std::array<int32_t, kCondenserEntries> Numfuns{};
  std::array<double, kCondenserEntries> FunsCurrent{};  // A per fan
  std::array<double, kCondenserEntries> FunsCap{};      // kW per fan
  int32_t count = 0;
  std::array<std::string, kCondenserEntries> pol;
  // Index (0-based) of the first of the `count` entries with this name, -1 when none.
  int Find(const std::string& condenserName) const;
  std::string image = std::string(kCondenserpropSize, '\0');
};
ReadStatus ReadCondenserFile(const std::string& path, Condenserprop& out, std::string& error);
std::string EncodeCondensers(const Condenserprop& c);

// --- Unit lists "agrdata/<kind><maker><level><ref>.dat": 31 columns x 201 rows of 50-char strings ---
inline constexpr int kListColumns = 31;
inline constexpr int kListRows = 201;
inline constexpr std::size_t kListCellSize = 51;
inline constexpr std::size_t kUnitListFileSize = kListColumns * kListRows * kListCellSize;  // 317 781

class UnitListFile {
 public:
  UnitListFile() : image_(kUnitListFileSize, '\0') {}
  // Column-major: column c, row r at byte c*10251 + r*51. Outside the grid reads "".
  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);
  const std::string& Image() const { return image_; }

  friend ReadStatus ReadUnitListFile(const std::string& path, UnitListFile& out, std::string& error);

 private:
  std::string image_;
};
ReadStatus ReadUnitListFile(const std::string& path, UnitListFile& out, std::string& error);

// Short strings of the images: one length byte, then Windows-1251 characters. Put writes only the
// length and the characters (cut to `capacity`), leaving the rest of the field as it was.
std::string GetShortString(const std::string& image, std::size_t offset, int capacity);
void PutShortString(std::string& image, std::size_t offset, int capacity, std::string_view utf8);

}  // namespace coolsel
