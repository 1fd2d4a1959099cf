// coolsel-datagen drycoolers SOURCE.json OUTPUT: the demo dry-cooler list
// "DryCoolers/Drycoolers/Main.DCList" from its readable source (data-src/drycoolers), and beside
// it, in "DryCoolers/Drawings/", one dimensioned outline drawing per design and "None.pdf".
//
// The source gives each series' coil block, fan and layout and each model's rows, tubes, length,
// circuits, fans and availability; what follows from those is computed here the same way for
// every design (sizes, masses, connections, power, sound level, price), so the catalogue stays
// consistent with its drawings and with the model's own mass and area. The fan records come from
// "Fans.dcdat" of the same data root, so a design carries the catalogue's fan byte for byte.
// The source is checked strictly: a typo or a fan that does not fit its coil stops the build.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "Datagen.h"
#include "DesignSource.h"
#include "Drawing.h"
#include "engines/FanCatalogue.h"
#include "modules/DCList.h"

namespace coolsel::datagen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// The header pipes of the dry coolers (28 × 1.5 … 159 × 4.5 mm).
constexpr Pipe kPipes[] = {{28, 1.5, 25}, {35, 1.5, 32}, {42, 1.5, 40}, {54, 2, 50}, {76, 2, 65}, {89, 2.5, 80}, {108, 3, 100}, {133, 4, 125}, {159, 4.5, 150}};

// Unit layout, mm: what the drawings show and the dimensions text states.
struct Layout {
  bool v = false;
  double L = 0, W = 0, H = 0;  // overall
  double legH = 0;             // legs under the casing
  double guardH = 60;          // fan guards above the casing
  double headerEnd = 0;        // casing length before the finned part (header side)
  double face = 0, depth = 0;  // coil face (tube rows × pitch) and depth
  double angle = 0;            // V coils: inclination from the vertical, degrees
  double fanD = 0;             // fan diameter drawn
  int fans = 0, fanRows = 1;
  double pitch = 0;  // fan pitch along the unit
};

const SourceKeys kKeys{{"series", "TypeDC", "DnarX", "WallTickX", "Sfx", "Sdx", "Configurationx", "FinStepX",
                        "TicknessLamX", "LamelTypex", "Ntubex", "fan", "fanRows", "InletNumber", "models", "comment"},
                       {"Name", "Nrowsx", "InCountX", "FinLengthx", "FanNumber", "aktual", "fan", "fanRows",
                        "LamelTypex", "FinStepX", "Ntubex", "InletNumber", "AirFlow_m3h", "CoilPower", "NoiseLevel",
                        "fanDiameter", "Price", "comment"}};

// The layout of a unit from its block and fans; an empty string or why the fans do not fit.
std::string MakeLayout(const DrycoolerProperty& d, int fanRows, double fanD, Layout& lay) {
  const Geometry& g = d.Geom;
  lay.v = d.CoilNumber == 2;
  lay.face = g.Ntubex * g.Sfx * 1000;
  lay.depth = g.Nrowsx * g.Sdx * 1000;
  lay.fanD = fanD;
  lay.fans = d.FanNumber;
  lay.fanRows = fanRows;
  const double finL = g.FinLengthx * 1000;
  if (d.FanNumber % fanRows != 0) return "число вентиляторов не делится на число рядов";
  const int perRow = d.FanNumber / fanRows;
  lay.pitch = finL / perRow;
  if (!lay.v) {
    lay.headerEnd = 200;
    lay.L = RoundTimesStep(finL + 300, 10);
    lay.W = RoundTimesStep(lay.face + 120, 10);
    lay.legH = 500;
    lay.H = RoundTimesStep(lay.legH + lay.depth + 350 + lay.guardH, 10);
    if (fanRows != 1) return "у плоского блока вентиляторы стоят в один ряд";
    if (fanD > lay.face + 40) return "вентилятор шире плоского теплообменника";
  } else {
    lay.angle = 27;
    const double a = lay.angle * kPi / 180;
    const double spread = lay.face * std::sin(a) + lay.depth * std::cos(a);
    const double rise = lay.face * std::cos(a) + lay.depth * std::sin(a);
    lay.headerEnd = 250;
    lay.L = RoundTimesStep(finL + 400, 10);
    lay.W = RoundTimesStep(200 + 2 * spread + 120, 10);
    lay.legH = 600;
    lay.H = RoundTimesStep(lay.legH + rise + 250 + lay.guardH, 10);
    if (fanD > lay.W / fanRows - 60) return "вентиляторы не помещаются по ширине блока";
  }
  if (fanD > lay.pitch - 30) return "вентиляторы не помещаются по длине блока";
  return {};
}

