// coolsel-datagen stevaporators SOURCE.json OUTPUT: the demo shell-and-tube evaporator list
// "STEvaparators/STEvaparators/Main.STEvList" from its readable source (data-src/stevaporators),
// and beside it, in "STEvaparators/Drawings/", one outline drawing per design and "None.pdf".
//
// The source gives each series' tubes and passes and each model's shell, tube count, circuits,
// tube length, grooving and availability; what follows from those is worked out here the same way
// for every design (pitches, rows, baffles, shell length, connections, mass, price, dimensions),
// so the catalogue stays consistent with the configuration tab's own rules. A tube count that does
// not fit its shell or does not divide among circuits × passes stops the build.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "Datagen.h"
#include "DesignSource.h"
#include "Drawing.h"
#include "modules/STEvList.h"

namespace coolsel::datagen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Tube and shell materials of the configuration tab: conductivity W/(m·K), density kg/m³.
struct Material {
  const char* name;
  double k, rho;
};
constexpr Material kTubeMaterials[] = {
    {"Медь", 385, 8900},
    {"Алюминий", 230, 2710},
    {"Нерж. Сталь", 16, 8000},
    {"CuNi10% (BFe10-1)", 50, 8899},
    {"Сталь 20", 52, 7859}};
constexpr Material kShell = {"Сталь 20", 52, 7859};

// Water nozzles and refrigerant pipes.
constexpr Pipe kWaterPipes[] = {{57, 3.5, 50}, {76, 3.5, 65}, {89, 4, 80}, {108, 4, 100}, {133, 4, 125}, {159, 4.5, 150}, {219, 6, 200}, {273, 7, 250}};
constexpr Pipe kRefPipes[] = {{22, 1, 20}, {28, 1.5, 25}, {35, 1.5, 32}, {42, 1.5, 40}, {54, 2, 50}, {76, 2, 65}, {89, 2.5, 80}, {108, 3, 100}, {133, 4, 125}, {159, 4.5, 150}};

// What the connections are sized for: the heat flux per m² of outside surface at water 12/7 °C
// and 2 °C evaporation (smooth copper; grooving and other tube metals scale it), the water
// nozzle velocity, and the suction velocity of a vapour of about 15 kg/m³ with 170 kJ/kg.
constexpr double kFluxSmooth = 7000, kFluxGrooved = 10000;
constexpr double kWaterVelocity = 2.0, kSuctionVelocity = 20, kVapourDensity = 15, kRefEffect = 170e3;

// "42x1,5": a pipe as the connection texts give it.
std::string PipeText(const Pipe& p) {
  return Mm(p.od) + "x" + (p.wall == std::floor(p.wall) ? Mm(p.wall) : Dec(p.wall, 1, true));
}

const Pipe& Smallest(const Pipe* pipes, std::size_t n, double minInnerMm) {
  for (std::size_t i = 0; i < n; ++i)
    if (pipes[i].Inner() >= minInnerMm) return pipes[i];
  return pipes[n - 1];
}

const SourceKeys kKeys{
    {"series", "comment", "TypeSTEv", "NPassesX", "DnarX", "WallTickX", "Sfx", "tube", "fins", "models"},
    {"Name", "ShellDiameter", "ShellWallThickness", "Ntubex", "CircuitX", "TubeLength", "FinEnable", "aktual", "tube",
     "WallTickX", "DnarX", "Sfx", "LiqInletNumber", "Price", "fins", "comment"}};
const std::set<std::string> kFinKeys{"FinNum", "FinHeightBefore", "FinHeight", "FinTwist", "WallTickX"};

// What the drawing needs beyond the record.
struct Extra {
  Pipe liq{}, refIn{}, refOut{};
  double lengthMm = 0, widthMm = 0, heightMm = 0;
  std::string tube;
};

// ---- Drawings ----

