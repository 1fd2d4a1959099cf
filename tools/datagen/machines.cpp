// The demo data of the machine module, "KelvoraSelect/":
//  - "machinetable": a refrigerant table "mass*.dat" from a refrigerant's CoolProp worksheets
//    (every second kelvin of the saturation table, 26 of the isobars with their bubble and dew
//    points added);
//  - "machines": from data-src/machines/machines.json, written beside the refrigerant tables
//    (which it reads): the polynomial files, the tabulated scroll pairs, "condensators.dat", the
//    unit lists "agrdata/..." and the placeholder texts. The compressors are not a maker's: their
//    ratings come from a simple model (swept volume, clearance, isentropic efficiency) on the
//    refrigerant tables, and the polynomials are the exact ten-point fit of that model.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <jpeglib.h>
#include <nlohmann/json.hpp>

#include "Datagen.h"
#include "machines/Agregat.h"
#include "machines/PriceList.h"
#include "properties/RefImport.h"
#include "shell/Database.h"

namespace coolsel::datagen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// --- the refrigerant table ---

struct IsoPoint {
  double T, h, rho;
};

// Linear interpolation of column `y` against column `x` of the saturation rows (x ascending).
double SatInterp(const std::vector<std::array<double, 6>>& sat, int x, int y, double v) {
  for (std::size_t k = 1; k < sat.size(); ++k)
    if (sat[k][std::size_t(x)] >= v || k + 1 == sat.size()) {
      const auto& a = sat[k - 1];
      const auto& b = sat[k];
      const double f = (v - a[std::size_t(x)]) / (b[std::size_t(x)] - a[std::size_t(x)]);
      return a[std::size_t(y)] + f * (b[std::size_t(y)] - a[std::size_t(y)]);
    }
  return 0;
}

std::string WriteMachineTable(const std::string& source, const std::string& output) {
  RefWorkbook book;
  std::string err;
  if (!ReadRefWorkbook(source, book, err)) return err;
  // Saturation: T, p bubble, p dew, rho' , rho'', h', h'' (kept as [T, pb, pd, hl, hv, rho'']).
  std::vector<std::array<double, 6>> sat;
  for (int r = 3; !book.sheet1.Empty(r, 1); ++r)
    sat.push_back({CellNumber(book.sheet1.Text(r, 1)), CellNumber(book.sheet1.Text(r, 2)),
                   CellNumber(book.sheet1.Text(r, 3)), CellNumber(book.sheet1.Text(r, 6)),
                   CellNumber(book.sheet1.Text(r, 7)), CellNumber(book.sheet1.Text(r, 5))});
  if (sat.size() < 10) return source + ": слишком мало строк насыщения";
  Table500 t;
  int row = 3;
  for (const auto& s : sat) {
    if (std::fmod(std::fabs(s[0]), 2.0) != 0) continue;
    if (row - 3 >= 101) break;
    t.set(row, 0, s[0]);
    t.set(row, 1, s[1]);
    t.set(row, 2, s[2]);
    t.set(row, 5, s[3]);
    t.set(row, 6, s[4]);
    ++row;
  }
  int isobars = 0;
  while (!book.sheet2.Empty(1, 12 * isobars + 11)) ++isobars;
  if (isobars < 26) return source + ": изобар меньше 26";
  const int step = (isobars - 1) / 25;
  // Saturation ascending in pressure: bubble column 1, dew column 2.
  for (int i = 0; i < 26; ++i) {
    const int col = 12 * (i * step) + 1;
    const double p = CellNumber(book.sheet2.Text(3, col + 1));
    std::vector<IsoPoint> pts;
    for (int r = 3; !book.sheet2.Empty(r, col); ++r)
      pts.push_back({CellNumber(book.sheet2.Text(r, col)), CellNumber(book.sheet2.Text(r, col + 3)),
                     CellNumber(book.sheet2.Text(r, col + 2))});
    const double tb = SatInterp(sat, 1, 0, p), td = SatInterp(sat, 2, 0, p);
    pts.push_back({tb, SatInterp(sat, 0, 3, tb), 0});
    pts.push_back({td, SatInterp(sat, 0, 4, td), SatInterp(sat, 0, 5, td)});
    std::sort(pts.begin(), pts.end(), [](const IsoPoint& a, const IsoPoint& b) { return a.h < b.h; });
    // The bubble point takes the density of its liquid neighbour.
    for (std::size_t k = 0; k < pts.size(); ++k)
      if (pts[k].rho == 0) pts[k].rho = k > 0 ? pts[k - 1].rho : pts[k + 1].rho;
    pts.erase(std::unique(pts.begin(), pts.end(), [](const IsoPoint& a, const IsoPoint& b) { return a.h == b.h; }),
              pts.end());
    t.set(41, 3 + 6 * i, p);
    for (std::size_t k = 0; k < pts.size() && k < 450; ++k) {
      t.set(40 + int(k), 63 + 6 * i + 1, pts[k].T);
      t.set(40 + int(k), 63 + 6 * i + 2, pts[k].h);
      t.set(40 + int(k), 63 + 6 * i + 3, pts[k].rho);
    }
  }
  fs::create_directories(fs::path(output).parent_path());
  if (!AtomicWriteFile(output, t.Image(), err)) return err;
  return {};
}