// ---- Drawings ----

struct Sheet {
  explicit Sheet(const DrawingFonts& fonts) : pdf(fonts) {}
  DrawingPage pdf;
  double s = 1;           // points per millimetre of the unit
  double ox = 0, oy = 0;  // page position of the current view's origin
  double X(double x) const { return ox + x * s; }
  double Y(double y) const { return oy + y * s; }
  void Rect(double x, double y, double w, double h) { pdf.Rect(X(x), Y(y), w * s, h * s); }
  void Line(double x1, double y1, double x2, double y2) { pdf.Line(X(x1), Y(y1), X(x2), Y(y2)); }
  void Circle(double cx, double cy, double r) { pdf.Circle(X(cx), Y(cy), r * s); }

  void Arrow(double x, double y, double dx, double dy) {  // head at (x, y) pointing along (dx, dy)
    const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len, a = 6, b = 1.8;
    pdf.Triangle(x, y, x - ux * a - uy * b, y - uy * a + ux * b, x - ux * a + uy * b, y - uy * a - ux * b);
  }
  // Horizontal dimension between unit x1 and x2 at unit y, drawn `off` points away (negative:
  // below).
  void DimH(double x1, double x2, double y, double off, const std::string& text) {
    const double px1 = X(x1), px2 = X(x2), py = Y(y), dy = py + off;
    pdf.SetLineWidth(0.3);
    pdf.Line(px1, py + (off > 0 ? 2 : -2), px1, dy + (off > 0 ? 3 : -3));
    pdf.Line(px2, py + (off > 0 ? 2 : -2), px2, dy + (off > 0 ? 3 : -3));
    pdf.Line(px1, dy, px2, dy);
    Arrow(px1, dy, -1, 0);
    Arrow(px2, dy, 1, 0);
    pdf.Text((px1 + px2) / 2, dy + 2.5, 8, text, DrawingPage::Font::Regular, DrawingPage::Align::Center);
  }
  void DimV(double y1, double y2, double x, double off, const std::string& text) {
    const double py1 = Y(y1), py2 = Y(y2), px = X(x), dx = px + off;
    pdf.SetLineWidth(0.3);
    pdf.Line(px + (off > 0 ? 2 : -2), py1, dx + (off > 0 ? 3 : -3), py1);
    pdf.Line(px + (off > 0 ? 2 : -2), py2, dx + (off > 0 ? 3 : -3), py2);
    pdf.Line(dx, py1, dx, py2);
    Arrow(dx, py1, 0, -1);
    Arrow(dx, py2, 0, 1);
    pdf.Text(dx - 2.5, (py1 + py2) / 2, 8, text, DrawingPage::Font::Regular, DrawingPage::Align::Center, 90);
  }
};


// Fan positions in plan (x along the unit, y across it), mm.
std::vector<std::pair<double, double>> FanCentres(const Layout& lay) {
  std::vector<std::pair<double, double>> c;
  const int perRow = lay.fans / lay.fanRows;
  for (int r = 0; r < lay.fanRows; ++r)
    for (int k = 0; k < perRow; ++k)
      c.push_back({lay.headerEnd + lay.pitch * (k + 0.5), lay.W * (2 * r + 1) / (2.0 * lay.fanRows)});
  return c;
}

