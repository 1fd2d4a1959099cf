// The model behind the unit list editor: a grid that is a unit list file "agrdata/..." cell for
// cell (24 visible columns; row 0 the headings with the option names in columns 12..22; unit rows
// from row 1; always one empty row at the end), the choice that names the file, and the commands:
// load, write, compose a row from the machine window's calculator, delete a row, fill prices from
// the price list.
//
//   UnitListEditor ed;
//   ed.choice = {UnitKind::Out, 1, kBock, MachineRef::R404A};   // agrdata/outbocklow404a.dat
//   ed.Load(machineFolder, error);
//   ed.Add(calculator.choice());
//   ed.Save(machineFolder, error);
//
// The editor keeps the loaded file image and writes the grid into it, so the bytes the cells do
// not use stay as they were: loading and writing back reproduces the file byte for byte.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "machines/Agregat.h"
#include "machines/CalculatorChoice.h"
#include "numerics/BinaryIO.h"

namespace coolsel {

inline constexpr int kEditorColumns = 24;
inline constexpr int kFirstOptionColumn = 12, kLastOptionColumn = 22;
inline constexpr int kMaxListUnits = kListRows - 1;  // 200

// The heading of a grid column (option columns: "" — their headings come from the file).
std::string UnitListHeading(int col);

// The chiller types of the list choice, in the combo's order, with their unit kinds.
struct ChillerType {
  const char* item;
  UnitKind kind;
};
const std::array<ChillerType, 7>& ChillerTypes();

// The first part of a composed unit name, one per level (low, medium, high).
inline constexpr std::array<const char*, 3> kSeriesCodes = {"АНТ", "АСТ", "АВТ"};

// What names the list: the kind ("Вид машины", or the chiller type), the level ("тип агрегата"),
// the compressor maker ("Марка компрессора"; 1 Bock, 2 Copeland Scroll, 3 Bitzer, 4 Copeland
// Stream) and the refrigerant ("Хладагент"; R507 shares the R404A lists).
struct UnitListChoice {
  UnitKind kind = UnitKind::Out;
  int level = 1;
  int maker = kScroll;
  MachineRef ref = MachineRef::R404A;
};

class UnitListEditor {
 public:
  using Row = std::array<std::string, kEditorColumns>;

  UnitListChoice choice;
  std::vector<Row> rows;  // rows[0]: headings; the last row is empty
  int insertionRow = 1;   // where "Добавить" writes
  int currentRow = 1;     // the grid's current row

  UnitListEditor() { Clear(); }

  // "agrdata/<kind><maker><level><refrigerant>", relative to the machine folder.
  std::string FileName() const;
  int RowCount() const { return static_cast<int>(rows.size()); }
  // Unit rows (every row but the headings and the empty last row).
  int UnitCount() const { return RowCount() - 2; }

  // Headings and one empty row; the file image is forgotten.
  void Clear();
  // Reads the chosen list: headings with its option names, its unit rows up to the first empty
  // name, one empty row; the insertion row is the empty row. A missing file leaves the grid as it
  // was (Missing); a damaged one too, with the message (Failed).
  ReadStatus Load(const std::string& machineFolder, std::string& error);
  // Writes the grid into the image (cells cut to 50 characters, the rows below the grid emptied)
  // and replaces the file, atomically; the folder is made when needed.
  bool Save(const std::string& machineFolder, std::string& error) const;
  // The image Save writes, for the tests and for a save elsewhere.
  std::string Image() const;

  // Writes the calculator's composition into the insertion row. The name is composed only when
  // the row has none; compressor, condenser and count columns are always written. False with a
  // message when the insertion row lies past the 200 rows of the file.
  bool Compose(const CalculatorChoice& c, std::string& error);
  // Compose, then the insertion and the current row move down by one; the grid grows to keep its
  // empty last row. False with a message when the list is full (200 units).
  bool Add(const CalculatorChoice& c, std::string& error);
  // Removes the current unit row: the rows after it move up (in the grid and in the file image)
  // and the insertion row follows when it lay below. The empty last row is never removed.
  void DeleteCurrentRow();
  // Fills names, prices and options from the price list of the choice: record 0's option fields
  // become the option headings, record k (k >= 1) row k, and the grid ends one empty row after
  // the last unit of the price list. No price list number, or no file: the grid stays
  // (Missing); a damaged file: Failed with its message.
  ReadStatus FillPrices(const std::string& machineFolder, std::string& error);

 private:
  std::string image_;  // the loaded file, or zeros
};

// The composed name: series code of the level, the condenser's designation, "-", the count with
// "x" when it is not 1, the compressor; for Bock "П" goes in as the fourth character.
std::string ComposeUnitName(const CalculatorChoice& c, int level, int maker);

}  // namespace coolsel