// --- the compressor model ---

struct Model {
  double vsw;        // swept volume, m3/h
  double clearance;  // relative clearance volume
  double etaIs;      // overall isentropic efficiency at the pressure ratio kEtaRatio
};

struct Rating {
  double Q, W, I, H, tdis;
};

// Re-expansion of the clearance gas.
constexpr double kPolytropic = 1.15;
// What the clearance leaves of the volumetric efficiency, less the suction valve's throttling and
// the heating of the suction gas in the cylinder.
constexpr double kSuctionLosses = 0.92;
// The overall efficiency at the pressure ratio kEtaRatio falls by kEtaSlope for each unit of
// pressure ratio more (valve and leakage losses grow with the lift).
constexpr double kEtaRatio = 4;
constexpr double kEtaSlope = 0.012;
// Bearing friction grows with the discharge pressure: kW per (m3/h of swept volume x kPa).
constexpr double kFriction = 1.2e-5;

// Isentropic work from (p1, h1) up to p2 on the table's isobars: dh = dp / rho along the
// isentrope, in even steps of ln p (midpoint rule). kPa / (kg/m3) = kJ/kg.
double IsentropicWork(const MachineRefTable& ref, double p1, double h1, double p2) {
  constexpr int kSteps = 24;
  const double r = std::pow(p2 / p1, 1.0 / kSteps);
  double p = p1, h = h1;
  for (int k = 0; k < kSteps; ++k) {
    const double dp = p * (r - 1);
    const double hm = h + 0.5 * dp / ref.IsobarProperty(2, 3, h, p);
    h += dp / ref.IsobarProperty(2, 3, hm, p + 0.5 * dp);
    p += dp;
  }
  return h - h1;
}

// Suction state from the saturation columns: h'' + cp x 10 K and an ideal-gas density with a
// fixed compressibility, which keep the ratings smooth across the whole envelope.
Rating RateModel(const Model& m, double molarMass, const MachineRefTable& ref, double to, double tc) {
  const double pe = ref.SatProperty(2, to), pc = ref.SatProperty(2, tc);
  const double hs = ref.SatProperty(6, to) + 0.85 * 10;
  const double rho = pe * molarMass / (0.92 * 8.314 * (to + 10 + 273.15));  // kPa g/mol / (J/(mol K) K) = kg/m3
  const double pr = pc / pe;
  const double etaVol =
      std::max(0.05, kSuctionLosses * (1 - m.clearance * (std::pow(pr, 1 / kPolytropic) - 1)));
  const double flow = m.vsw / 3600 * rho * etaVol;  // kg/s
  const double eta = m.etaIs - kEtaSlope * (pr - kEtaRatio);
  Rating r;
  r.Q = flow * (hs - ref.SatProperty(5, tc));
  // The overall efficiency holds the motor's losses; the friction is the compressor's own.
  r.W = flow * IsentropicWork(ref, pe, hs, pc) / eta + kFriction * m.vsw * pc;
  r.I = r.W * 1000 / (std::sqrt(3.0) * 400 * 0.82);
  r.H = r.Q + 0.95 * r.W;
  const double e = (kPolytropic - 1) / kPolytropic;
  r.tdis = (to + 10 + 273.15) * (1 + (std::pow(pr, e) - 1) / eta) - 273.15;
  return r;
}