void FrontView(Sheet& sh, const Layout& lay, const Pipe& pipe) {
  auto& pdf = sh.pdf;
  pdf.SetLineWidth(1);
  const double top = lay.H - lay.guardH;
  sh.Rect(0, lay.legH, lay.L, top - lay.legH);
  for (double x : {0.0, lay.L - 80}) sh.Rect(x, 0, 80, lay.legH);
  pdf.SetLineWidth(0.7);
  const int perRow = lay.fans / lay.fanRows;
  for (int k = 0; k < perRow; ++k) {
    const double cx = lay.headerEnd + lay.pitch * (k + 0.5);
    sh.Rect(cx - lay.fanD / 2, top, lay.fanD, lay.guardH);
  }
  // Hidden edges: the finned part and the header box.
  pdf.SetLineWidth(0.4);
  pdf.SetDash(4, 2);
  const double coilBottom = lay.legH + 60;
  const double coilTop = lay.v ? top - 250 : coilBottom + lay.depth;
  sh.Rect(lay.headerEnd, coilBottom, lay.L - lay.headerEnd - (lay.v ? 150 : 100), coilTop - coilBottom);
  pdf.SetDash(0, 0);
  // The connections leave the header end.
  pdf.SetLineWidth(0.7);
  const double stub = 120;
  for (double y : {coilBottom + pipe.od, coilTop - 2 * pipe.od}) sh.Rect(-stub, y, stub, pipe.od);
  sh.DimH(0, lay.L, 0, -22, Mm(lay.L));
  sh.DimV(0, lay.H, 0, -26 - stub * sh.s, Mm(lay.H));
  sh.DimV(0, lay.legH, lay.L, 14, Mm(lay.legH));
}

void EndView(Sheet& sh, const Layout& lay) {
  auto& pdf = sh.pdf;
  pdf.SetLineWidth(1);
  const double top = lay.H - lay.guardH;
  sh.Rect(0, lay.legH, lay.W, top - lay.legH);
  for (double x : {0.0, lay.W - 80}) sh.Rect(x, 0, 80, lay.legH);
  pdf.SetLineWidth(0.7);
  for (int r = 0; r < lay.fanRows; ++r) {
    const double cx = lay.W * (2 * r + 1) / (2.0 * lay.fanRows);
    sh.Rect(cx - lay.fanD / 2, top, lay.fanD, lay.guardH);
  }
  if (!lay.v) {
    pdf.SetLineWidth(0.4);
    pdf.SetDash(4, 2);
    sh.Rect(60, lay.legH + 60, lay.face, lay.depth);
    pdf.SetDash(0, 0);
  } else {
    // The two coils, seen end on: slanted blocks from the bottom centre to the top corners.
    const double a = lay.angle * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    const double y0 = lay.legH + 40 + lay.depth * sa;
    for (int side : {-1, 1}) {
      // Inner bottom corner, then up the coil face and back across its depth.
      const double bx = lay.W / 2 + side * 100;
      const double ux = side * sa, uy = ca, nx = side * ca, ny = -sa;
      double xs[4] = {bx, bx + lay.face * ux, bx + lay.face * ux + lay.depth * nx, bx + lay.depth * nx};
      double ys[4] = {y0, y0 + lay.face * uy, y0 + lay.face * uy + lay.depth * ny, y0 + lay.depth * ny};
      for (int i = 0; i < 4; ++i) {
        xs[i] = sh.X(xs[i]);
        ys[i] = sh.Y(ys[i]);
      }
      pdf.SetLineWidth(0.8);
      pdf.Polygon(xs, ys, 4);
    }
  }
  sh.DimH(0, lay.W, 0, -22, Mm(lay.W));
}