void DimH(DrawingPage& pdf, double x1, double x2, double y, const std::string& text) {
  pdf.SetLineWidth(0.3);
  pdf.Line(x1, y - 4, x1, y + 4);
  pdf.Line(x2, y - 4, x2, y + 4);
  pdf.Line(x1, y, x2, y);
  pdf.Triangle(x1, y, x1 + 6, y + 1.8, x1 + 6, y - 1.8);
  pdf.Triangle(x2, y, x2 - 6, y + 1.8, x2 - 6, y - 1.8);
  pdf.Text((x1 + x2) / 2, y + 2.5, 8, text, DrawingPage::Font::Regular, DrawingPage::Align::Center);
}

void DimV(DrawingPage& pdf, double y1, double y2, double x, const std::string& text) {
  pdf.SetLineWidth(0.3);
  pdf.Line(x - 4, y1, x + 4, y1);
  pdf.Line(x - 4, y2, x + 4, y2);
  pdf.Line(x, y1, x, y2);
  pdf.Triangle(x, y1, x - 1.8, y1 + 6, x + 1.8, y1 + 6);
  pdf.Triangle(x, y2, x - 1.8, y2 - 6, x + 1.8, y2 - 6);
  pdf.Text(x - 2.5, (y1 + y2) / 2, 8, text, DrawingPage::Font::Regular, DrawingPage::Align::Center, 90);
}