// The envelope of a level: to from a to c; tc 20..55 at the warm end, up to 60 in the middle.
Envelope LevelEnvelope(double a, double c) {
  const double m = (a + c) / 2;
  return Envelope{{a, m, c, c, m, a}, {20, 20, 20, 55, 60, 45}};
}

// Ten points inside the envelope on four condensing lines (4, 3, 2 and 1 points), which a cubic
// in two variables passes through exactly one way.
void FitPoints(double a, double c, std::array<double, 10>& to, std::array<double, 10>& tc) {
  const double m = (a + c) / 2;
  const double pts[10][2] = {{a, 20}, {a + (c - a) / 3, 20}, {a + 2 * (c - a) / 3, 20}, {c, 20}, {a, 33}, {m, 33}, {c, 33}, {a, 45}, {c, 46}, {m, 58}};
  for (int k = 0; k < 10; ++k) {
    to[std::size_t(k)] = pts[k][0];
    tc[std::size_t(k)] = pts[k][1];
  }
}

struct Compressor {
  std::string name;
  int level;
  Model model;
};

struct Level {
  double a, c;
};

Level LevelRange(const json& j, int level, MachineRef ref) {
  const json& l = j["levels"][std::size_t(level - 1)];
  double a = l["to_min"].get<double>();
  if (ref == MachineRef::R134a && l.contains("to_min_r134a")) a = l["to_min_r134a"].get<double>();
  return {a, l["to_max"].get<double>()};
}

// A level is offered for a refrigerant when the window's level rule lets its envelope through.
bool LevelOffered(MachineRef ref, int level) {
  if (ref == MachineRef::R404A) return level != 3;
  if (ref == MachineRef::R407C) return level != 1;
  return true;
}

const MachineRef kBlockRefs[4] = {MachineRef::R404A, MachineRef::R22, MachineRef::R407C, MachineRef::R134a};
const MachineRef kAllRefs[5] = {MachineRef::R404A, MachineRef::R22, MachineRef::R407C, MachineRef::R134a,
                                MachineRef::R410A};

std::string Fmt(double v, int digits = 0) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", digits, v);
  return b;
}

// A list price in euro as the price lists write it: to the half euro, with a decimal comma.
std::string EuroText(double v) {
  std::string t = Fmt(std::round(v * 2) / 2, 2);
  t[t.find('.')] = ',';
  return t;
}

// A price list from the unit list it belongs to: record 0 the headings with the option names,
// then the units in the list's order with their prices and option prices.
PriceListFile PriceListOf(const UnitListFile& list) {
  PriceListFile p;
  PriceRecord head{"Название агрегата", "Цена(EUR)", {}};
  for (int o = 0; o < kPriceOptions; ++o) head.options[std::size_t(o)] = list.Cell(12 + o, 0);
  p.SetRecord(0, head);
  for (int r = 1; r < kPriceRecords && !list.Cell(0, r).empty(); ++r) {
    PriceRecord rec{list.Cell(0, r), list.Cell(10, r), {}};
    for (int o = 0; o < kPriceOptions; ++o) rec.options[std::size_t(o)] = list.Cell(12 + o, r);
    p.SetRecord(r, rec);
  }
  return p;
}

// "images/None.jpg", the picture of a unit without one: a plain light-grey frame, JPEG-coded by
// libjpeg.
std::string PlaceholderJpeg() {
  constexpr int w = 160, h = 120;
  jpeg_compress_struct c{};
  jpeg_error_mgr e{};
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) row[std::size_t(x)] = (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? 128 : 230;
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::string out(reinterpret_cast<const char*>(buf), size);
  jpeg_destroy_compress(&c);
  std::free(buf);
  return out;
}