void PlanView(Sheet& sh, const Layout& lay) {
  auto& pdf = sh.pdf;
  pdf.SetLineWidth(1);
  sh.Rect(0, 0, lay.L, lay.W);
  pdf.SetLineWidth(0.5);
  sh.Line(lay.headerEnd, 0, lay.headerEnd, lay.W);
  const auto centres = FanCentres(lay);
  for (auto [x, y] : centres) {
    sh.Circle(x, y, lay.fanD / 2);
    sh.Circle(x, y, lay.fanD * 0.1);
    pdf.SetLineWidth(0.2);
    sh.Line(x - lay.fanD * 0.55, y, x + lay.fanD * 0.55, y);
    sh.Line(x, y - lay.fanD * 0.55, x, y + lay.fanD * 0.55);
    pdf.SetLineWidth(0.5);
  }
  if (!centres.empty()) {
    auto [x, y] = centres.front();
    pdf.Text(sh.X(x + lay.fanD * 0.36), sh.Y(y + lay.fanD * 0.36), 7, "Ø" + Mm(lay.fanD));
    if (lay.fans / lay.fanRows > 1) sh.DimH(x, x + lay.pitch, lay.W, 14, Mm(lay.pitch));
  }
  sh.DimV(0, lay.W, lay.L, 14, Mm(lay.W));
}

// The fin types as the configuration tab names them.
std::string FinName(int type) { return type == 1 ? "волнистая тип1" : type == 2 ? "просечная тип1"
                                                                                : "плоская ламель"; }

// Front view, plan view below it, end view to the right, the title block and the design's data.
bool Drawing(const DrawingFonts& fonts, const DrycoolerProperty& d, const Layout& lay, const Pipe& pipe,
             std::string& bytes, std::string& err) {
  Sheet sh(fonts);
  auto& pdf = sh.pdf;
  const double pw = pdf.Width(), ph = pdf.Height();
  pdf.Frame();

  // The smallest common scale at which the three views and their dimensions fit.
  const double blockW = 270, blockH = DrawingPage::kTitleBlockHeight;
  double n = 10;
  for (double cand : {10.0, 15.0, 20.0, 25.0, 30.0, 40.0, 50.0, 60.0, 75.0, 100.0, 150.0}) {
    n = cand;
    const double s = 72 / 25.4 / cand;
    const double w = 70 + lay.L * s + 80 + lay.W * s + 40;
    const double h = 40 + lay.H * s + 70 + lay.W * s + 50;
    const bool planClear = 70 + lay.L * s < pw - 20 - blockW - 20 || 50 + lay.W * s + 30 < 20 + blockH;
    if (w <= pw - 40 && h <= ph - 40 && planClear) break;
  }
  sh.s = 72 / 25.4 / n;
  const double top = ph - 50;
  sh.ox = 20 + 70 + 120 * sh.s;
  sh.oy = top - lay.H * sh.s;
  FrontView(sh, lay, pipe);
  const double frontX = sh.ox;
  sh.ox = frontX + lay.L * sh.s + 80;
  EndView(sh, lay);
  sh.ox = frontX;
  sh.oy = top - lay.H * sh.s - 70 - lay.W * sh.s;
  PlanView(sh, lay);

  const double bx = pw - 20 - blockW, by = 20;
  pdf.TitleBlock(bx, by, blockW, d.Name,
                 lay.v ? "Сухой охладитель, V-образный, два теплообменника" : "Сухой охладитель, плоский теплообменник",
                 n);
  const Geometry& g = d.Geom;
  const int pairs = d.InletNumber * d.CoilNumber;
  const std::vector<std::string> lines{
      "Теплообменник: " + Count(g.Nrowsx, "ряд", "ряда", "рядов") + " × " +
          Count(g.Ntubex, "трубка", "трубки", "трубок") + ", " + Count(g.InCountX, "заход", "захода", "заходов") +
          ", длина оребрения " + Mm(g.FinLengthx * 1000),
      "Трубки: медь Ø" + Dec(g.DnarX * 1000, 3, true) + " × " + Dec(g.WallTickX * 1000, 2, true) + ", шаг " +
          Dec(g.Sfx * 1000, 2, true) + " × " + Dec(g.Sdx * 1000, 2, true) +
          (g.Configurationx == 0 ? ", шахматное расположение" : ", коридорное расположение"),
      "Ламели: алюминий " + Dec(g.TicknessLamX * 1000, 2, true) + " мм, шаг " + Dec(g.FinStepX * 1000, 1, true) +
          " мм, " + FinName(g.LamelTypex),
      d.AirMethod == kAirFlowFans
          ? "Вентиляторы: " + std::to_string(d.FanNumber) + " × Ø" + Mm(d.FanProp.Diametr) + ", " +
                (d.FanProp.Pole ? Count(d.FanProp.Pole, "полюс", "полюса", "полюсов") : std::string("EC")) + ", " +
                Dec(d.CoilPower, 2, true) + " кВт"
          : "Расход воздуха " + Mm(d.AirFlowx * 3600) + " м³/ч, " +
                Count(d.FanNumber, "вентилятор", "вентилятора", "вентиляторов") + ", " + Dec(d.CoilPower, 1, true) +
                " кВт",
      "Присоединения: вход " + std::to_string(pairs) + " × Ду" + std::to_string(pipe.dn) + ", выход " +
          std::to_string(pairs) + " × Ду" + std::to_string(pipe.dn),
      "Внутренний объем " + Dec(d.InletVolume() * 1000, 0) + " л; масса " + Dec(d.massadd2, 0) + " кг",
  };
  pdf.DataLines(bx, by + blockH + 12, blockW - 6, lines);
  return pdf.Finish(bytes, err);
}