// Side view (shell, heads, baffles hidden, water nozzles on top, refrigerant connections at the
// head, saddles) and end view (shell and tube bundle), with the overall dimensions.
bool Drawing(const DrawingFonts& fonts, const MainProperty& d, const Extra& x, std::string& bytes, std::string& err) {
  DrawingPage pdf(fonts);
  const double pw = pdf.Width(), ph = pdf.Height();
  pdf.Frame();
  const double od = d.ShellDiameter * 1000, shellL = d.ShellLength * 1000;
  const double headL = (x.lengthMm - shellL) / (d.TypeSTEv == "I" ? 2 : 1);
  // A common scale for both views, which sit above the title block and its data lines.
  const double ox = 80, oy = 280;  // bottom left of the side view
  const double availW = pw - 40 - 60 - 60 - 50, availH = ph - 50 - oy;
  double n = 5;
  for (double cand : {5.0, 10.0, 15.0, 20.0, 25.0, 30.0, 40.0, 50.0}) {
    n = cand;
    const double s = 72 / 25.4 / cand;
    if ((x.lengthMm + x.widthMm) * s <= availW && x.heightMm * s <= availH) break;
  }
  const double s = 72 / 25.4 / n;
  const double support = 150;  // saddle height under the shell, mm
  auto X = [&](double mm) { return ox + mm * s; };
  auto Y = [&](double mm) { return oy + mm * s; };
  const double shellX0 = d.TypeSTEv == "I" ? headL : 0;
  // Shell and heads.
  pdf.SetLineWidth(1);
  pdf.Rect(X(shellX0), Y(support), shellL * s, od * s);
  pdf.Rect(X(shellX0 + shellL), Y(support + od * 0.05), headL * s, od * 0.9 * s);
  if (d.TypeSTEv == "I") pdf.Rect(X(0), Y(support + od * 0.05), headL * s, od * 0.9 * s);
  // Saddles.
  for (double at : {0.2, 0.8}) pdf.Rect(X(shellX0 + shellL * at - 60), Y(0), 120 * s, support * s);
  // Baffles, hidden.
  pdf.SetLineWidth(0.4);
  pdf.SetDash(4, 2);
  double bx = shellX0 + shellL - d.TubeLength * 1000 + d.FirstBaffleDistance * 1000;
  for (int k = 0; k < d.NBaffles && k < 60; ++k) {
    pdf.Line(X(bx), Y(support + od * (k % 2 ? d.BaffleCut : 0)), X(bx), Y(support + od * (k % 2 ? 1 : 1 - d.BaffleCut)));
    bx += d.BaffleDistance * 1000;
  }
  pdf.SetDash(0, 0);
  // Water nozzles on top near the ends, refrigerant connections on the head.
  pdf.SetLineWidth(0.7);
  const double nozzleH = x.heightMm - support - od;
  for (double at : {shellX0 + 0.12 * shellL, shellX0 + 0.88 * shellL})
    pdf.Rect(X(at - x.liq.od / 2), Y(support + od), x.liq.od * s, nozzleH * s);
  const double headX = shellX0 + shellL + headL;
  pdf.Rect(X(headX), Y(support + od * 0.25 - x.refIn.od / 2), 80 * s, x.refIn.od * s);
  pdf.Rect(X(headX), Y(support + od * 0.7 - x.refOut.od / 2), 80 * s, x.refOut.od * s);
  DimH(pdf, X(0), X(x.lengthMm), Y(0) - 22, Mm(x.lengthMm));
  DimV(pdf, Y(0), Y(x.heightMm), X(0) - 26, Mm(x.heightMm));
  // End view.
  const double ex = X(x.lengthMm) + 60 + x.widthMm / 2 * s, ey = Y(support + od / 2);
  pdf.SetLineWidth(1);
  pdf.Circle(ex, ey, od / 2 * s);
  pdf.SetLineWidth(0.4);
  pdf.Circle(ex, ey, (od / 2 - d.ShellWallThickness * 1000 - 15) * s);
  pdf.Rect(ex - x.widthMm / 2 * s, Y(0), x.widthMm * s, 12 * s);
  DimH(pdf, ex - x.widthMm / 2 * s, ex + x.widthMm / 2 * s, Y(0) - 22, Mm(x.widthMm));

  const double blockW = 300, blockH = DrawingPage::kTitleBlockHeight, tx = pw - 20 - blockW, ty = 20;
  pdf.TitleBlock(tx, ty, blockW, d.Name,
                 d.TypeSTEv == "I" ? "Кожухотрубный испаритель, прямые трубки, один ход"
                                   : "Кожухотрубный испаритель, U-образные трубки, " +
                                         Count(d.NPassesX, "ход", "хода", "ходов"),
                 n);
  const std::vector<std::string> lines{
      "Трубки: " + std::to_string(d.Ntubex) + " шт., Ø" + Dec(d.DnarX * 1000, 3, true) + " × " +
          Dec(d.WallTickX * 1000, 2, true) + " мм, " + x.tube +
          (d.FinEnable ? ", с внутренним оребрением" : ", гладкие"),
      "Длина трубок " + Mm(d.TubeLength * 1000) + " мм, шаг " + Dec(d.Sfx * 1000, 2, true) + " × " +
          Dec(d.Sdx * 1000, 4, true) + " мм, шахматное расположение",
      Count(d.NRowsx, "ряд", "ряда", "рядов") + " трубок, " + Count(d.CircuitX, "контур", "контура", "контуров"),
      "Обечайка Ø" + Mm(od) + " × " + Dec(d.ShellWallThickness * 1000, 1, true) + " мм, сталь; " +
          Count(d.NBaffles, "перегородка", "перегородки", "перегородок") + ", вырез " +
          Dec(d.BaffleCut * 100, 0) + " %",
      "Присоединения по жидкости: " + d.InOutLiqDimentions,
      "Присоединения по хладагенту: " + d.InOutRefDimentions,
      "Масса " + Dec(d.massInst, 0) + " кг",
  };
  pdf.DataLines(tx, ty + blockH + 14, blockW - 6, lines);
  return pdf.Finish(bytes, err);
}

// ---- The list ----