std::string WriteMachinesFrom(const std::string& source, const std::string& output) {
  std::ifstream in(source);
  if (!in) return "не удается открыть " + source;
  json j;
  try {
    j = json::parse(in);
  } catch (const std::exception& e) {
    return source + ": " + e.what();
  }
  const fs::path dir = fs::path(output).parent_path();
  std::string err;
  auto folder = dir.string() + "/";
  std::map<MachineRef, MachineRefTable> tables;
  std::map<MachineRef, double> molar;
  for (auto& [name, mm] : j.at("molar_mass").items()) {
    MachineRef r;
    if (!ParseMachineRef(name, r)) return "неизвестный хладагент " + name;
    molar[r] = mm.get<double>();
  }
  for (MachineRef r : kAllRefs) {
    Table500 t;
    if (ReadTableFile(folder + RefTableFileName(r), t, err) != ReadStatus::Ok)
      return "нет таблицы хладагента " + RefTableFileName(r) + " " + err;
    tables.emplace(r, MachineRefTable(t));
  }

  // Condensers.
  Condenserprop cond;
  const json& cj = j["condensers"];
  cond.count = int(cj.size());
  for (std::size_t i = 0; i < cj.size() && i < 100; ++i) {
    cond.name[i] = cj[i]["name"].get<std::string>();
    cond.capacity[i] = cj[i]["capacity"].get<double>();
    cond.Numfuns[i] = cj[i]["fans"].get<int>();
    cond.FunsCurrent[i] = cj[i]["fan_current"].get<double>();
    cond.FunsCap[i] = cj[i]["fan_power"].get<double>();
    cond.pol[i] = cj[i]["designation"].get<std::string>();
  }
  if (!AtomicWriteFile(folder + "condensators.dat", EncodeCondensers(cond), err)) return err;

  // Compressors of each maker: polynomial files (makers 1, 3, 4) and scroll tables (maker 2).
  std::map<int, std::vector<Compressor>> byMaker;
  static const char* makerKeys[] = {"bock", "scroll", "bitzer", "stream"};
  for (int maker = 1; maker <= 4; ++maker)
    for (const json& c : j["compressors"][makerKeys[maker - 1]])
      byMaker[maker].push_back({c["name"].get<std::string>(), c["level"].get<int>(), {c["vsw"].get<double>(), c["clearance"].get<double>(), c["eta_is"].get<double>()}});

  for (int maker : {kBock, kBitzer, kStream}) {
    CompressorPolyFile file;
    for (int b = 0; b < 4; ++b) {
      const MachineRef ref = kBlockRefs[b];
      int k = 0;
      for (const Compressor& cp : byMaker[maker]) {
        if (!LevelOffered(ref, cp.level)) continue;
        const Level lv = LevelRange(j, cp.level, ref);
        std::array<double, 10> to{}, tc{}, q{}, w{}, i{}, mo{};
        FitPoints(lv.a, lv.c, to, tc);
        for (std::size_t p = 0; p < 10; ++p) {
          const Rating r = RateModel(cp.model, molar.at(ref), tables.at(ref), to[p], tc[p]);
          q[p] = r.Q;
          w[p] = r.W;
          i[p] = r.I;
          mo[p] = maker == kBock ? r.H : r.tdis;
        }
        CompressorPolyRecord rec;
        rec.name = cp.name;
        rec.c = FitPoly10(to, tc, q);
        rec.cw = FitPoly10(to, tc, w);
        rec.ci = FitPoly10(to, tc, i);
        if (maker != kStream) rec.mo = FitPoly10(to, tc, mo);  // Stream ratings carry no fourth set
        rec.env = LevelEnvelope(lv.a, lv.c);
        file.SetRecord(b, ++k, rec);
      }
    }
    if (!AtomicWriteFile(folder + PolyFileName(maker), file.Image(), err)) return err;
  }

  for (MachineRef ref : kAllRefs) {
    for (int level = 1; level <= 3; ++level) {
      auto pair = ScrollFiles(ref, level);
      if (!pair) continue;
      const Level lv = LevelRange(j, level, ref);
      std::vector<double> tos;
      for (double x = lv.a; x <= lv.c + 1e-9; x += 5) tos.push_back(x);
      if (std::fabs(tos.back()) < 1e-4) tos.pop_back();  // a last 0 would read as the end of the axis
      std::vector<double> tcs;
      for (double x = 20; x <= 60 + 1e-9; x += 5) tcs.push_back(x);
      Table500 t;
      Comprprop cat;
      int n = 0, pos = 1;
      for (const Compressor& cp : byMaker[kScroll]) {
        if (cp.level != level || n >= 100) continue;
        cat.name[std::size_t(n)] = cp.name;
        cat.position[std::size_t(n)] = pos;
        cat.env[std::size_t(n)] = LevelEnvelope(lv.a, lv.c);
        for (int b : {2, 17, 32, 47, 62}) {
          for (std::size_t i = 0; i < tos.size(); ++i) t.set(pos - 1, b + int(i), tos[i]);
          for (std::size_t r = 0; r < tcs.size(); ++r) {
            t.set(pos + int(r), b - 1, tcs[r]);
            for (std::size_t i = 0; i < tos.size(); ++i) {
              const Rating rt = RateModel(cp.model, molar.at(ref), tables.at(ref), tos[i], tcs[r]);
              const double v = b == 2 ? rt.Q : b == 17 ? rt.Q * 0.86
                                           : b == 32   ? rt.W
                                           : b == 47   ? rt.Q + rt.W
                                                       : rt.I;
              t.set(pos + int(r), b + int(i), v);
            }
          }
        }
        pos += int(tcs.size()) + 3;  // the rows, two terminating zero rows, the next axis row
        ++n;
      }
      cat.count = n;
      if (!AtomicWriteFile(folder + pair->mass, t.Image(), err)) return err;
      if (!AtomicWriteFile(folder + pair->catal, EncodeCatalogue(cat), err)) return err;
    }
  }

  // Unit lists: for every kind, maker, level and refrigerant with compressors.
  fs::create_directories(dir / "agrdata");
  // The technical data of every unit: one table per kind, the unit name in the second field.
  std::map<std::string, DbTable> tech;
  // Price lists by number: several unit lists share one (the refrigerants of a level, and for some
  // makers the medium and high levels); the first list of a number in this loop's order fills it,
  // and the lists of the other refrigerants carry the same units at the same prices.
  std::map<int, PriceListFile> priceLists;
  CompressorDataSet data;
  const json& options = j["options"];
  for (const json& kind : j["kinds"]) {
    UnitKind uk;
    if (!ParseUnitKind(kind["prefix"].get<std::string>(), uk)) return "неизвестный вид " + kind["prefix"].dump();
    DbTable& td = tech[KindTable(uk)];
    td.name = KindTable(uk);
    td.columns = {{"Код", DbType::Integer},
                  {"Название", DbType::Text},
                  {"Хладагент", DbType::Text},
                  {"Компрессоры", DbType::Text},
                  {"Конденсатор", DbType::Text},
                  {"Холодопроизводительность при t0 / tк 45 °C, кВт", DbType::Real},
                  {"Потребляемая мощность, кВт", DbType::Real},
                  {"Масса, кг", DbType::Integer}};
    for (MachineRef ref : kAllRefs) {
      if (!LoadAllCompressorData(folder, ref, data, err)) return err;
      for (int maker = 1; maker <= 4; ++maker) {
        for (int level = 1; level <= 3; ++level) {
          if (kind.contains("levels") &&
              std::find(kind["levels"].begin(), kind["levels"].end(), level) == kind["levels"].end())
            continue;
          const bool tab = maker == kScroll;
          if (tab ? !ScrollFiles(ref, level) : (PolyBlock(ref) < 0 || !LevelOffered(ref, level))) continue;
          UnitListFile list;
          list.SetCell(0, 0, "Название агрегата");
          for (std::size_t o = 0; o < options.size() && o < 11; ++o)
            list.SetCell(12 + int(o), 0, options[o]["name"].get<std::string>());
          const CompressorLinks& links = data.at(maker, level);
          int row = 0, rank = 0;
          for (const Compressor& cp : byMaker[maker]) {
            if (cp.level != level) continue;
            ++rank;
            const int index = tab ? links.catal->Find(cp.name) + 1 : links.poly->Find(PolyBlock(ref), cp.name);
            if (index <= 0) continue;
            const Level lv = LevelRange(j, level, ref);
            for (const json& variant : kind["variants"]) {
              const int n = variant["count"].get<int>();
              const int n2 = variant.value("count2", 0);
              const CompressorPoint pt = RateCompressor(links, tab, PolyBlock(ref), index, 45, (lv.a + lv.c) / 2);
              const double heat = (pt.Q + pt.P) * (n + n2);
              std::string name = kind["name"].get<std::string>() + "-" + cp.name + "-" + std::to_string(n + n2) +
                                 variant.value("suffix", std::string());
              list.SetCell(0, ++row, name);
              list.SetCell(1, row, cp.name);
              list.SetCell(3, row, n2 ? std::to_string(index) + "+" + std::to_string(index) : std::to_string(index));
              list.SetCell(5, row, n2 ? std::to_string(n) + "+" + std::to_string(n2) : std::to_string(n));
              if (kind.value("condenser", true)) {
                // The smallest condenser that takes the heat at about 12 K, else the largest, twice.
                int ci = cond.count - 1, nc = 2;
                for (int c = 0; c < cond.count; ++c)
                  if (cond.capacity[std::size_t(c)] >= heat * 15 / 12) {
                    ci = c;
                    nc = 1;
                    break;
                  }
                list.SetCell(2, row, cond.name[std::size_t(ci)]);
                list.SetCell(4, row, std::to_string(ci + 1));
                if (nc > 1) list.SetCell(6, row, std::to_string(nc));
              }
              list.SetCell(7, row, "images/None.jpg");
              list.SetCell(8, row, "Complect/Нет.txt");
              list.SetCell(9, row, name);
              // Priced by size, not by rating, so a unit costs the same for every refrigerant.
              const json& price = kind["price"];
              list.SetCell(10, row, EuroText(price["base"].get<double>() + price["per_m3h"].get<double>() * cp.model.vsw * (n + n2) + 150 * rank));
              list.SetCell(11, row, "images/None.jpg");
              for (std::size_t o = 0; o < options.size() && o < 11; ++o)
                list.SetCell(12 + int(o), row, options[o]["price"].get<std::string>());
              list.SetCell(23, row, "Textfiles/Нет.txt");
              static const char* refNames[] = {"R404A/R507", "R507", "R22", "R407C", "R134a", "R410A"};
              td.rows.push_back({std::int64_t(td.rows.size() + 1), name, std::string(refNames[int(ref)]),
                                 std::to_string(n + n2) + " x " + cp.name, list.Cell(2, row),
                                 std::round(pt.Q * (n + n2) * 100) / 100, std::round(pt.P * (n + n2) * 100) / 100,
                                 std::int64_t(60 + 25 * (n + n2) * rank)});
            }
          }
          if (row == 0) continue;
          if (!AtomicWriteFile(folder + UnitListName(uk, maker, level, ref), list.Image(), err)) return err;
          if (auto number = PriceListNumber(uk, level, maker, ref); number && !priceLists.count(*number))
            priceLists.emplace(*number, PriceListOf(list));
        }
      }
    }
  }

  fs::create_directories(dir / "Pricedata");
  for (const auto& [number, prices] : priceLists)
    if (!WritePriceListFile(folder + PriceListName(number), prices, err)) return err;

  try {
    const std::string path = (dir.parent_path() / "TD.sqlite").string();
    fs::remove(path);
    std::vector<DbTable> tables;
    for (auto& [name, t] : tech) tables.push_back(std::move(t));
    OpenDatabase(path, true)->WriteTables(tables);
  } catch (const DbError& e) {
    return e.what();
  }

  // Placeholders the unit lists point to.
  fs::create_directories(dir / "images");
  if (!AtomicWriteFile((dir / "images/None.jpg").string(), PlaceholderJpeg(), err)) return err;
  for (const char* p : {"Complect/Нет.txt", "Textfiles/Нет.txt"}) {
    fs::create_directories((dir / p).parent_path());
    if (!AtomicWriteFile((dir / p).string(), Utf8ToCp1251("Нет данных\r\n"), err)) return err;
  }
  return {};
}

// A key missing from the source or of the wrong type ends the run with its message.
std::string WriteMachines(const std::string& source, const std::string& output) {
  try {
    return WriteMachinesFrom(source, output);
  } catch (const json::exception& e) {
    return source + ": " + e.what();
  }
}

const bool reg1 = RegisterKind("machinetable", &WriteMachineTable);
const bool reg2 = RegisterKind("machines", &WriteMachines);

}  // namespace
}  // namespace coolsel::datagen
