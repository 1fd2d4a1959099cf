// The compressor table editor: works on one in-memory image of a whole polynomial maker file
// ("bock.dat", "bitzer.dat", "dwmcopeland.dat"). It lists the compressors of one refrigerant
// block, shows a record, fits the four coefficient sets through ten rated points, stores a record
// ("Внести"), frees records by name ("Удалить последний"), writes the image back ("Записать") and
// converts a file of the program folder whose fourth set predates its use ("перегнать").
//
// Usage:
//   CompressorTableEditor ed(dataRoot);          // files under dataRoot + "KelvoraSelect/"
//   ed.SelectMaker(kBitzer); ed.SelectBlock(0);  // R404a/507
//   ed.Open(error);                              // a missing file keeps the image, silently
//   ed.ShowRecord(ed.Names()[0].record);
//   ed.Fit(points, false);                       // the editor's sets := the exact fit
//   ed.Enter("4NES-14", envelope);               // same name overwritten, else the first free record
//   ed.Write(error);                             // atomic
//
// Units: C, kW, A. Records are numbered from 1, blocks 0..3 (R404a/507, R22, R407C, R134a).
// The coefficient sets the editor holds are kept at full precision; the window rounds them to
// 0.001 for display only, so a record stored after a fit carries the exact coefficients.
// Nothing is kept outside the object.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "machines/MachineFiles.h"

namespace coolsel {

// The ten rated points of a fit: capacity Q0, power W, current I, fourth quantity Qmo at (t0, tc).
struct PolyFitPoints {
  std::array<double, 10> Q0{}, W{}, I{}, Qmo{}, t0{}, tc{};
};

// The four coefficient sets in the order of a record: "c", "cw", "ci", "mo".
struct PolySets {
  PolySet c{}, cw{}, ci{}, mo{};
  PolySet& at(int s) { return s == 0 ? c : s == 1 ? cw
                                       : s == 2   ? ci
                                                  : mo; }
  const PolySet& at(int s) const { return const_cast<PolySets*>(this)->at(s); }
};

// The four sets evaluated at one point: capacity Q, power W, current Ia, fourth quantity mo.
struct PolyValues {
  double Q = 0, W = 0, Ia = 0, mo = 0;
};

// The label of a refrigerant block in the name list: "R404a/507", "R22", "R407C", "R134a".
std::string PolyBlockLabel(int block);

class CompressorTableEditor {
 public:
  // Names the editor writes are cut to this many characters.
  static constexpr int kNameLength = 50;

  struct NameEntry {
    std::string name;
    int record = 0;  // 1-based
  };
  struct ListedPair {
    std::string name, refrigerant;
    bool operator==(const ListedPair&) const = default;
  };

  // `dataRoot` is the program folder: the editor's files lie in dataRoot + "KelvoraSelect/",
  // the files to convert directly in dataRoot.
  explicit CompressorTableEditor(std::string dataRoot);

  // kBock, kBitzer or kStream (Agregat.h); another value keeps the current maker.
  void SelectMaker(int maker);
  int Maker() const { return maker_; }
  // 0..3; -1 (the start) means no refrigerant is chosen: nothing is listed or stored.
  void SelectBlock(int block);
  int Block() const { return block_; }
  std::string FilePath() const;

  // Reads the maker file into the image and lists the block. Missing: the image stays as it was
  // (true, no message). A short or damaged file: false with its message, image unchanged.
  bool Open(std::string& error);
  // Non-empty names of the chosen block in record order.
  std::vector<NameEntry> Names() const;
  // The name/refrigerant list: the block's names after Open, plus the pairs stored since.
  const std::vector<ListedPair>& Listed() const { return listed_; }

  // The record of the chosen block; its sets become the editor's sets.
  CompressorPolyRecord ShowRecord(int record);

  const PolySets& Sets() const { return sets_; }
  // A coefficient typed into the grid (set 0..3, index 0..9).
  void SetCoefficient(int set, int index, double value);
  // Solves the four sets exactly through the ten points; `onlyLast` solves "mo" alone and keeps
  // the other three as they are.
  void Fit(const PolyFitPoints& p, bool onlyLast);
  PolyValues Evaluate(double to, double tc) const;

  // Stores the editor's sets, the name (cut to kNameLength characters) and the envelope into the
  // chosen block: the first record with that name, else the first free record from 1. Returns the
  // record number, 0 when nothing was stored (no block, empty name, block full). The pair
  // (name, block label) joins the list unless already there.
  int Enter(const std::string& name, const Envelope& env);
  // Frees every record of the chosen block with this name (the rest of each record stays) and
  // drops its pair from the list; returns how many were freed.
  int DeleteNamed(const std::string& name);

  // Writes the whole image to FilePath(), atomically.
  bool Write(std::string& error) const;
  // Reads the maker file of the program folder (dataRoot + file name) and makes the image a fresh
  // one holding, for records 1..100 of each block, its names, three sets and envelopes with the
  // fourth set zero. Missing: nothing changes (true). Damaged: false with its message.
  bool Convert(std::string& error);

  const CompressorPolyFile& File() const { return file_; }

 private:
  void ListBlock();

  std::string root_;
  int maker_;
  int block_ = -1;
  CompressorPolyFile file_;
  PolySets sets_;
  std::vector<ListedPair> listed_;
};

}  // namespace coolsel
