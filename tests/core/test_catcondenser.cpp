// The catalogue condensers: the 640 320-byte file kept byte for byte (reserved bytes and string
// tails included) and refused with a message when damaged; the selection's filters at their edges
// (7 and 21 K, the exact 30/32/42-bar classes, the duct interpolation, the outlet temperature),
// both selection modes with their proposed rows and the "мал"/"велик" texts; the demo catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <cstring>
#include <string>
#include <vector>

#include "engines/Condense.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

CondenseModel Model(const std::string& name, double q404, double price, int poles = 6, const std::string& series = "Kelvora") {
  CondenseModel m;
  m.Series = series;
  m.Name = name;
  m.Poles = poles;
  m.Q404 = q404;
  m.Q407C = q404 * 0.87;
  m.Q410A = q404 * 1.05;
  m.Q134a = q404 * 0.93;
  m.Q22 = q404 * 0.96;
  m.AirFlow = q404 * 400;  // a cool outlet: 15 K × 2982 / 400 ≈ 7.5 K above ambient
  m.Fans = 2;
  m.FanPower = 300;
  m.Noise = 50;
  m.Price = price;
  m.MaxPressure = 42;
  m.Circuits = 1;
  m.Connection = 0;
  return m;
}

std::vector<std::string> Names(const std::vector<CondenseModel>& models, const CondenseRun& run) {
  std::vector<std::string> out;
  for (int k : run.Rows) out.push_back(models[std::size_t(k)].Name);
  return out;
}

std::string Temp(const std::string& name) { return (fs::temp_directory_path() / name).string(); }

}  // namespace

TEST(CondenseFile, UnchangedCatalogueIsWrittenBackByteForByte) {
  // A file whose reserved bytes and string tails hold noise, as a spreadsheet export leaves them.
  std::mt19937 rng(5);
  std::string image(kCondenseFileSize, '\0');
  for (char& c : image) c = static_cast<char>(rng() & 0xff);
  CondenseCatalogue cat;
  for (int i = 0; i < 3; ++i) cat.Models.push_back(Model("Модель " + std::to_string(i), 10 + i, 1000));
  cat.Image = image;
  std::string bytes, err;
  ASSERT_TRUE(CondenseCatalogueImage(cat, bytes, err)) << err;
  ASSERT_EQ(bytes.size(), 640320u);
  const std::string path = Temp("coolsel_condense_roundtrip.dat");
  std::ofstream(path, std::ios::binary) << bytes;

  CondenseCatalogue back;
  ASSERT_EQ(ReadCondenseCatalogue(path, back, err), ReadStatus::Ok) << err;
  ASSERT_EQ(back.Models.size(), 3u);  // the fourth record's empty name ends the list
  EXPECT_EQ(back.Models[2].Name, "Модель 2");
  EXPECT_EQ(back.Models[1].Q404, 11);
  std::string again;
  ASSERT_TRUE(CondenseCatalogueImage(back, again, err));
  EXPECT_TRUE(again == bytes);
  // Fields sit at their offsets: poles at 256, the R404A capacity at 528, the circuits at 2740.
  EXPECT_EQ(static_cast<unsigned char>(bytes[256]), 6);
  double q;
  std::memcpy(&q, bytes.data() + 2784 + 528, 8);
  EXPECT_EQ(q, 11);
  EXPECT_EQ(static_cast<unsigned char>(bytes[2740]), 1);
  EXPECT_EQ(static_cast<unsigned char>(bytes[260]), std::string("\xcc\xee\xe4\xe5\xeb\xfc 0").size());
  fs::remove(path);
}

TEST(CondenseFile, WrongSizeIsRefusedWithAMessageAndMissingIsEmpty) {
  std::string err;
  CondenseCatalogue cat;
  cat.Models.push_back(Model("keep", 1, 1));
  EXPECT_EQ(ReadCondenseCatalogue(Temp("coolsel_no_such_condensers.dat"), cat, err), ReadStatus::Missing);
  for (std::size_t size : {std::size_t(0), std::size_t(2784), std::size_t(640319), std::size_t(640321)}) {
    const std::string path = Temp("coolsel_condense_bad.dat");
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    EXPECT_EQ(ReadCondenseCatalogue(path, cat, err), ReadStatus::Failed) << size;
    EXPECT_NE(err.find("coolsel_condense_bad.dat"), std::string::npos) << err;
    EXPECT_NE(err.find(std::to_string(size) + " байт"), std::string::npos) << err;
    ASSERT_EQ(cat.Models.size(), 1u);  // a refused file leaves the catalogue as it was
    fs::remove(path);
  }
  // 229 models do not fit: the file holds 228 and the record that ends them.
  CondenseCatalogue big;
  big.Models.assign(229, Model("m", 1, 1));
  std::string bytes;
  EXPECT_FALSE(CondenseCatalogueImage(big, bytes, err));
}

