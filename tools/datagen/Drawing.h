// One-page outline drawings of the demo catalogues, drawn with cairo into PDF.
//
//   DrawingFonts fonts;                       // DejaVu Sans, regular and bold
//   if (!fonts.Error().empty()) return fonts.Error();
//   DrawingPage page(fonts);                  // A4 landscape
//   page.Rect(20, 20, page.Width() - 40, page.Height() - 40);
//   page.Text(100, 100, 14, "Габаритный чертеж", DrawingPage::Font::Bold);
//   std::string bytes, err;
//   if (!page.Finish(bytes, err)) return err;
//
// Coordinates are in points (1/72 inch) with the origin at the bottom left of the page, as on a
// drawing board; angles are in degrees counter-clockwise. Texts are UTF-8 and print in DejaVu Sans,
// whose subset cairo embeds, so Cyrillic names and labels show on any viewer. The font is loaded
// from its file, never looked up by name: a missing file stops the writer instead of letting a
// substitute (perhaps one that cannot be embedded) slip into the catalogue. The files carry no
// creation date, so the same drawing gives the same bytes build after build.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace coolsel::datagen {

// The regular and bold faces of DejaVu Sans, for every page of one writer run. Pages must end
// before their fonts do; the tool uses cairo from one thread only.
class DrawingFonts {
 public:
  DrawingFonts();
  ~DrawingFonts();
  DrawingFonts(const DrawingFonts&) = delete;
  DrawingFonts& operator=(const DrawingFonts&) = delete;

  // Empty, or why the fonts cannot be used (file missing, not DejaVu Sans).
  const std::string& Error() const { return error_; }
  cairo_font_face_t* Regular() const { return faces_[0]; }
  cairo_font_face_t* Bold() const { return faces_[1]; }

 private:
  FT_Library library_ = nullptr;
  FT_Face ft_[2] = {nullptr, nullptr};
  cairo_font_face_t* faces_[2] = {nullptr, nullptr};
  std::string error_;
};

class DrawingPage {
 public:
  enum class Font { Regular,
                    Bold };
  enum class Align { Left,
                     Center,
                     Right };

  // A4 landscape by default.
  explicit DrawingPage(const DrawingFonts& fonts, double width = 842, double height = 595);
  ~DrawingPage();
  DrawingPage(const DrawingPage&) = delete;
  DrawingPage& operator=(const DrawingPage&) = delete;

  double Width() const { return width_; }
  double Height() const { return height_; }

  // Stroke state: line width in points, grey level 0 (black) … 1 (white) for lines, fills and
  // texts, dash pattern (on = 0 draws solid lines).
  void SetLineWidth(double w);
  void SetGray(double g);
  void SetDash(double on, double off);

  void Line(double x1, double y1, double x2, double y2);
  void Rect(double x, double y, double w, double h);
  void FillRect(double x, double y, double w, double h, double gray);
  void Circle(double cx, double cy, double r);
  // A closed polygon from n points (xs[i], ys[i]), stroked.
  void Polygon(const double* xs, const double* ys, int n);
  // A filled triangle (arrow heads).
  void Triangle(double x1, double y1, double x2, double y2, double x3, double y3);

  // Text whose baseline starts, centres or ends at (x, y), turned by `angle`.
  void Text(double x, double y, double size, std::string_view utf8, Font font = Font::Regular,
            Align align = Align::Left, double angle = 0);
  // Advance width of a text in points.
  double TextWidth(std::string_view utf8, double size, Font font = Font::Regular);

  // The sheet's border, 20 pt inside the page edge.
  void Frame();
  // The title block of a demo drawing, `width` wide and 96 pt high at (x, y): the design's name,
  // what it is, the catalogue it belongs to, the units and the scale 1:n.
  void TitleBlock(double x, double y, double width, const std::string& name, const std::string& kind, double n);
  static constexpr double kTitleBlockHeight = 96;
  // Data lines, the last one's baseline at (x, y) and the others above it, 8 pt or smaller so
  // that the widest fits into `width`.
  void DataLines(double x, double y, double width, const std::vector<std::string>& lines);

  // Ends the page and gives the file's bytes; false with the message when cairo failed.
  bool Finish(std::string& bytes, std::string& err);

 private:
  void SelectFont(Font font, double size);
  double Y(double y) const { return height_ - y; }

  const DrawingFonts& fonts_;
  double width_, height_;
  double gray_ = 0;
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// "1 ряд", "3 ряда", "12 рядов": n with the noun in the form Russian gives it after that number
// (forms for 1, for 2…4 and for 5).
std::string Count(int n, const char* one, const char* few, const char* many);

// The sheet a design without a drawing points to ("Drawings/None.pdf").
bool NoDrawing(const DrawingFonts& fonts, std::string& bytes, std::string& err);

// A design's drawing file: its name with the characters file systems dislike replaced, ".pdf".
std::string DrawingFile(const std::string& name);

// Writes each (file name, bytes) and "None.pdf" into `dir` (created when missing), each file
// replaced only when complete; false with the message on the first failure.
bool WriteDrawings(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& drawings,
                   const DrawingFonts& fonts, std::string& err);

// For a family whose designs have no drawings of their own: "None.pdf" in `dir`; the error
// message, empty when written.
std::string WritePlaceholderDrawing(const std::string& dir);

}  // namespace coolsel::datagen
