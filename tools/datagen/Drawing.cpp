#include "Drawing.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "numerics/BinaryIO.h"

namespace coolsel::datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The font files, found by the build (tools/CMakeLists.txt), and what they must hold.
constexpr const char* kFontFiles[2] = {COOLSEL_DRAWING_FONT, COOLSEL_DRAWING_FONT_BOLD};
constexpr const char* kFontStyles[2] = {"Book", "Bold"};
constexpr const char* kFontFamily = "DejaVu Sans";

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

DrawingFonts::DrawingFonts() {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    error_ = "не удается запустить FreeType для шрифтов чертежей";
    return;
  }
  for (int k = 0; k < 2; ++k) {
    const std::string file = kFontFiles[k];
    if (FT_New_Face(library_, file.c_str(), 0, &ft_[k]) != 0) {
      ft_[k] = nullptr;
      error_ = "нет шрифта чертежей \"" + file + "\" (" + kFontFamily + ", пакет fonts-dejavu-core)";
      return;
    }
    if (!ft_[k]->family_name || !ft_[k]->style_name || std::string(ft_[k]->family_name) != kFontFamily ||
        std::string(ft_[k]->style_name) != kFontStyles[k]) {
      error_ = "шрифт \"" + file + "\" не " + kFontFamily + " " + kFontStyles[k];
      return;
    }
    faces_[k] = cairo_ft_font_face_create_for_ft_face(ft_[k], 0);
    if (cairo_font_face_status(faces_[k]) != CAIRO_STATUS_SUCCESS) {
      error_ = "шрифт \"" + file + "\": " + cairo_status_to_string(cairo_font_face_status(faces_[k]));
      return;
    }
  }
}

DrawingFonts::~DrawingFonts() {
  for (cairo_font_face_t* f : faces_)
    if (f) cairo_font_face_destroy(f);
  // cairo keeps recently used fonts in its caches, and those still point at the FreeType faces:
  // empty the caches before the faces go. Nothing else in this tool uses cairo at this point.
  cairo_debug_reset_static_data();
  for (FT_Face f : ft_)
    if (f) FT_Done_Face(f);
  if (library_) FT_Done_FreeType(library_);
}

DrawingPage::DrawingPage(const DrawingFonts& fonts, double width, double height)
    : fonts_(fonts), width_(width), height_(height) {
  surface_ = cairo_pdf_surface_create_for_stream(&Append, &bytes_, width, height);
  // No creation date: the data root must not change from one build to the next.
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cr_ = cairo_create(surface_);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr_, 0.5);
  cairo_set_source_rgb(cr_, 0, 0, 0);
}

DrawingPage::~DrawingPage() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void DrawingPage::SetLineWidth(double w) { cairo_set_line_width(cr_, w); }

void DrawingPage::SetGray(double g) {
  gray_ = g;
  cairo_set_source_rgb(cr_, g, g, g);
}

void DrawingPage::SetDash(double on, double off) {
  const double dashes[2] = {on, off};
  cairo_set_dash(cr_, dashes, on > 0 ? 2 : 0, 0);
}

void DrawingPage::Line(double x1, double y1, double x2, double y2) {
  cairo_move_to(cr_, x1, Y(y1));
  cairo_line_to(cr_, x2, Y(y2));
  cairo_stroke(cr_);
}

void DrawingPage::Rect(double x, double y, double w, double h) {
  cairo_rectangle(cr_, x, Y(y + h), w, h);
  cairo_stroke(cr_);
}

void DrawingPage::FillRect(double x, double y, double w, double h, double gray) {
  cairo_set_source_rgb(cr_, gray, gray, gray);
  cairo_rectangle(cr_, x, Y(y + h), w, h);
  cairo_fill(cr_);
  cairo_set_source_rgb(cr_, gray_, gray_, gray_);
}

void DrawingPage::Circle(double cx, double cy, double r) {
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, Y(cy), r, 0, 2 * kPi);
  cairo_stroke(cr_);
}

void DrawingPage::Polygon(const double* xs, const double* ys, int n) {
  if (n < 2) return;
  cairo_move_to(cr_, xs[0], Y(ys[0]));
  for (int i = 1; i < n; ++i) cairo_line_to(cr_, xs[i], Y(ys[i]));
  cairo_close_path(cr_);
  cairo_stroke(cr_);
}