TEST(CondenseSelection, DifferenceOf7And21IsAllowedJustOutsideNothingIsListed) {
  const std::vector<CondenseModel> models{Model("A", 40, 1000)};
  const struct {
    double condens;
    std::size_t rows, messages;
    double ambient = 30;
  } cases[] = {{37, 1, 0}, {51, 1, 0}, {36.9, 0, 1}, {51.1, 0, 1}, {32.3, 1, 0, 25.3}};  // 6.9999999999999964
  for (const auto& c : cases) {
    CondenseInputs in;
    in.Condens = c.condens;
    in.Ambient = c.ambient;
    EXPECT_EQ(CondenseSelect(models, in).Rows.size(), c.rows) << c.condens;
    EXPECT_EQ(CondenseRangeMessages(in).size(), c.messages) << c.condens;
  }
  CondenseInputs cold;
  cold.Ambient = -15;
  cold.Condens = -1;
  ASSERT_EQ(CondenseRangeMessages(cold).size(), 1u);
  EXPECT_EQ(CondenseRangeMessages(cold)[0], "Недопустимо низкая температура конденсации(<0 град. Цельсия)!");
}

TEST(CondenseSelection, PressureClassesAreExcludedOnlyAtExactly30_32And42Bar) {
  // R404a/R507, ambient 45: a model needing ΔTreq 20 K makes 65 °C (above 62, below 77.36); one
  // needing 40 K makes 85 °C, above both limits.
  std::vector<CondenseModel> models;
  for (double bar : {30.0, 31.0, 32.0, 32.5, 40.0, 42.0}) {
    // ΔTreq = 50 × 15 / 37.5 = 20 K, a little less for the later models (which keeps their order).
    CondenseModel m = Model("bar" + std::to_string(int(bar * 10)), 37.5 + bar / 1000, 1000);
    m.MaxPressure = bar;
    m.AirFlow = 1e6;  // the outlet limit plays no part here
    models.push_back(m);
  }
  CondenseInputs in;
  in.Ambient = 45;
  in.Condens = 60;
  EXPECT_EQ(Names(models, CondenseSelect(models, in)),
            (std::vector<std::string>{"bar310", "bar325", "bar400", "bar420"}));
  in.Duty = 100;  // ΔTreq 40 K: 85 °C
  EXPECT_EQ(Names(models, CondenseSelect(models, in)), (std::vector<std::string>{"bar310", "bar325", "bar400"}));
}

TEST(CondenseSelection, CentrifugalSeriesFollowsTheDuctAndItsLimit) {
  CondenseModel q = Model("Q", 20, 2000, 4, "QTB");
  q.AirFlow = 8000;
  q.Q500 = 14;
  q.AirFlow500 = 6000;
  q.MaxDuct = 400;
  EXPECT_EQ(CondenseBasis(q, 200), 20);
  EXPECT_EQ(CondenseAirFlow(q, 200), 8000);
  EXPECT_EQ(CondenseBasis(q, 500), 14);
  EXPECT_EQ(CondenseAirFlow(q, 500), 6000);
  EXPECT_DOUBLE_EQ(CondenseBasis(q, 300), 18);
  CondenseInputs in;
  in.Duct = 400;
  EXPECT_EQ(CondenseFilterStep(q, in, false), CondenseFilter::Passed);
  in.Duct = 401;
  EXPECT_EQ(CondenseFilterStep(q, in, false), CondenseFilter::Duct);
  // Other series ignore the duct.
  EXPECT_EQ(CondenseBasis(Model("K", 20, 1), 500), 20);
}

