// What the two catalogue-rating writers (catcondensers, aircoolers) share: their readable source
// is a table, one model a row, with named columns in a fixed order,
//
//   {"comment": "...", "columns": ["series", "poles", ...], "rows": [["Kelvora", 4, ...], ...]}
//
// read strictly (columns exactly as expected, every cell of its kind and range, texts that fit
// their field); and the files that come with such a catalogue: one outline drawing per model, a
// description sheet per series (PDF, Russian, DejaVu Sans) and a picture per series (PNG).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "DesignSource.h"
#include "Drawing.h"

namespace coolsel::datagen {

struct Column {
  const char* Name;
  enum Kind { Text,
              Number,
              Integer } Type;
  double Lo = 0, Hi = 0;  // numbers and integers
  int Capacity = 0;       // texts: bytes in Windows-1251
};

// One row's cells by column index: numbers and texts (a text column's number is 0 and the
// reverse).
struct Row {
  std::vector<double> Num;
  std::vector<std::string> Txt;
};

// Reads the table; an empty string or what is wrong (file, row, column).
std::string ReadTableSource(const std::string& path, const std::vector<Column>& columns, std::vector<Row>& rows);

// A column of a catalogue table with the model member its cells go to: a number, a whole number
// or a text, as the column's kind says.
template <class Model>
struct ModelColumn {
  Column Source;
  std::variant<double Model::*, int32_t Model::*, std::string Model::*> Target;
};

// One model of the table with the place it came from ("SOURCE", строка N) for the messages.
template <class Model>
struct SourceModel {
  Model M;
  std::string Where;
};

// Reads the table of `columns` and makes a model of each row, its cells in their members; an
// empty string or what is wrong. The writers check and use the models in their order.
template <class Model>
std::string ReadModels(const std::string& path, const std::vector<ModelColumn<Model>>& columns,
                       std::vector<SourceModel<Model>>& models) {
  std::vector<Column> sourceColumns;
  for (const ModelColumn<Model>& c : columns) sourceColumns.push_back(c.Source);
  std::vector<Row> rows;
  if (std::string e = ReadTableSource(path, sourceColumns, rows); !e.empty()) return e;
  models.clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SourceModel<Model> s{Model{}, "\"" + path + "\", строка " + std::to_string(i + 1)};
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const auto& target = columns[c].Target;
      if (const auto* t = std::get_if<std::string Model::*>(&target)) s.M.*(*t) = rows[i].Txt[c];
      else if (const auto* n = std::get_if<int32_t Model::*>(&target))
        s.M.*(*n) = int32_t(rows[i].Num[c]);
      else
        s.M.*std::get<double Model::*>(target) = rows[i].Num[c];
    }
    models.push_back(std::move(s));
  }
  return {};
}

using Files = std::vector<std::pair<std::string, std::string>>;

// A series' files: its description sheet (title, paragraphs, table of models) as
// "Descriptions/" + the file name of `description`, and its panel picture (UnitPicture of
// `pictureKind` with `fans` fans and `shade`) as "Images/Series/CODE.png".
bool AddSeriesFiles(const DrawingFonts& fonts, const std::string& code, const std::string& description,
                    const std::string& title, const std::vector<std::string>& about,
                    const std::vector<std::vector<std::string>>& table, int pictureKind, int fans, double shade,
                    Files& files, std::string& err);

// An outline drawing of a casing "L×W×H" (mm) with `fans` fans of `fanD` mm in a row on top
// (`twoRows`: in two rows), the title block and the data lines.
bool UnitDrawing(const DrawingFonts& fonts, const std::string& name, const std::string& kind,
                 const std::string& dimensions, int fans, double fanD, bool twoRows,
                 const std::vector<std::string>& lines, std::string& bytes, std::string& err);

// A description sheet of a series: title, paragraphs and a table of its models (first row the
// headings), A4 portrait, as many pages as the table needs.
bool SeriesDescription(const DrawingFonts& fonts, const std::string& title, const std::vector<std::string>& text,
                       const std::vector<std::vector<std::string>>& table, std::string& bytes, std::string& err);

// A picture of a unit (320 × 240; a PNG for the series panels, a one-page PDF with `pdf` for a
// model's picture): `kind` 0 a flat block with fans on top, 1 a V block, 2 a ceiling cooler, 3 a
// box with a centrifugal fan, 4 a floor-standing cabinet; `shade` tints the casing.
bool UnitPicture(int kind, int fans, double shade, bool pdf, std::string& bytes, std::string& err);

// Writes each (relative path, bytes) under `dir`, creating folders, each file atomically.
bool WriteFiles(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files,
                std::string& err);

}  // namespace coolsel::datagen
