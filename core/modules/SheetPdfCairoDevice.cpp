// The PDF device of modules/SheetPdfCairo.h, built as the module "coolsel-sheetpdf": cairo's PDF
// surface and FreeType, which with their own libraries (fontconfig, pixman, PNG, X) no other
// command needs.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include "modules/SheetPdfCairo.h"
#include "numerics/LazyModule.h"

namespace coolsel {
namespace {

constexpr const char* kFontFile = COOLSEL_SHEET_FONT;  // found by the build (core/CMakeLists.txt)
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr const char* kFontStyle = "Book";

constexpr double kDpi = 1200;
// A4 and the margins as a PDF writer keeps them: in whole points.
constexpr double kPageWidthPt = 595, kPageHeightPt = 842;
const double kMarginPt = std::round(5 / 25.4 * 72);

int Px(double points) { return int(std::lround(points * kDpi / 72)); }

// 26.6 fixed point rounded to a whole pixel, halves up (as the window painter's metrics round).
int Round26(FT_Pos v) { return int((v + 32) >> 6); }

std::size_t CharBytes(const std::string& s, std::size_t i) {
  std::size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// The code point of the UTF-8 character at s[i] (U+FFFD for a broken one).
FT_ULong CodePoint(const std::string& s, std::size_t i, std::size_t n) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (n == 1) return c < 0x80 ? c : 0xFFFD;
  FT_ULong cp = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

struct FaceMetrics {
  FT_F26Dot6 size = 0;  // as asked for
  double em = 0;        // the size the glyphs are drawn at, in pixels
  int ascent = 0, descent = 0;
  int height() const { return ascent + descent; }
};

// A FreeType face owned with its library, for cairo (which keeps fonts in its caches beyond our
// calls, so the face goes with cairo's last reference) or for our measuring.
struct OwnedFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~OwnedFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::unique_ptr<OwnedFace> LoadFace(std::string& error) {
  auto f = std::make_unique<OwnedFace>();
  if (FT_Init_FreeType(&f->library) != 0) {
    f->library = nullptr;
    error = "не удается запустить FreeType для шрифта листа";
    return nullptr;
  }
  if (FT_New_Face(f->library, kFontFile, 0, &f->face) != 0) {
    f->face = nullptr;
    error = std::string("нет шрифта листа \"") + kFontFile + "\" (" + kFontFamily + ", пакет fonts-dejavu-core)";
    return nullptr;
  }
  if (!f->face->family_name || !f->face->style_name || std::string(f->face->family_name) != kFontFamily ||
      std::string(f->face->style_name) != kFontStyle) {
    error = std::string("шрифт \"") + kFontFile + "\" не " + kFontFamily + " " + kFontStyle;
    return nullptr;
  }
  return f;
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

class CairoSheetDevice final : public SheetPdfDevice {
 public:
  CairoSheetDevice(std::unique_ptr<OwnedFace> measure, double pointSize) : measure_(std::move(measure)) {
    // A font given in points is asked for at a whole number of pixels.
    const FaceMetrics base = Metrics(std::round(pointSize * kDpi / 72));
    m_.h = base.height();
    m_.w = Width("A", base);
    m_.offX = m_.offY = Px(kMarginPt);
    m_.W = Px(kPageWidthPt);
    m_.P = Px(kPageHeightPt - 2 * kMarginPt);
    // Texts are asked for by their height; the pixel size that gives it follows the font's
    // height per pixel, taken at 100 pixels.
    heightPerPixel_ = Metrics(100).height() / 100.0;
  }

  SheetMeasures Measures() const override { return m_; }

  int TextWidth(const std::string& text, int fontHeight) override { return Width(text, ForHeight(fontHeight)); }

  bool Render(const SheetLayout& layout, std::string& bytes, std::string& error) override {
    std::string drawFaceError;
    std::unique_ptr<OwnedFace> draw = LoadFace(drawFaceError);
    if (!draw) {
      error = drawFaceError;
      return false;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(draw->face, FT_LOAD_NO_HINTING);
    static const cairo_user_data_key_t key{};
    if (cairo_font_face_set_user_data(face, &key, draw.get(), [](void* p) { delete static_cast<OwnedFace*>(p); }) !=
        CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      error = "шрифт листа не подключается к cairo";
      return false;
    }
    draw.release();  // now cairo's

    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&Append, &out, kPageWidthPt, kPageHeightPt);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, layout.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "coolsel");
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 72 / kDpi, 72 / kDpi);
    cairo_set_font_face(cr, face);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    for (std::size_t n = 0; n < layout.pages.size(); ++n) {
      const SheetPage& page = layout.pages[n];
      for (const SheetSegment& s : page.segments) {
        SetColour(cr, s.rgb);
        // A pen of width 0 is the thinnest line the device draws: one pixel.
        cairo_set_line_width(cr, s.pen > 0 ? s.pen : 1);
        cairo_move_to(cr, s.x1, s.y1);
        cairo_line_to(cr, s.x2, s.y2);
        cairo_stroke(cr);
      }
      for (const SheetText& t : page.texts) {
        const FaceMetrics f = ForHeight(t.fontHeight);
        SetColour(cr, t.rgb);
        cairo_set_font_size(cr, f.em);
        cairo_move_to(cr, t.x, t.y + f.ascent);
        cairo_show_text(cr, t.text.c_str());
        cairo_new_path(cr);
      }
      cairo_show_page(cr);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(face);
    if (status != CAIRO_STATUS_SUCCESS) {
      error = std::string("лист не нарисован: ") + cairo_status_to_string(status);
      return false;
    }
    bytes = std::move(out);
    return true;
  }

 private:
  static void SetColour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  }

  // The face at a pixel size: FreeType scales it (a TrueType font with integer sizes rounds the
  // size to whole pixels); the ascent and descent are the scaled values rounded each to a pixel.
  FaceMetrics Metrics(double pixelSize) {
    const FT_F26Dot6 size = FT_F26Dot6(std::lround(pixelSize * 64));
    auto it = metrics_.find(size);
    if (it != metrics_.end()) return it->second;
    FT_Face face = measure_->face;
    FaceMetrics m;
    m.size = size;
    if (FT_Set_Char_Size(face, 0, size, 72, 72) == 0) {
      const FT_Fixed scale = face->size->metrics.y_scale;
      m.ascent = Round26(FT_MulFix(face->ascender, scale));
      m.descent = Round26(FT_MulFix(-face->descender, scale));
      m.em = double(scale) * face->units_per_EM / 65536.0 / 64.0;
    }
    return metrics_.emplace(size, m).first->second;
  }

  FaceMetrics ForHeight(int fontHeight) {
    return Metrics(std::max(1L, std::lround(fontHeight / heightPerPixel_)));
  }

  // Unhinted advances and the font's kerning, summed in 26.6 and rounded once.
  int Width(const std::string& text, const FaceMetrics& f) {
    FT_Face face = measure_->face;
    if (FT_Set_Char_Size(face, 0, f.size, 72, 72) != 0) return 0;
    FT_Pos sum = 0;
    FT_UInt previous = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t n = CharBytes(text, i);
      const FT_UInt glyph = FT_Get_Char_Index(face, CodePoint(text, i, n));
      i += n;
      if (previous && glyph && FT_HAS_KERNING(face)) {
        FT_Vector k{};
        if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &k) == 0) sum += k.x;
      }
      if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) == 0) sum += face->glyph->advance.x;
      previous = glyph;
    }
    return Round26(sum);
  }

  std::unique_ptr<OwnedFace> measure_;
  SheetMeasures m_;
  double heightPerPixel_ = 1;
  std::map<FT_F26Dot6, FaceMetrics> metrics_;
};

}  // namespace
}  // namespace coolsel

COOLSEL_MODULE_ENTRY coolsel::SheetPdfDevice* coolsel_sheet_pdf_device(double pointSize, std::string& error) {
  std::unique_ptr<coolsel::OwnedFace> face = coolsel::LoadFace(error);
  if (!face) return nullptr;
  return new coolsel::CairoSheetDevice(std::move(face), pointSize);
}
