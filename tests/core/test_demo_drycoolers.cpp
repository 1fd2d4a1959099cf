// The demo dry-cooler list of the data root: the variety a selection needs (types, rows, fans,
// fins, poles, supplies, availability), realistic blocks, drawings that belong to their designs,
// and every design rating cleanly at the selection window's initial conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engines/FanCatalogue.h"
#include "modules/DCList.h"
#include "properties/LiquidCatalogue.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

const std::string kRoot = COOLSEL_DATA_ROOT;

const DCListArray& Demo() {
  static const DCListArray list = [] {
    DCListArray l;
    std::string error;
    ReadDCListFile(kRoot + "/" + kDCListMain, l, error);
    return l;
  }();
  return list;
}

// The three whole numbers of a size text "LxWxH" (mm), each of `minDigits`…`maxDigits` digits;
// none when the text has another shape.
std::optional<std::array<std::string, 3>> SizeParts(const std::string& text, std::size_t minDigits = 1,
                                                    std::size_t maxDigits = 9) {
  std::array<std::string, 3> parts;
  std::size_t k = 0;
  for (char c : text) {
    if (c == 'x') {
      if (++k == parts.size()) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      parts[k] += c;
    } else {
      return std::nullopt;
    }
  }
  if (k != 2) return std::nullopt;
  for (const std::string& p : parts)
    if (p.size() < minDigits || p.size() > maxDigits) return std::nullopt;
  return parts;
}

// A command's output (its errors too when it redirects them).
std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A PDF whose cross-reference table points at its objects and whose trailer points at the table.
::testing::AssertionResult WellFormedPdf(const std::string& pdf) {
  if (pdf.rfind("%PDF-1.", 0) != 0) return ::testing::AssertionFailure() << "no PDF header";
  const std::size_t sx = pdf.rfind("startxref\n");
  if (sx == std::string::npos || pdf.size() < 6 || pdf.substr(pdf.size() - 6) != "%%EOF\n")
    return ::testing::AssertionFailure() << "no trailer";
  const std::size_t xref = std::stoul(pdf.substr(sx + 10));
  if (pdf.compare(xref, 5, "xref\n") != 0) return ::testing::AssertionFailure() << "startxref is off";
  std::istringstream table(pdf.substr(xref + 5));
  int first = 0, count = 0;
  table >> first >> count;
  if (count < 2) return ::testing::AssertionFailure() << "empty xref";
  for (int k = 0; k < count; ++k) {
    std::string off, gen, kind;
    table >> off >> gen >> kind;
    if (k == 0) continue;
    const std::string head = std::to_string(first + k) + " 0 obj";
    if (pdf.compare(std::stoul(off), head.size(), head) != 0)
      return ::testing::AssertionFailure() << "object " << first + k << " not at its offset";
  }
  return ::testing::AssertionSuccess();
}