// ---- The list ----

// The limits of the dry-cooler sources.
constexpr CoilLimits kCoil{1.6, 4, 0.3, 200, 12, 400, 12000};
constexpr AirLimits kAir{8, 40, 1e6, 0.1, 200, 120, 2000, &RoundTimesStep};

std::string Design(const json& model, const json& series, const FanArray& fans, const std::string& where,
                   DrycoolerProperty& d, Layout& lay, Pipe& pipe) {
  FieldReader r{where, &series};
  if (std::string e = ReadNameAndType(r, model, series, "TypeDC", d, d.TypeDC); !e.empty()) return e;
  Geometry& g = d.Geom;
  if (std::string e = ReadCoil(r, model, kCoil, g); !e.empty()) return e;

  d.InletNumber = r.Integer(model, "InletNumber", 1, 8);
  d.aktual = r.Integer(model, "aktual", 0, 9);
  const int fanRows = r.Has(model, "fanRows") ? r.Integer(model, "fanRows", 1, 2) : 1;
  if (!r.err.empty()) return r.err;
  const bool given = model.contains("AirFlow_m3h");
  double fanD = 0;
  if (std::string e = ReadAirSide(r, model, fans, kAir, d, fanD); !e.empty()) return e;
  if (std::string e = MakeLayout(d, fanRows, fanD, lay); !e.empty()) return where + ": " + e;

  pipe = LiquidHeaderPipe(g, d.InletNumber, kPipes, std::size(kPipes));
  d.DiamColl = pipe.Inner() / 1000;
  d.DiamInOutlet = d.DiamColl;
  const int pairs = d.InletNumber * d.CoilNumber;
  d.InOutDimentions = "вход " + std::to_string(pairs) + " x Ду" + std::to_string(pipe.dn) + ", выход " +
                      std::to_string(pairs) + " x Ду" + std::to_string(pipe.dn) + " (" + Mm(pipe.od) + "x" +
                      Dec(pipe.wall, 1) + " мм)";
  d.Dimentions = Mm(lay.L) + "x" + Mm(lay.W) + "x" + Mm(lay.H);

  // Masses: the model's coils and fans; the unit adds the casing (galvanised sheet over the
  // outer faces, about 6 kg/m²), four or six legs and the headers.
  d.massadd1 = RoundTimesStep(d.massFanandCoil(), 0.1);
  const double Lm = lay.L / 1000, Wm = lay.W / 1000, Hm = (lay.H - lay.legH) / 1000;
  const double casing = 6 * (2 * Lm * Hm + 2 * Wm * Hm + Lm * Wm);
  const double legs = (Lm > 4 ? 6 : 4) * (lay.v ? 14 : 8);
  const double pipeKgPerM = kPi * (pipe.od - pipe.wall) / 1000 * pipe.wall / 1000 * 8900;
  const double headers = 2 * d.CoilNumber * (lay.face / 1000 + 0.2) * pipeKgPerM;
  d.massadd2 = RoundTimesStep(d.massadd1 + casing + legs + headers, 0.1);
  d.AREA = RoundTimesStep(d.ExtArea(), 0.1);

  // List price, euros: material and labour by mass, fans by size (EC motors dearer), the finned
  // block by its surface; wavy and slit fins cost a little more to press.
  if (model.contains("Price")) {
    d.Price = r.Number(model, "Price", 100, 1e6);
  } else {
    // Given air flow: the maker's own fan set, priced by its power.
    const double fanSet = given ? d.CoilPower * 650
                                : d.FanNumber * (120 + 0.5 * d.FanProp.Diametr * (d.FanProp.Pole == 0 ? 1.8 : 1.0));
    const double fin = g.LamelTypex == 0 ? 1.0 : g.LamelTypex == 1 ? 1.04
                                                                   : 1.07;
    d.Price = RoundTimesStep(900 + 6.5 * d.massadd2 + 4.2 * d.AREA * fin + fanSet, 10);
  }
  if (!r.err.empty()) return r.err;
  d.DrawingLink = "Drawings/" + DrawingFile(d.Name);
  return {};
}

