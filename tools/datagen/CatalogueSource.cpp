#include "CatalogueSource.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "numerics/BinaryIO.h"

namespace coolsel::datagen {
namespace {

using nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

// Collects what cairo writes (PNG or PDF) into a string.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// "2400x850x750" -> {2400, 850, 750}; false when it is not three positive numbers.
bool SplitDimensions(const std::string& text, double (&d)[3]) {
  std::string s = text;
  std::replace(s.begin(), s.end(), 'x', ' ');
  std::istringstream in(s);
  for (double& v : d)
    if (!(in >> v) || v <= 0) return false;
  return true;
}

// Breaks `text` at blanks into lines no wider than `width` at `size`.
std::vector<std::string> Wrap(DrawingPage& page, const std::string& text, double size, double width) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string word, line;
  while (in >> word) {
    const std::string next = line.empty() ? word : line + " " + word;
    if (!line.empty() && page.TextWidth(next, size) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = next;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string ReadTableSource(const std::string& path, const std::vector<Column>& columns, std::vector<Row>& rows) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "\"" + path + "\" не открывается";
  json src;
  try {
    src = json::parse(in);
  } catch (const json::exception& e) {
    return "\"" + path + "\": " + e.what();
  }
  for (auto it = src.begin(); it != src.end(); ++it)
    if (it.key() != "comment" && it.key() != "columns" && it.key() != "rows")
      return "\"" + path + "\": неизвестный ключ \"" + it.key() + "\"";
  if (!src.contains("columns") || !src["columns"].is_array() || src["columns"].size() != columns.size())
    return "\"" + path + "\": нужны " + std::to_string(columns.size()) + " столбцов (\"columns\")";
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (src["columns"][c] != columns[c].Name)
      return "\"" + path + "\": столбец " + std::to_string(c + 1) + " должен называться \"" + columns[c].Name + "\"";
  if (!src.contains("rows") || !src["rows"].is_array()) return "\"" + path + "\": нет строк (\"rows\")";
  rows.clear();
  int index = 0;
  for (const json& r : src["rows"]) {
    ++index;
    const std::string where = "\"" + path + "\", строка " + std::to_string(index);
    if (!r.is_array() || r.size() != columns.size())
      return where + ": нужно " + std::to_string(columns.size()) + " значений";
    Row row;
    row.Num.assign(columns.size(), 0);
    row.Txt.assign(columns.size(), {});
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const Column& col = columns[c];
      const std::string at = where + ", столбец \"" + col.Name + "\"";
      if (col.Type == Column::Text) {
        if (!r[c].is_string()) return at + ": нужен текст";
        row.Txt[c] = r[c].get<std::string>();
        if (Utf8ToCp1251(row.Txt[c]).size() > std::size_t(col.Capacity) ||
            Cp1251ToUtf8(Utf8ToCp1251(row.Txt[c])) != row.Txt[c])
          return at + ": текст не помещается в поле (" + std::to_string(col.Capacity) + " знаков Windows-1251)";
      } else {
        if (!r[c].is_number()) return at + ": нужно число";
        const double v = r[c].get<double>();
        if (col.Type == Column::Integer && v != std::floor(v)) return at + ": нужно целое число";
        if (!(v >= col.Lo && v <= col.Hi))
          return at + ": " + r[c].dump() + " вне " + Dec(col.Lo, 2) + " … " + Dec(col.Hi, 2);
        row.Num[c] = v;
      }
    }
    rows.push_back(std::move(row));
  }
  return {};
}

bool AddSeriesFiles(const DrawingFonts& fonts, const std::string& code, const std::string& description,
                    const std::string& title, const std::vector<std::string>& about,
                    const std::vector<std::vector<std::string>>& table, int pictureKind, int fans, double shade,
                    Files& files, std::string& err) {
  std::string pdf, png;
  if (!SeriesDescription(fonts, title, about, table, pdf, err)) return false;
  if (!UnitPicture(pictureKind, fans, shade, false, png, err)) return false;
  files.emplace_back("Descriptions/" + std::filesystem::path(description).filename().string(), std::move(pdf));
  files.emplace_back("Images/Series/" + code + ".png", std::move(png));
  return true;
}

bool UnitDrawing(const DrawingFonts& fonts, const std::string& name, const std::string& kind,
                 const std::string& dimensions, int fans, double fanD, bool twoRows,
                 const std::vector<std::string>& lines, std::string& bytes, std::string& err) {
  double d[3];
  if (!SplitDimensions(dimensions, d)) {
    err = name + ": размеры \"" + dimensions + "\" не вида ДxШxВ";
    return false;
  }
  const double L = d[0], W = d[1], H = d[2];
  DrawingPage page(fonts);
  page.Frame();
  // Top view (L × W) above the title block's height, front view (L × H) above it, side view
  // (W × H) to the right of the front; the scale a round 1:n that fits all three.
  const double top = 140, gap = 60;
  const double fit = std::min((page.Width() - 60 - 80 - 60) / (L + W), (page.Height() - 50 - top - gap) / (H + W));
  const double n = std::ceil(1 / fit / 5) * 5;
  const double s = 1 / n;
  const double x0 = 60, yFront = top + W * s + gap;
  page.SetLineWidth(0.8);
  page.Rect(x0, yFront, L * s, H * s);
  page.Rect(x0, top, L * s, W * s);
  page.Rect(x0 + L * s + 80, yFront, W * s, H * s);
  page.SetLineWidth(0.4);
  const int perRow = twoRows ? (fans + 1) / 2 : fans;
  const double pitch = L * s / std::max(perRow, 1);
  const double r = std::min({fanD * s / 2, pitch / 2 - 2, W * s / (twoRows ? 4.5 : 2.2)});
  for (int i = 0; i < fans; ++i) {
    const int row = twoRows ? i / perRow : 0;
    const double cx = x0 + pitch * (i % perRow + 0.5);
    const double cy = top + W * s * (twoRows ? (row == 0 ? 0.27 : 0.73) : 0.5);
    if (r > 1) page.Circle(cx, cy, r);
  }
  page.SetDash(4, 2);
  page.Line(x0, yFront + H * s * 0.5, x0 + L * s, yFront + H * s * 0.5);
  page.SetDash(0, 0);
  // Dimension lines.
  page.Line(x0, yFront + H * s + 12, x0 + L * s, yFront + H * s + 12);
  page.Text(x0 + L * s / 2, yFront + H * s + 16, 9, Mm(L), DrawingPage::Font::Regular, DrawingPage::Align::Center);
  page.Line(x0 - 12, yFront, x0 - 12, yFront + H * s);
  page.Text(x0 - 16, yFront + H * s / 2, 9, Mm(H), DrawingPage::Font::Regular, DrawingPage::Align::Center, 90);
  page.Line(x0 + L * s + 80, yFront - 12, x0 + L * s + 80 + W * s, yFront - 12);
  page.Text(x0 + L * s + 80 + W * s / 2, yFront - 24, 9, Mm(W), DrawingPage::Font::Regular, DrawingPage::Align::Center);
  page.TitleBlock(page.Width() - 380, 20, 360, name, kind, n);
  page.DataLines(40, 40, page.Width() - 440, lines);
  return page.Finish(bytes, err);
}

bool SeriesDescription(const DrawingFonts& fonts, const std::string& title, const std::vector<std::string>& text,
                       const std::vector<std::vector<std::string>>& table, std::string& bytes, std::string& err) {
  DrawingPage page(fonts, 595, 842);
  page.Frame();
  double y = page.Height() - 70;
  page.Text(50, y, 16, title, DrawingPage::Font::Bold);
  y -= 30;
  for (const std::string& p : text) {
    for (const std::string& l : Wrap(page, p, 10, page.Width() - 100)) {
      page.Text(50, y, 10, l);
      y -= 14;
    }
    y -= 8;
  }
  if (!table.empty()) {
    const std::size_t cols = table[0].size();
    const double width = page.Width() - 100;
    const double first = width * 0.28, other = (width - first) / double(std::max<std::size_t>(cols - 1, 1));
    double size = 8;
    if (table.size() > 30) size = 7;
    const double step = size + 5;
    for (std::size_t r = 0; r < table.size() && y > 50; ++r) {
      if (r == 0) page.FillRect(50, y - 4, width, step, 0.88);
      double x = 50;
      for (std::size_t c = 0; c < cols && c < table[r].size(); ++c) {
        page.Text(c == 0 ? x + 3 : x + other - 3, y, size, table[r][c],
                  r == 0 ? DrawingPage::Font::Bold : DrawingPage::Font::Regular,
                  c == 0 ? DrawingPage::Align::Left : DrawingPage::Align::Right);
        x += c == 0 ? first : other;
      }
      page.Line(50, y - 4, 50 + width, y - 4);
      y -= step;
    }
  }
  page.SetGray(0.4);
  page.Text(page.Width() / 2, 30, 7, "Демонстрационный каталог: модели и значения приведены для примера",
            DrawingPage::Font::Regular, DrawingPage::Align::Center);
  return page.Finish(bytes, err);
}

bool UnitPicture(int kind, int fans, double shade, bool pdf, std::string& bytes, std::string& err) {
  const int w = 320, h = 240;
  bytes.clear();
  cairo_surface_t* surface = pdf ? cairo_pdf_surface_create_for_stream(&AppendPng, &bytes, w, h)
                                 : cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (pdf) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_t* cr = cairo_create(surface);
  // Background: a pale sky over a floor.
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0.93, 0.95, 0.98);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0.80, 0.84, 0.90);
  cairo_set_source(cr, bg);
  cairo_paint(cr);
  cairo_pattern_destroy(bg);
  const double c = 0.55 + 0.35 * shade;
  auto box = [&](double x, double y, double bw, double bh, double depth) {
    // Front, top and side faces of a casing seen from above right.
    cairo_set_source_rgb(cr, c, c, c + 0.04);
    cairo_rectangle(cr, x, y, bw, bh);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, c + 0.1, c + 0.1, c + 0.13);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + depth, y - depth * 0.6);
    cairo_line_to(cr, x + bw + depth, y - depth * 0.6);
    cairo_line_to(cr, x + bw, y);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, c - 0.12, c - 0.12, c - 0.09);
    cairo_move_to(cr, x + bw, y);
    cairo_line_to(cr, x + bw + depth, y - depth * 0.6);
    cairo_line_to(cr, x + bw + depth, y + bh - depth * 0.6);
    cairo_line_to(cr, x + bw, y + bh);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.25, 0.27, 0.30);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, x, y, bw, bh);
    cairo_stroke(cr);
  };
  auto fan = [&](double cx, double cy, double r, double squash) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, squash);
    cairo_set_source_rgb(cr, 0.18, 0.20, 0.22);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.55, 0.58, 0.62);
    for (int b = 0; b < 5; ++b) {
      const double a = b * 2 * kPi / 5;
      cairo_move_to(cr, 0, 0);
      cairo_arc(cr, 0, 0, r * 0.85, a, a + 0.7);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  };
  fans = std::clamp(fans, 1, 6);
  switch (kind) {
    case 0: {  // flat block on legs, fans on top
      box(40, 120, 220, 50, 40);
      cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
      for (double x : {48.0, 250.0}) cairo_rectangle(cr, x, 170, 6, 40), cairo_fill(cr);
      for (int i = 0; i < fans; ++i) fan(40 + 20 + (220.0 / fans) * (i + 0.5), 108, std::min(90.0 / fans, 24.0), 0.35);
      break;
    }
    case 1: {  // V block
      box(40, 70, 220, 130, 40);
      cairo_set_source_rgb(cr, 0.35, 0.45, 0.55);
      cairo_move_to(cr, 50, 80);
      cairo_line_to(cr, 150, 190);
      cairo_line_to(cr, 250, 80);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      for (int i = 0; i < fans; ++i) fan(40 + 20 + (220.0 / fans) * (i + 0.5), 58, std::min(90.0 / fans, 22.0), 0.35);
      break;
    }
    case 2: {  // ceiling cooler, fans on the front
      box(40, 60, 220, 90, 30);
      for (int i = 0; i < fans; ++i) fan(40 + (220.0 / fans) * (i + 0.5), 105, std::min(100.0 / fans, 34.0), 1.0);
      break;
    }
    case 3: {  // box with a centrifugal fan and a duct collar
      box(60, 80, 180, 120, 40);
      cairo_set_source_rgb(cr, 0.3, 0.32, 0.35);
      cairo_rectangle(cr, 200, 40, 40, 40);
      cairo_fill(cr);
      fan(130, 140, 36, 1.0);
      break;
    }
    default: {  // floor-standing cabinet, fans on the front
      box(90, 30, 140, 180, 30);
      for (int i = 0; i < std::min(fans, 3); ++i) fan(160, 70 + 50 * i, 22, 1.0);
      break;
    }
  }
  cairo_destroy(cr);
  cairo_status_t st;
  if (pdf) {
    cairo_surface_finish(surface);
    st = cairo_surface_status(surface);
  } else {
    st = cairo_surface_write_to_png_stream(surface, &AppendPng, &bytes);
  }
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    err = std::string("рисунок не записан: ") + cairo_status_to_string(st);
    return false;
  }
  return true;
}

bool WriteFiles(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files,
                std::string& err) {
  namespace fs = std::filesystem;
  for (const auto& [rel, bytes] : files) {
    const fs::path p = fs::path(dir) / rel;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (!AtomicWriteFile(p.string(), bytes, err)) return false;
  }
  return true;
}

}  // namespace coolsel::datagen