TEST(DemoDrycoolers, CatalogueHasTheVarietyASelectionNeeds) {
  const DCListArray& list = Demo();
  ASSERT_GE(list.size(), 60u);
  FanArray fans;
  std::string error;
  ASSERT_EQ(ReadFanFile(kRoot + "/" + kFanFileName, fans, error), ReadStatus::Ok) << error;

  std::set<std::string> names, types, voltages;
  std::set<int> rows, fanCounts, fins, poles, aktual;
  int given = 0;
  for (const DrycoolerProperty& d : list) {
    SCOPED_TRACE(d.Name);
    EXPECT_TRUE(names.insert(d.Name).second) << "duplicate name";
    types.insert(d.TypeDC);
    EXPECT_EQ(d.CoilNumber, d.TypeDC == "V" ? 2 : 1);
    const Geometry& g = d.Geom;
    rows.insert(g.Nrowsx);
    fins.insert(g.LamelTypex);
    aktual.insert(d.aktual);
    // Copper 3/8" or 1/2" tubes at their usual pitches, aluminium fins at 2-3 mm.
    const bool small = std::abs(g.DnarX - 0.009525) < 1e-9, large = std::abs(g.DnarX - 0.0127) < 1e-9;
    EXPECT_TRUE(small || large);
    EXPECT_NEAR(g.Sfx, small ? 0.025 : 0.03175, 1e-9);
    EXPECT_NEAR(g.Sdx, small ? 0.02165 : 0.0275, 1e-9);
    EXPECT_GE(g.FinStepX, 0.002);
    EXPECT_LE(g.FinStepX, 0.003);
    EXPECT_EQ(g.DensityTr, 8900);
    EXPECT_EQ(g.DensityLam, 2710);
    EXPECT_EQ(g.TubesPerCoil() % g.InCountX, 0);
    if (d.AirMethod == kAirFlowFans) {
      fanCounts.insert(d.FanNumber);
      poles.insert(d.FanProp.Pole);
      voltages.insert(d.FanProp.Voltage);
      const int k = FindFan(fans, d.FanProp.FanName);
      ASSERT_GE(k, 0) << "fan not in the catalogue";
      EXPECT_EQ(EncodePropFan(d.FanProp), EncodePropFan(fans[std::size_t(k)]));
      EXPECT_NEAR(d.CoilPower, d.FanNumber * d.FanProp.MaxPower, 0.006);
    } else {
      ++given;
      EXPECT_GT(d.AirFlowx, 0);
      EXPECT_GT(d.CoilPower, 0);
    }
    EXPECT_GT(d.Price, 1000);
    EXPECT_GT(d.massadd1, 0);
    EXPECT_GT(d.massadd2, d.massadd1);
    EXPECT_GT(d.NoiseLevel, 40);
    EXPECT_GT(d.DiamColl, 0.02);
    EXPECT_GE(d.InletNumber, 1);
    EXPECT_FALSE(d.InOutDimentions.empty());
    const auto dims = SizeParts(d.Dimentions, 3, 5);
    ASSERT_TRUE(dims && (*dims)[1].size() <= 4 && (*dims)[2].size() <= 4) << d.Dimentions;
    EXPECT_GT(std::stod((*dims)[0]), g.FinLengthx * 1000);
  }
  EXPECT_EQ(types, (std::set<std::string>{"I", "V"}));
  for (int r = 2; r <= 8; ++r) EXPECT_TRUE(rows.count(r)) << r << " rows";
  for (int n = 1; n <= 8; ++n) EXPECT_TRUE(fanCounts.count(n)) << n << " fans";
  EXPECT_EQ(fins, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(poles, (std::set<int>{0, 4, 6, 8, 12}));
  EXPECT_EQ(voltages, (std::set<std::string>{"380В/3ф/50Гц", "220В/1ф/50ГЦ"}));
  EXPECT_GE(given, 2);
  EXPECT_TRUE(aktual.count(0) && aktual.count(4) && aktual.count(1)) << "short and long delivery";
}

TEST(DemoDrycoolers, EveryDesignHasItsOwnDrawing) {
  const fs::path family = fs::path(kRoot) / "DryCoolers";
  EXPECT_TRUE(WellFormedPdf(ReadFile(family / "Drawings/None.pdf")));
  std::set<std::string> links;
  for (const DrycoolerProperty& d : Demo()) {
    SCOPED_TRACE(d.Name);
    ASSERT_EQ(d.DrawingLink.rfind("Drawings/", 0), 0u);
    EXPECT_TRUE(links.insert(d.DrawingLink).second);
    EXPECT_TRUE(WellFormedPdf(ReadFile(family / d.DrawingLink)));
  }
}

// What poppler reads from one drawing (a V unit with two rows of catalogue fans): every font is
// embedded, the file reads without complaint, and the sheet names its design in Russian and
// dimensions the outline the catalogue states.
TEST(DemoDrycoolers, ADrawingEmbedsItsFontAndSaysWhatTheCatalogueSays) {
  const auto it = std::find_if(Demo().begin(), Demo().end(), [](const DrycoolerProperty& d) {
    return d.TypeDC == "V" && d.AirMethod == kAirFlowFans;
  });
  ASSERT_NE(it, Demo().end());
  const DrycoolerProperty& d = *it;
  const std::string pdf = (fs::path(kRoot) / "DryCoolers" / d.DrawingLink).string();

  const std::string fonts = Output("pdffonts '" + pdf + "' 2>&1");
  std::istringstream rows(fonts);
  std::string row;
  int embedded = 0, lines = 0;
  while (std::getline(rows, row)) {
    if (++lines <= 2) continue;  // the header and its rule
    std::vector<std::string> f;
    std::istringstream cells(row);
    for (std::string c; cells >> c;) f.push_back(c);
    ASSERT_GE(f.size(), 7u) << row;  // name type… encoding emb sub uni object ID
    EXPECT_EQ(f[f.size() - 5], "yes") << "not embedded: " << row;
    ++embedded;
  }
  EXPECT_GE(embedded, 1) << fonts;

  const std::string text = Output("pdftotext '" + pdf + "' - 2>&1");
  const auto m = SizeParts(d.Dimentions);
  ASSERT_TRUE(m) << d.Dimentions;
  char mass[32];
  std::snprintf(mass, sizeof mass, "масса %.0f кг", d.massadd2);
  for (const std::string& want : {d.Name, std::string("Сухой охладитель, V-образный"),
                                  std::string("Габаритный чертеж. Размеры, мм"), std::string(mass), (*m)[0],
                                  (*m)[1], (*m)[2]})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n"
                                                  << text;
  EXPECT_EQ(text.find("rror"), std::string::npos) << text;
}

TEST(DemoDrycoolers, EveryDesignRatesAtTheWindowDefaults) {
  std::vector<liq> liquids;
  std::string error;
  ASSERT_EQ(LoadLiquidCatalogue(kRoot + "/" + kLiquidCatalogueFile, liquids, error), ReadStatus::Ok) << error;
  DCInputs in;  // air 30 °C, water in at 45 °C, 20 m³/h, 100 kW
  in.Liquid = TLiquid(liquids.at(0));
  const double dutykW = in.Duty / 1000;

  double smallest = 1e12, largest = 0;
  int inBand = 0, meetDuty = 0;
  for (DrycoolerProperty d : Demo()) {
    SCOPED_TRACE(d.Name);
    d.Bind(in);
    d.AirFlow(in.TAir, in.Humidity);
    ASSERT_TRUE(d.enable) << "the fans cannot move air through the coil";

    double tout = 0, taout = 0;
    int code = -1;
    std::string mess;
    const double q = d.CapCoilTinVFM(5, in.TLiqIn, in.TAir, in.VolFlow, tout, taout, code, mess);
    EXPECT_EQ(code, kCoilOk) << mess;
    EXPECT_GT(q, 0);
    EXPECT_GT(tout, in.TAir);
    EXPECT_LT(tout, in.TLiqIn);
    EXPECT_GT(taout, in.TAir);
    EXPECT_LT(taout, in.TLiqIn);
    const double lpd = d.LiqPressuredrop(in.VolFlow, in.TLiqIn) / 1000;
    // What the window's initial filters let through (100 kPa, 72 dB(A) at 10 m, short delivery)
    // and its initial band, 90-150 % of 100 kW.
    if (lpd <= 100 && d.NoiselevelfromDistance10(10) <= 72 && d.aktual != 0 && d.aktual != 4) {
      if (q / 1000 >= 0.9 * dutykW && q / 1000 <= 1.5 * dutykW) ++inBand;
      if (q / 1000 >= dutykW) ++meetDuty;
    }

    // Nominal rating, water 45 -> 40 °C: the capacity span, and circuits that give a usual tube
    // velocity at that flow.
    double V = 0;
    const double qn = d.CapCoilTinTout(5, 45, 40, 30, V, taout, code, mess);
    EXPECT_EQ(code, kCoilOk) << mess;
    smallest = std::min(smallest, qn);
    largest = std::max(largest, qn);
    const double di = d.Geom.InnerDiameter();
    const double w = V / d.CoilNumber / d.Geom.InCountX / (std::numbers::pi / 4 * di * di);
    EXPECT_GT(w, 0.5);
    EXPECT_LT(w, 2.0);
  }
  EXPECT_LE(smallest, 12e3);
  EXPECT_GE(largest, 900e3);
  EXPECT_GE(inBand, 5);
  EXPECT_GE(meetDuty, 10);
}

}  // namespace