TEST(CondenseSelection, FactorOutletTemperatureAndRefrigerantRules) {
  CondenseInputs in;
  // No R404A capacity: no basis for any refrigerant.
  CondenseModel zero = Model("zero", 0, 1);
  EXPECT_EQ(CondenseFilterStep(zero, in, false), CondenseFilter::Factor);
  in.Ref = CondenseRef::R22;
  EXPECT_EQ(CondenseFilterStep(zero, in, false), CondenseFilter::Factor);
  in.Ref = CondenseRef::R404a;
  // A warm outlet (little air) excludes 4-, 6- and 8-pole models, never a 12-pole one.
  for (int poles : {4, 6, 8, 12}) {
    CondenseModel m = Model("p", 40, 1, poles);
    m.AirFlow = 1000;  // 30 + 40 / 1000 × 2982 ≈ 149 °C
    EXPECT_EQ(CondenseFilterStep(m, in, false), poles == 12 ? CondenseFilter::Passed : CondenseFilter::AirOut)
        << poles;
  }
  // R410A: 38 bar passes the nearest-size selection (37) but not the tolerance selection (40).
  CondenseModel m = Model("p", 40, 1);
  m.MaxPressure = 38;
  in.Ref = CondenseRef::R410A;
  EXPECT_EQ(CondenseFilterStep(m, in, false), CondenseFilter::Passed);
  EXPECT_EQ(CondenseFilterStep(m, in, true), CondenseFilter::Pressure410);
  EXPECT_NEAR(CondenseFactor(m, CondenseRef::R410A), 1.05, 1e-12);
  EXPECT_NEAR(CondenseCapacity(m, in), 15.0 / 15 * 1.05 * 40, 1e-9);
  EXPECT_NEAR(CondenseDTreq(m, in), 50.0 * 15 / 40 / 1.05, 1e-9);
}

TEST(CondenseSelection, NearestSizeProposesTheCheapestCandidateAndMarksSmallAndLarge) {
  // Sorted by capacity: 20, 30, 46, 60, 120 kW at 15 K; the duty of 50 kW is first reached by
  // 60 (row 3). Candidates: rows 3 and 4, and above them those with ΔTreq below 15 + 1 K (46 kW
  // needs 16.3 K: not yet).
  std::vector<CondenseModel> models{Model("60", 60, 3000), Model("20", 20, 900), Model("120", 120, 2900),
                                    Model("46", 46, 1500), Model("30", 30, 1200)};
  CondenseInputs in;
  in.MinPrice = false;
  CondenseRun run = CondenseSelect(models, in);
  EXPECT_EQ(Names(models, run), (std::vector<std::string>{"20", "30", "46", "60", "120"}));
  EXPECT_EQ(run.Current, 3);
  in.MinPrice = true;
  EXPECT_EQ(CondenseSelect(models, in).Current, 4);  // 120 kW for 2900 beats 60 kW for 3000
  // A wider tolerance admits 46 kW (16.3 K < 15 + 2), the cheapest candidate.
  in.DtTolerance = 2;
  EXPECT_EQ(CondenseSelect(models, in).Current, 2);
  // Equal prices go to the later row.
  models[0].Price = 2900;
  in.DtTolerance = 1;
  EXPECT_EQ(CondenseSelect(models, in).Current, 4);

  const auto grid = CondenseGridRows(models, in, CondenseSelect(models, in), ',');
  EXPECT_EQ(grid[0][2], "Конденсатор мал");  // 37.5 K
  EXPECT_EQ(grid[1][1], "30");
  EXPECT_EQ(grid[4][2], "Конденсатор велик");  // 6.25 K
  EXPECT_EQ(grid[2][2], "16,3");
  EXPECT_EQ(grid[0][4], "0,6");
}

TEST(CondenseSelection, ToleranceSelectionSortsByPriceAndProposesTheFirstRow) {
  std::vector<CondenseModel> models{Model("60", 60, 3000), Model("20", 20, 900), Model("120", 120, 2900),
                                    Model("48", 48, 1500), Model("53", 53, 1700)};
  CondenseInputs in;
  in.ByDt = true;
  // ΔTreq ≥ 15 − 1: 20 (37.5), 48 (15.6), 53 (14.15) pass; 60 (12.5) and 120 (6.25) are too large.
  CondenseRun run = CondenseSelect(models, in);
  EXPECT_EQ(Names(models, run), (std::vector<std::string>{"20", "48", "53"}));
  EXPECT_EQ(run.Current, 0);
  EXPECT_EQ(CondenseGridRows(models, in, run, ',')[0][2], "37,5");  // no "мал" in this mode
  EXPECT_EQ(CondenseGridHeaders(true)[1], "Теплоотдача при заданном перепаде температур, кВт");
  // The internal switch off: the tolerance filter is gone.
  in.ToleranceSwitch = false;
  EXPECT_EQ(CondenseSelect(models, in).Rows.size(), 5u);
}