std::string WriteDrycoolers(const std::string& source, const std::string& output) {
  // output = ROOT/DryCoolers/Drycoolers/Main.DCList; the fans and the drawings are found from ROOT.
  const fs::path out(output);
  const fs::path family = out.parent_path().parent_path();
  FanArray fans;
  if (std::string e = LoadFans(family.parent_path(), fans); !e.empty()) return e;

  DCListArray list;
  std::vector<std::pair<std::string, std::string>> drawings;  // file name, bytes
  std::set<std::string> files;
  DrawingFonts fonts;
  if (!fonts.Error().empty()) return fonts.Error();

  const std::string failed = ForEachModel(source, kKeys, nullptr, [&](const json& series, const json& model, const std::string& where) -> std::string {
    DrycoolerProperty d;
    Layout lay;
    Pipe pipe{};
    if (std::string e = Design(model, series, fans, where, d, lay, pipe); !e.empty()) return e;
    if (FindByName(list, d.Name) >= 0) return where + ": имя \"" + d.Name + "\" уже есть";
    const std::string file = d.DrawingLink.substr(std::string("Drawings/").size());
    if (!files.insert(file).second) return where + ": чертеж \"" + file + "\" уже есть у другой модели";
    std::string bytes, err;
    if (!Drawing(fonts, d, lay, pipe, bytes, err)) return where + ": " + err;
    drawings.push_back({file, std::move(bytes)});
    list.push_back(std::move(d));
    return {};
  });
  if (!failed.empty()) return failed;

  std::string err;
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  if (!WriteDrawings((family / "Drawings").string(), drawings, fonts, err)) return err;
  if (!WriteDCListFile(output, list, err)) return err;
  return {};
}

const bool reg = RegisterKind("drycoolers", &WriteDrycoolers);

}  // namespace
}  // namespace coolsel::datagen
