// The coil design editors' logic: one list file of a family shown as a grid of texts, one row per
// design, and written back into the same list file. The window and `coolsel-cli list` both drive
// an editor object; neither holds editing rules of its own.
//
//   auto ed = CoilListEditor::Create(EditorFamily::DC, ',');
//   ed->Open(path, error);          // list := the file (empty when it is missing); Floodtable
//   ed->SetCell(row, col, "1500");  // a grid edit; rows and columns 0-based, headers apart
//   ed->Save(path, error);          // SaveMainChanges, then an atomic write of the list
//
// Floodtable fills the grid from the list and remembers what it wrote. SaveMainChanges stores
// into the list only the cells whose content differs from that: a text cell when its text
// changed, a number cell when the number it reads as changed ("50,8" for "50,80" is no change).
// So a list opened and saved without an edit is written back byte for byte, and values nobody
// touched are never replaced by their rounded display. A number cell that is not a number is
// stored as the column's default (0; the evaporator's pass and circuit counts 2 and 1).
//
// Cell formats: floats in the fixed format with 7 significant digits and the column's decimals,
// diameters held in metres and shown in millimetres, integers in decimal, texts as the list file
// holds them (100 single-byte characters; a longer or foreign text is cut and mapped on storing).
// The decimal separator is the one given at creation. Nothing here keeps global state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/BinaryIO.h"

namespace coolsel {

enum class EditorFamily { DC,
                          LC,
                          CN,
                          STEv };

enum class CellKind { Text,
                      Fixed,
                      Millimetre,
                      Integer };

struct EditorColumn {
  const char* header;
  int width;  // pixels
  CellKind kind;
  int decimals = 0;        // Fixed and Millimetre
  int32_t intDefault = 0;  // Integer: what a cell that is not a number stores
};

// What differs between the four editors.
struct EditorFamilyInfo {
  EditorFamily family;
  const char* code;          // "dc", "lc", "cn", "stev"
  const char* registryName;  // "dclisteditor", ...
  const char* windowClass;   // "TEditCoils", ...
  const char* caption;       // the window caption
  const char* familyFolder;  // "DryCoolers": drawing links are relative to it
  const char* listFolder;    // the open and save dialogs' folder below the data root
  const char* extension;     // the save filter and default extension
  const char* priceButton;   // the multiply button's caption
  int priceColumn;
  int drawingColumn;
  int gridColumns;  // columns of the window's grid (the evaporator's has two unused)
  bool hasSort;
  bool deleteKeepsEdits;  // delete shifts the grid rows instead of refilling them
};

const EditorFamilyInfo& EditorInfo(EditorFamily f);
// The family of a code ("dc", "lc", "cn", "stev"); false for any other text.
bool EditorFamilyOfCode(std::string_view code, EditorFamily& f);

// A text as a list file keeps it: mapped to Windows-1251 ("?" for what it lacks) and cut to 100
// characters, back in UTF-8.
std::string ListFileText(std::string_view utf8);

class CoilListEditor {
 public:
  virtual ~CoilListEditor() = default;
  static std::unique_ptr<CoilListEditor> Create(EditorFamily family, char decimalSeparator);

  const EditorFamilyInfo& Info() const { return *info_; }
  const std::vector<EditorColumn>& Columns() const { return *columns_; }
  char Separator() const { return sep_; }

  // The grid: data rows only (grid row r >= 1 of the window is Row(r - 1) here).
  int RowCount() const { return int(grid_.size()); }
  const std::vector<std::vector<std::string>>& Grid() const { return grid_; }
  const std::string& Cell(int row, int col) const { return grid_[row][col]; }
  // Out-of-range cells are ignored.
  void SetCell(int row, int col, std::string text);

  // The list behind the grid.
  virtual int ListSize() const = 0;
  // The file "Сохранить" writes to; empty until a file is opened or saved as.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string path) { fileName_ = std::move(path); }

  // Reads `path` as the list (a missing file gives an empty list) and takes it as the file name;
  // a file that cannot be read leaves list and name as they were (Failed, `error` says why).
  // The grid is refilled in every case.
  ReadStatus Open(const std::string& path, std::string& error);
  // List -> grid; what was written becomes the base SaveMainChanges compares with.
  void Floodtable();
  // Grid -> list: the changed cells of every row with a design (see the top of this file).
  void SaveMainChanges();
  // SaveMainChanges, then the list written to `path` through a temporary file; the file name
  // becomes `path`. False with `error` when the write fails (the old file stays).
  bool Save(const std::string& path, std::string& error);

  // Sorts the list by name, ordinal and case-sensitive (byte order of the UTF-8 texts, which is
  // the order of their UTF-16 code units for everything a list file can hold), with the
  // middle-pivot quicksort that equal names may leave in any order; then Floodtable.
  void SortByName();
  // Removes the design shown in grid row `gridRow` (1-based); false and nothing changed when the
  // row shows no design. The editors that keep edits move the rows below up; the others refill
  // the grid from the list.
  bool DeleteRow(int gridRow);
  // Every price cell := its number (0 when not a number) × `coefficient`, whole numbers. A
  // coefficient that is not a number changes nothing: false and `error`.
  bool MultiplyPrices(std::string_view coefficient, std::string& error);
  // The drawing chosen for the design in grid row `gridRow` (1-based): "Drawings/" + the chosen
  // file's name after its last folder separator, cut to 100 characters, stored in the list at
  // once and shown. False and nothing changed when the row shows no design.
  bool SetDrawing(int gridRow, std::string_view chosenFile);
  // The drawing link of a design, as the list holds it.
  virtual std::string DrawingLink(int row) const = 0;

  // Whether `text` reads as the column's value without falling back to its default (texts
  // always do). The command line refuses imported cells that do not.
  bool CellReadable(int col, std::string_view text) const;

 protected:
  CoilListEditor(const EditorFamilyInfo& info, const std::vector<EditorColumn>& columns, char sep)
      : info_(&info), columns_(&columns), sep_(sep) {}

  // Family hooks: the list read and written, element k's cell c as shown and stored.
  virtual ReadStatus ReadList(const std::string& path, std::string& error) = 0;
  virtual bool WriteList(const std::string& path, std::string& error) const = 0;
  virtual std::string Show(int k, int col) const = 0;
  virtual void Store(int k, int col, const std::string& text) = 0;
  virtual const std::string& Name(int k) const = 0;
  virtual void SwapDesigns(int a, int b) = 0;
  virtual void EraseDesign(int k) = 0;
  virtual void SetDrawingLink(int k, std::string link) = 0;

  std::string FormatNumber(int col, double v) const;
  double ReadNumber(int col, const std::string& text) const;
  int32_t ReadInteger(int col, const std::string& text) const;

 private:
  bool CellChanged(int col, const std::string& now, const std::string& before) const;
  void QuickSort(int lo, int hi);

  const EditorFamilyInfo* info_;
  const std::vector<EditorColumn>* columns_;
  char sep_;
  std::string fileName_;
  std::vector<std::vector<std::string>> grid_;
  std::vector<std::vector<std::string>> filled_;  // the grid as Floodtable wrote it
};

}  // namespace coolsel