TEST(CondenseSelection, ChecksOfSeriesPolesCircuitsConnectionNoiseAndDelivery) {
  CondenseInputs in;
  CondenseModel m = Model("m", 40, 1);
  EXPECT_EQ(CondenseFilterStep(m, in, false), CondenseFilter::Passed);
  const struct {
    void (*change)(CondenseModel&, CondenseInputs&);
    CondenseFilter step;
  } cases[] = {
      {[](CondenseModel&, CondenseInputs& i) { i.Series[0] = false; }, CondenseFilter::Series},
      {[](CondenseModel& x, CondenseInputs&) { x.Series = "Other"; }, CondenseFilter::Series},
      {[](CondenseModel&, CondenseInputs& i) { i.Poles[1] = false; }, CondenseFilter::Poles},
      {[](CondenseModel& x, CondenseInputs&) { x.Poles = 2; }, CondenseFilter::Poles},
      {[](CondenseModel& x, CondenseInputs&) { x.Connection = 1; }, CondenseFilter::Connection},  // "S" unticked
      {[](CondenseModel& x, CondenseInputs&) { x.Connection = 7; }, CondenseFilter::Connection},
      {[](CondenseModel& x, CondenseInputs& i) { x.Circuits = 2, i.Circuits[1] = false; }, CondenseFilter::Circuits},
      {[](CondenseModel& x, CondenseInputs& i) { x.Noise = 75.5, i.NoiseLimit = true; }, CondenseFilter::Noise},
      {[](CondenseModel& x, CondenseInputs&) { x.Availability = 1; }, CondenseFilter::Availability},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CondenseModel x = m;
    CondenseInputs c = in;
    cases[i].change(x, c);
    EXPECT_EQ(CondenseFilterStep(x, c, false), cases[i].step) << i;
  }
  m.Noise = 75;
  in.NoiseLimit = true;
  EXPECT_EQ(CondenseFilterStep(m, in, false), CondenseFilter::Passed);
  m.Availability = 1;
  in.CurrentOnly = false;
  EXPECT_EQ(CondenseFilterStep(m, in, false), CondenseFilter::Passed);
}

TEST(CondenseSelection, TechnicalTableRowsAndDiscount) {
  CondenseModel q = Model("QTB 18-4", 18.5, 3395.4, 4, "QTB");
  q.Q500 = 14.43;
  q.AirFlow500 = 4788;
  q.MaxDuct = 500;
  q.MaxPressure = 32;
  CondenseInputs in;
  in.Discount = 10;
  const TTechar t = CondenseTechTable(q, in, {"50", "30", "45", "200", "10"}, ',');
  ASSERT_EQ(t.len(), 37);
  EXPECT_EQ(t.getString(8).value, "QTB 18-4");
  EXPECT_EQ(t.getString(9).value, "С центробежным вентилятором");
  EXPECT_EQ(t.getString(6).value, "200");
  EXPECT_EQ(t.getString(22).value, "32");
  EXPECT_EQ(t.getString(34).value, "3395");
  EXPECT_EQ(t.getString(36).value, "3056");  // round(0.9 × 3395.4)
  EXPECT_EQ(t.getString(21).value, "от -50 до +40");
  const TTechar k = CondenseTechTable(Model("K", 20, 1), in, {"50", "30", "45", "200", "0"}, ',');
  EXPECT_EQ(k.getString(6).value, "");
  EXPECT_EQ(k.getString(22).value, "");
}

TEST(CondenseDemo, CatalogueCoversTheSeriesPolesCircuitsConnectionsAndClasses) {
  CondenseCatalogue cat;
  std::string err;
  ASSERT_EQ(ReadCondenseCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kCondenseCatalogue, cat, err), ReadStatus::Ok)
      << err;
  EXPECT_GE(cat.Models.size(), 55u);
  std::set<std::string> series;
  std::set<int> poles, circuits, connections, availability;
  std::set<double> classes;
  for (const CondenseModel& m : cat.Models) {
    series.insert(m.Series);
    poles.insert(m.Poles);
    circuits.insert(m.Circuits);
    connections.insert(m.Connection);
    classes.insert(m.MaxPressure);
    availability.insert(m.Availability != 0);
    EXPECT_TRUE(fs::exists(std::string(COOLSEL_DATA_ROOT) + "/" + CondenseDrawingPath(m))) << m.Name;
  }
  EXPECT_EQ(series.size(), 5u);
  EXPECT_EQ(poles, (std::set<int>{4, 6, 8, 12}));
  EXPECT_EQ(circuits, (std::set<int>{1, 2}));
  EXPECT_EQ(connections, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(classes, (std::set<double>{30, 32, 42}));
  EXPECT_EQ(availability, (std::set<int>{0, 1}));
  for (const CondenseSeries& s : kCondenseSeries)
    EXPECT_TRUE(fs::exists(std::string(COOLSEL_DATA_ROOT) + "/" + s.Description)) << s.Code;
  // The window's defaults list models and propose one.
  const CondenseRun run = CondenseSelect(cat.Models, CondenseInputs{});
  EXPECT_GT(run.Rows.size(), 5u);
  EXPECT_GE(run.Current, 0);
}