std::string Design(const json& model, const json& series, const std::string& where, MainProperty& d, Extra& x) {
  FieldReader r{where, &series};
  d = MainProperty{};
  d.Name = r.Text(model, "Name");
  d.TypeSTEv = r.Text(series, "TypeSTEv");
  d.NPassesX = r.Integer(series, "NPassesX", 1, 8);
  if (!r.err.empty()) return r.err;
  if (d.TypeSTEv == "I" ? d.NPassesX != 1 : d.TypeSTEv != "U" || d.NPassesX % 2 != 0)
    return where + ": тип \"" + d.TypeSTEv + "\" с " + std::to_string(d.NPassesX) +
           " ходами (\"I\" — один ход, \"U\" — четное число ходов)";
  d.CircuitX = r.Integer(model, "CircuitX", 1, 2);
  d.DnarX = r.Number(model, "DnarX", 6, 25) / 1000;
  d.Sfx = r.Number(model, "Sfx", 8, 40) / 1000;
  // The configuration tab's "Авто": row pitch = front pitch × √3 / 2, to 4 decimals in mm.
  d.Sdx = RoundTimesStep(d.Sfx * 1000 * std::sqrt(3.0) / 2, 1e-4) / 1000;
  d.Configurationx = 0;
  d.TubeLength = r.Number(model, "TubeLength", 500, 8000) / 1000;
  d.ShellDiameter = r.Number(model, "ShellDiameter", 100, 1200) / 1000;
  d.ShellWallThickness = r.Number(model, "ShellWallThickness", 3, 30) / 1000;
  d.Ntubex = r.Integer(model, "Ntubex", 4, 20000);
  d.LiqInletNumber = model.contains("LiqInletNumber") ? r.Integer(model, "LiqInletNumber", 1, 4) : 1;
  d.aktual = r.Integer(model, "aktual", 0, 9);

  const std::string tube = r.Text(model, "tube");
  const Material* mat = nullptr;
  for (const Material& m : kTubeMaterials)
    if (tube == m.name) mat = &m;
  if (r.err.empty() && !mat) return where + ": неизвестный материал труб \"" + tube + "\"";
  if (!r.err.empty()) return r.err;
  d.ThermocondTr = mat->k;
  d.DensityTr = mat->rho;
  d.ThermocondShell = kShell.k;
  d.DensityShell = d.ShellDensity = kShell.rho;

  // Grooving: the series' (or the model's) grooved tube; a smooth design keeps the same values
  // in the record with the grooving switched off, as the configuration tab stores them.
  const json* fins = r.Find(model, "fins");
  if (!fins || !fins->is_object()) return where + ": нет объекта \"fins\"";
  for (auto& [k, v] : fins->items())
    if (!kFinKeys.count(k)) return where + ": неизвестное поле \"fins." + k + "\"";
  FieldReader fr{where, nullptr};
  d.FinEnable = r.Flag(model, "FinEnable");
  d.FinNum = fr.Integer(*fins, "FinNum", 10, 120);
  d.FinHeightBefore = fr.Number(*fins, "FinHeightBefore", 0.05, 0.6) / 1000;
  d.FinHeight = fr.Number(*fins, "FinHeight", 0.05, 0.6) / 1000;
  d.FinTwist = fr.Number(*fins, "FinTwist", 0, 45) * 3.14159265358979323846L / 180;
  const double groovedWall = fr.Number(*fins, "WallTickX", 0.2, 1.5) / 1000;
  if (!fr.err.empty()) return fr.err;
  if (d.FinHeight > d.FinHeightBefore) return where + ": \"FinHeight\" больше \"FinHeightBefore\"";
  d.WallTickX = d.FinEnable ? groovedWall : r.Number(model, "WallTickX", 0.2, 1.5) / 1000;
  if (!r.err.empty()) return r.err;

  // Rows and the tube count against the shell's tube sheet.
  const double dIn = d.ShellDiameter - 2 * d.ShellWallThickness;
  d.NRowsx = int(std::floor(0.85 * dIn / d.Sdx));
  const int maxTubes = getMaxTubeNumber(dIn, d.DnarX, d.Sfx, d.Sdx, d.CircuitX, d.NPassesX);
  if (d.Ntubex > maxTubes)
    return where + ": " + std::to_string(d.Ntubex) + " трубок не помещаются в обечайку (не более " +
           std::to_string(maxTubes) + ")";
  if (d.Ntubex % (d.CircuitX * d.NPassesX) != 0)
    return where + ": " + std::to_string(d.Ntubex) + " трубок не делятся на контуры × ходы (" +
           std::to_string(d.CircuitX * d.NPassesX) + ")";

  // Baffles: the end spaces about 0.85 and 0.75 of the shell bore, the rest at about 0.4 of it;
  // the spacing as the configuration tab computes it.
  d.BaffleCut = 0.3;
  d.FirstBaffleDistance = RoundTimesStep(0.85 * dIn, 0.005);
  d.LastBaffleDistance = RoundTimesStep(0.75 * dIn, 0.005);
  const double span = d.TubeLength - d.FirstBaffleDistance - d.LastBaffleDistance;
  if (span <= 0) return where + ": трубки короче двух концевых участков между перегородками";
  d.NBaffles = std::max(2, int(std::lround(span / std::max(0.4 * dIn, 0.05))) + 1);
  d.BaffleDistance = span / (d.NBaffles - 1);
  d.ShellLength = RoundTimesStep(d.TubeLength + 0.1 + 0.45 * d.ShellDiameter, 0.01);

  // Connections for the nominal duty.
  const double area = kPi * d.DnarX * d.Ntubex * d.TubeLength;
  const double metal = d.DensityTr == 8900 ? 1.0 : d.DensityTr == 8899 ? 0.85
                                                                       : 0.6;
  const double duty = area * (d.FinEnable ? kFluxGrooved : kFluxSmooth) * metal;
  const double water = duty / (4190 * 5 * 1000) / d.LiqInletNumber;
  x.liq = Smallest(kWaterPipes, std::size(kWaterPipes), std::sqrt(4 * water / (kPi * kWaterVelocity)) * 1000);
  const double vapour = duty / d.CircuitX / kRefEffect / kVapourDensity;
  x.refOut = Smallest(kRefPipes, std::size(kRefPipes), std::sqrt(4 * vapour / (kPi * kSuctionVelocity)) * 1000);
  x.refIn = Smallest(kRefPipes, std::size(kRefPipes), 0.4 * x.refOut.Inner());
  d.DiamLiqInOutlet = x.liq.Inner() / 1000;
  d.DiamRefOut = x.refOut.Inner() / 1000;
  d.DiamRefin = x.refIn.Inner() / 1000;
  // The distributor orifice of one tube: about a fifth of the bore, to 0.5 mm.
  d.DiamNozzles = RoundTimesStep(0.21 * (d.DnarX - 2 * d.WallTickX) * 1000, 0.5) / 1000;
  const std::string refPair = "вход " + PipeText(x.refIn) + ", выход " + PipeText(x.refOut) + " мм";
  d.InOutRefDimentions = d.CircuitX == 1 ? refPair : std::to_string(d.CircuitX) + " x (" + refPair + ")";
  const std::string liqPair = "вход/выход Ду" + std::to_string(x.liq.dn) + " (" + PipeText(x.liq) + " мм)";
  d.InOutLiqDimentions = d.LiqInletNumber == 1 ? liqPair : std::to_string(d.LiqInletNumber) + " x " + liqPair;

  // Outline: refrigerant heads (two for straight tubes, one for U-tubes), saddles and nozzles.
  const double odMm = d.ShellDiameter * 1000;
  const double headMm = RoundTimesStep(0.3 * odMm + 100, 10);
  x.lengthMm = d.ShellLength * 1000 + (d.TypeSTEv == "I" ? 2 : 1) * headMm;
  x.widthMm = RoundTimesStep(odMm + 140, 10);
  x.heightMm = RoundTimesStep(150 + odMm + x.liq.od + 150, 10);
  d.Dimentions = Mm(x.lengthMm) + "x" + Mm(x.widthMm) + "x" + Mm(x.heightMm);
  x.tube = d.DensityTr == 8900 ? "медь" : d.DensityTr == 8899 ? "CuNi10"
                                                              : "нерж. сталь";

  // Mass: tubes and shell as the model counts them, plus tube sheets (two or one, about 6 % of
  // the diameter thick, drilled), heads, baffles (5 mm, three quarters of the bore), saddles and
  // nozzles.
  const double di = d.DnarX - 2 * d.WallTickX, sIn = d.ShellDiameter - 2 * d.ShellWallThickness;
  const double tubes = d.Ntubex * kPi * (d.DnarX * d.DnarX - di * di) / 4 * d.TubeLength * d.DensityTr;
  const double shell = kPi * (d.ShellDiameter * d.ShellDiameter - sIn * sIn) / 4 * d.ShellLength * kShell.rho;
  const double disc = kPi * d.ShellDiameter * d.ShellDiameter / 4 * kShell.rho;
  const double sheets = (d.TypeSTEv == "I" ? 2 : 1) * disc * std::max(0.02, 0.06 * d.ShellDiameter) * 0.8;
  const double heads = 2 * disc * 2.4 * d.ShellWallThickness;
  const double baffles = d.NBaffles * 0.75 * kPi * sIn * sIn / 4 * 0.005 * kShell.rho * 0.7;
  d.massInst = RoundTimesStep(1.08 * (tubes + shell + sheets + heads + baffles) + 15, 1);

  // List price, US dollars: steel work by mass, the tube surface by metal, grooving a little more,
  // one distributor per circuit.
  if (model.contains("Price")) {
    d.Price = r.Number(model, "Price", 100, 1e7);
  } else {
    const double perM2 = d.DensityTr == 8900 ? 45 : d.DensityTr == 8899 ? 110
                                                                        : 90;
    d.Price = RoundTimesStep(1200 + 9 * d.massInst + area * perM2 * (d.FinEnable ? 1.15 : 1.0) + 250 * d.CircuitX, 10);
  }
  if (!r.err.empty()) return r.err;
  d.Currency = "USD";
  d.DrawingLink = "Drawings/" + DrawingFile(d.Name);
  return {};
}