void DrawingPage::Triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  cairo_move_to(cr_, x1, Y(y1));
  cairo_line_to(cr_, x2, Y(y2));
  cairo_line_to(cr_, x3, Y(y3));
  cairo_close_path(cr_);
  cairo_fill(cr_);
}

void DrawingPage::SelectFont(Font font, double size) {
  cairo_set_font_face(cr_, font == Font::Bold ? fonts_.Bold() : fonts_.Regular());
  cairo_set_font_size(cr_, size);
}

double DrawingPage::TextWidth(std::string_view utf8, double size, Font font) {
  SelectFont(font, size);
  const std::string s(utf8);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  return e.x_advance;
}

void DrawingPage::Text(double x, double y, double size, std::string_view utf8, Font font, Align align,
                       double angle) {
  const double w = TextWidth(utf8, size, font);
  const double shift = align == Align::Center ? w / 2 : align == Align::Right ? w
                                                                              : 0;
  const std::string s(utf8);
  cairo_save(cr_);
  cairo_translate(cr_, x, Y(y));
  cairo_rotate(cr_, -angle * kPi / 180);  // the page's y axis points down
  cairo_move_to(cr_, -shift, 0);
  cairo_show_text(cr_, s.c_str());
  cairo_new_path(cr_);
  cairo_restore(cr_);
}

void DrawingPage::Frame() {
  SetLineWidth(1.2);
  Rect(20, 20, width_ - 40, height_ - 40);
}

void DrawingPage::TitleBlock(double x, double y, double width, const std::string& name, const std::string& kind,
                             double n) {
  SetLineWidth(1);
  Rect(x, y, width, kTitleBlockHeight);
  Line(x, y + 64, x + width, y + 64);
  Line(x, y + 22, x + width, y + 22);
  Text(x + 8, y + 72, 14, name, Font::Bold);
  Text(x + 8, y + 44, 9, kind);
  Text(x + 8, y + 30, 8, "Демонстрационный каталог, типовое исполнение");
  Text(x + 8, y + 8, 8, "Габаритный чертеж. Размеры, мм");
  Text(x + width - 8, y + 8, 8, "Масштаб 1:" + std::to_string(std::lround(n)), Font::Regular, Align::Right);
}

void DrawingPage::DataLines(double x, double y, double width, const std::vector<std::string>& lines) {
  double size = 8, widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, TextWidth(l, size));
  if (widest > width) size *= width / widest;
  y += 11 * double(lines.size() - 1);
  for (const std::string& l : lines) {
    Text(x, y, size, l);
    y -= 11;
  }
}

bool DrawingPage::Finish(std::string& bytes, std::string& err) {
  cairo_show_page(cr_);
  cairo_surface_finish(surface_);
  cairo_status_t status = cairo_status(cr_);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
  if (status != CAIRO_STATUS_SUCCESS) {
    err = std::string("чертеж не записан: ") + cairo_status_to_string(status);
    return false;
  }
  bytes = std::move(bytes_);
  return true;
}

std::string Count(int n, const char* one, const char* few, const char* many) {
  const int d = n % 10, h = n % 100;
  const char* noun = d == 1 && h != 11 ? one : d >= 2 && d <= 4 && (h < 12 || h > 14) ? few
                                                                                      : many;
  return std::to_string(n) + " " + noun;
}

bool NoDrawing(const DrawingFonts& fonts, std::string& bytes, std::string& err) {
  DrawingPage page(fonts);
  page.Frame();
  page.SetGray(0.4);
  page.Text(page.Width() / 2, page.Height() / 2, 20, "Чертеж для этой модели отсутствует",
            DrawingPage::Font::Bold, DrawingPage::Align::Center);
  return page.Finish(bytes, err);
}

std::string DrawingFile(const std::string& name) {
  std::string f;
  for (char c : name) f += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_';
  return f + ".pdf";
}

bool WriteDrawings(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& drawings,
                   const DrawingFonts& fonts, std::string& err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (auto& [file, bytes] : drawings)
    if (!AtomicWriteFile((fs::path(dir) / file).string(), bytes, err)) return false;
  std::string none;
  if (!NoDrawing(fonts, none, err)) return false;
  return AtomicWriteFile((fs::path(dir) / "None.pdf").string(), none, err);
}

std::string WritePlaceholderDrawing(const std::string& dir) {
  DrawingFonts fonts;
  if (!fonts.Error().empty()) return fonts.Error();
  std::string err;
  if (!WriteDrawings(dir, {}, fonts, err)) return err;
  return {};
}

}  // namespace coolsel::datagen