std::string WriteSTEvaporators(const std::string& source, const std::string& output) {
  // output = ROOT/STEvaparators/STEvaparators/Main.STEvList; the drawings go to
  // ROOT/STEvaparators/Drawings.
  const fs::path out(output);
  const fs::path family = out.parent_path().parent_path();
  DrawingFonts fonts;
  if (!fonts.Error().empty()) return fonts.Error();
  STEvList list;
  std::vector<std::pair<std::string, std::string>> drawings;  // file name, bytes
  std::set<std::string> files;
  const std::string failed = ForEachModel(source, kKeys, nullptr, [&](const json& series, const json& model, const std::string& where) -> std::string {
    MainProperty d;
    Extra x;
    if (std::string e = Design(model, series, where, d, x); !e.empty()) return e;
    if (FindByName(list, d.Name) >= 0) return where + ": имя \"" + d.Name + "\" уже есть";
    const std::string file = d.DrawingLink.substr(std::string("Drawings/").size());
    if (!files.insert(file).second) return where + ": чертеж \"" + file + "\" уже есть у другой модели";
    std::string bytes, err;
    if (!Drawing(fonts, d, x, bytes, err)) return where + ": " + err;
    drawings.push_back({file, std::move(bytes)});
    list.push_back(std::move(d));
    return {};
  });
  if (!failed.empty()) return failed;

  std::string err;
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  if (!WriteDrawings((family / "Drawings").string(), drawings, fonts, err)) return err;
  if (!WriteSTEvListFile(output, list, err)) return err;
  return {};
}

const bool reg = RegisterKind("stevaporators", &WriteSTEvaporators);

}  // namespace
}  // namespace coolsel::datagen
