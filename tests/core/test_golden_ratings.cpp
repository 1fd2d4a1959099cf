// Every design of every demo list of the four physical families (dry cooler, liquid cooler,
// condenser, shell-and-tube evaporator) rated at several conditions, each result compared bit for
// bit with the family's file in tests/data/golden: the capacities, flows, pressure drops, outlet
// temperatures and status of each design, and the selection's rows, grid and proposed row over
// each demo list. The files were written from the code before any work on the speed of the
// ratings; a change that moves a single bit of a single result shows here.
//
// To write the files anew (only for a change meant to change numbers):
//   COOLSEL_GOLDEN_WRITE=1 ./core_tests --gtest_filter='GoldenRatings.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "DemoLiquids.h"
#include "DemoRefrigerants.h"
#include "modules/CondenserSelection.h"
#include "modules/DrycoolerSelection.h"
#include "modules/LiqcoolerSelection.h"
#include "modules/STEvSelection.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

// The 64-bit pattern of a double, then the value for a reader.
std::string Hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%016llx(%.9g)",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)), v);
  return buf;
}

// One line per result: a key, then name=value pairs.
class Lines {
 public:
  explicit Lines(std::string key) : line_(std::move(key)) {}
  Lines& d(const char* name, double v) {
    line_ += ' ';
    line_ += name;
    line_ += '=';
    line_ += Hex(v);
    return *this;
  }
  Lines& i(const char* name, long long v) {
    line_ += ' ';
    line_ += name;
    line_ += '=';
    line_ += std::to_string(v);
    return *this;
  }
  Lines& s(const char* name, const std::string& v) {
    line_ += ' ';
    line_ += name;
    line_ += "=\"";
    line_ += v;
    line_ += '"';
    return *this;
  }
  const std::string& str() const { return line_; }

 private:
  std::string line_;
};

template <class Run, class Rows>
void PutRun(std::vector<std::string>& out, const std::string& key, const Run& run, const Rows& rows) {
  Lines head(key + " run");
  head.i("rows", run.Rows()).i("default", run.DefaultRow).i("messages", long(run.Messages.size()));
  std::string order;
  for (int r = 0; r < run.Rows(); ++r) order += std::to_string(run.Position(r)) + ",";
  head.s("order", order);
  std::string dropped;
  for (const auto& s : run.Dropped) dropped += std::to_string(int(s)) + ",";
  head.s("dropped", dropped);
  out.push_back(head.str());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string cells;
    for (const std::string& c : rows[r]) cells += c + "|";
    out.push_back(key + " grid " + std::to_string(r) + " " + cells);
  }
  for (const std::string& m : run.Messages) out.push_back(key + " message " + m);
}

TLiquid LiquidNamed(const std::string& nameEng) {
  for (const liq& x : testdata::Liquids())
    if (x.NameEng == nameEng) return TLiquid(x);
  ADD_FAILURE() << "no " << nameEng << " in the catalogue";
  return TLiquid();
}

// --- Dry coolers ---

struct DCCase {
  const char* key;
  const char* liquid;
  double conc, tair, rh, alt, tin, flow_m3h, dutykW;
};

void DryCoolers(std::vector<std::string>& out) {
  DCListArray demo;
  std::string error;
  ASSERT_EQ(ReadDCListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kDCListMain, demo, error), ReadStatus::Ok) << error;
  const DCCase cases[] = {
      {"dc-water", "Water", 0, 30, 0, 0, 45, 20, 100},
      {"dc-eg30", "Ethylene glycol", 30, 25, 0.5, 0.5, 38, 15, 60},
      {"dc-pg40", "Propylene glycol", 40, -10, 0.8, 1.2, 12, 8, 40},
  };
  for (const DCCase& c : cases) {
    DCInputs in;
    in.Liquid = LiquidNamed(c.liquid);
    in.Concentration = c.conc;
    in.TAir = c.tair;
    in.Humidity = c.rh;
    in.Height = c.alt;
    in.TLiqIn = c.tin;
    in.VolFlow = c.flow_m3h / 3600;
    in.Duty = c.dutykW * 1000;
    in.DutykW = c.dutykW;
    DeriveAsShown(in, DCDerived::TLiqOut, in.Liquid);
    out.push_back(Lines(std::string(c.key) + " conditions").d("TLiqOut", in.TLiqOut).str());

    // The selection over the whole list, every filter open, then the window's filters.
    DCFilters open;
    open.ShortDelivery = false;
    open.DP = 100000;
    open.NoiseMax = 1000;
    DCListArray list = demo;
    const DCSelectionRun run = RunSelection(list, in, in.Liquid, open, ',', {}, 1);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const DrycoolerProperty& d = list[k];
      out.push_back(Lines(std::string(c.key) + " select " + std::to_string(k))
                        .s("name", d.Name)
                        .d("Capacity", d.Capacity)
                        .d("SecRes", d.SecRes)
                        .d("tairoutlet", d.tairoutlet)
                        .d("AirFlowx", d.AirFlowx)
                        .d("MassAirflow", d.MassAirflow)
                        .d("APD", d.APD)
                        .d("LPD", d.LPD)
                        .d("HPD", d.HPD)
                        .d("CoilPower", d.CoilPower)
                        .i("code", d.codemistake)
                        .s("mess", d.messmistake)
                        .str());
    }
    PutRun(out, std::string(c.key) + " open", run, DCGridRows(list, run, open, ','));
    DCFilters window;
    window.DutykW = c.dutykW;
    DCListArray again = demo;
    const DCSelectionRun w = RunSelection(again, in, in.Liquid, window, ',', {}, 1);
    PutRun(out, std::string(c.key) + " window", w, DCGridRows(again, w, window, ','));

    // The three capacity routines of the model on every design.
    for (std::size_t k = 0; k < demo.size(); ++k) {
      for (int routine = 0; routine < 3; ++routine) {
        DrycoolerProperty d = demo[k];
        TLiquid liquid = in.Liquid;
        d.Bind(in, liquid);
        d.AirFlow(in.TAir, in.Humidity);
        double t = 0, taout = 0, V = in.VolFlow;
        int code = 0;
        std::string mess;
        double q = 0;
        if (routine == 0)
          q = d.CapCoilTinVFM(kDCElements, in.TLiqIn, in.TAir, in.VolFlow, t, taout, code, mess);
        else if (routine == 1)
          q = d.CapCoilTinTout(kDCElements, in.TLiqIn, in.TLiqOut, in.TAir, V, taout, code, mess);
        else
          q = d.CapCoilToutVF(kDCElements, in.TLiqOut, in.VolFlow, in.TAir, t, taout, code, mess);
        out.push_back(Lines(std::string(c.key) + " routine" + std::to_string(routine) + " " + std::to_string(k))
                          .d("Q", q)
                          .d("t", t)
                          .d("taout", taout)
                          .d("V", V)
                          .d("AirFlowx", d.AirFlowx)
                          .i("code", code)
                          .s("mess", mess)
                          .str());
      }
    }
  }
}

// --- Liquid coolers ---

struct LCCase {
  const char* key;
  const char* liquid;
  double conc, tair, rh, alt, tin, flow_m3h, dutykW, dfrost;
};

void LiquidCoolers(std::vector<std::string>& out) {
  LiqCoolerList demo;
  std::string error;
  ASSERT_EQ(ReadLCListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kLCListMain, demo, error), ReadStatus::Ok) << error;
  const LCCase cases[] = {
      {"lc-water", "Water", 0, 20, 0.1, 0, 7, 5, 25, 0},
      {"lc-wet", "Water", 0, 27, 0.6, 0.3, 5, 6, 30, 0},
      {"lc-pg40", "Propylene glycol", 40, 2, 0.85, 0, -8, 5, 15, 0.0005},
  };
  for (const LCCase& c : cases) {
    LCInputs in;
    in.Liquid = LiquidNamed(c.liquid);
    in.Concentration = c.conc;
    in.TAir = c.tair;
    in.Humidity = c.rh;
    in.Height = c.alt;
    in.TLiqIn = c.tin;
    in.LiqVolFlow = c.flow_m3h / 3600;
    in.Duty = c.dutykW * 1000;
    in.DutykW = c.dutykW;
    in.Dfrost = c.dfrost;
    LCDeriveAsShown(in, LCDerived::TLiqOut, in.Liquid);
    out.push_back(Lines(std::string(c.key) + " conditions").d("TLiqOut", in.TLiqOut).str());

    LCFilters open;
    open.Delivery = LCDelivery::Old;
    open.DP = 100000;
    open.NoiseMax = 1000;
    open.MinStep = 0;
    open.MaxStep = 100;
    LiqCoolerList list = demo;
    const LCSelectionRun run = LCRunSelection(list, in, in.Liquid, open, ',', {}, 1);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const LiqcoolerProperty& d = list[k];
      out.push_back(Lines(std::string(c.key) + " select " + std::to_string(k))
                        .s("name", d.Name)
                        .d("Capacity", d.Capacity)
                        .d("CapacitySensible", d.CapacitySensible)
                        .d("Humidityoutlet", d.Humidityoutlet)
                        .d("lostwater", d.lostwatermassCoil)
                        .d("SecRes", d.SecRes)
                        .d("tairoutlet", d.tairoutlet)
                        .d("AirFlowx", d.AirFlowx)
                        .d("MassAirflow", d.MassAirflow)
                        .d("APD", d.APD)
                        .d("LPD", d.LPD)
                        .d("HPD", d.HPD)
                        .i("code", d.codemistake)
                        .s("mess", d.messmistake)
                        .str());
    }
    PutRun(out, std::string(c.key) + " open", run, LCGridRows(list, run, open, ','));
    LCFilters window;
    window.DutykW = c.dutykW;
    LiqCoolerList again = demo;
    const LCSelectionRun w = LCRunSelection(again, in, in.Liquid, window, ',', {}, 1);
    PutRun(out, std::string(c.key) + " window", w, LCGridRows(again, w, window, ','));

    // The dry-air routines of the model on every design.
    for (std::size_t k = 0; k < demo.size(); ++k) {
      for (int routine = 0; routine < 3; ++routine) {
        LiqcoolerProperty d = demo[k];
        TLiquid liquid = in.Liquid;
        d.Bind(in, liquid);
        d.AirFlow(in.TAir, in.Humidity);
        double t = 0, taout = 0, V = in.LiqVolFlow;
        int code = 0;
        std::string mess;
        double q = 0;
        if (routine == 0)
          q = d.CapCoilTinVF(kLCElements, in.TLiqIn, in.TAir, in.LiqVolFlow, t, taout, code, mess);
        else if (routine == 1)
          q = d.CapCoilTinTout(kLCElements, in.TLiqIn, in.TLiqOut, in.TAir, V, taout, code, mess);
        else
          q = d.CapCoilToutVF(kLCElements, in.TLiqOut, in.LiqVolFlow, in.TAir, t, taout, code, mess);
        out.push_back(Lines(std::string(c.key) + " routine" + std::to_string(routine) + " " + std::to_string(k))
                          .d("Q", q)
                          .d("t", t)
                          .d("taout", taout)
                          .d("V", V)
                          .d("AirFlowx", d.AirFlowx)
                          .i("code", code)
                          .s("mess", mess)
                          .str());
      }
    }
  }
}

// --- Condensers ---

struct CNCase {
  const char* key;
  const char* ref;
  double tair, rh, alt, tvap, tcond, tsc, dutykW;
};

void Condensers(std::vector<std::string>& out) {
  CondenserList demo;
  std::string error;
  ASSERT_EQ(ReadCNListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kCNListMain, demo, error), ReadStatus::Ok) << error;
  const CNCase cases[] = {
      {"cn-r404a", "R404A", 30, 0, 0, 80, 45, 1, 100},
      {"cn-r134a", "R134a", 35, 0.4, 0.5, 70, 50, 3, 60},
      {"cn-r410a", "R410A", 20, 0.7, 0, 75, 38, 2, 150},
  };
  for (const CNCase& c : cases) {
    const TRef& ref = testdata::Refrigerant(c.ref);
    CNInputs in;
    in.tAirIn = c.tair;
    in.humidity = c.rh;
    in.height = c.alt;
    in.tVapIn = c.tvap;
    in.tCondDew = c.tcond;
    in.tSC = c.tsc;
    in.duty = c.dutykW * 1000;
    in.DutykW = c.dutykW;
    CNDeriveAsShown(in, CNDerived::MassFlow, ref);
    out.push_back(Lines(std::string(c.key) + " conditions").d("massFlow", in.massFlow).str());

    CNFilters open;
    open.ShortDelivery = false;
    open.DP = 100000;
    open.NoiseMax = 1000;
    CondenserList list = demo;
    const CNSelectionRun run = CNRunSelection(list, in, ref, open, {}, 1);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const CondProperty& d = list[k];
      out.push_back(Lines(std::string(c.key) + " select " + std::to_string(k))
                        .s("name", d.Name)
                        .d("Capacity", d.Capacity)
                        .d("massflow", d.massflow)
                        .d("TRefOut", d.TRefOut)
                        .d("TAirOut", d.TAirOut)
                        .d("AirFlowx", d.AirFlowx)
                        .d("MassAirflow", d.MassAirflow)
                        .d("APD", d.APD)
                        .d("LPD", d.LPD)
                        .d("IPD", d.IPD)
                        .d("OPD", d.OPD)
                        .d("AreaSh", d.AreaSh)
                        .d("AreaCond", d.AreaCond)
                        .d("AreaSC", d.AreaSC)
                        .i("passes", d.Passes)
                        .i("code", d.codemistake)
                        .s("mess", d.messmistake)
                        .str());
    }
    PutRun(out, std::string(c.key) + " open", run, CNGridRows(list, run, open, ','));
    CNFilters window;
    window.DutykW = c.dutykW;
    CondenserList again = demo;
    const CNSelectionRun w = CNRunSelection(again, in, ref, window, {}, 1);
    PutRun(out, std::string(c.key) + " window", w, CNGridRows(again, w, window, ','));
  }
}

// --- Shell-and-tube evaporators ---

struct STEvCase {
  const char* key;
  const char* ref;
  const char* liquid;
  double conc, tevap, tcond, tsh, tin, tout, dutykW;
};

void Evaporators(std::vector<std::string>& out) {
  STEvList demo;
  std::string error;
  ASSERT_EQ(ReadSTEvListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kSTEvListMain, demo, error), ReadStatus::Ok)
      << error;
  const STEvCase cases[] = {
      {"stev-r134a", "R134a", "Water", 0, 2, 45, 5, 12, 7, 300},
      {"stev-r407c", "R407C", "Water", 0, 0, 40, 4, 10, 5, 600},
      {"stev-r410a-eg", "R410A", "Ethylene glycol", 30, -10, 45, 5, 0, -5, 150},
  };
  for (const STEvCase& c : cases) {
    const TRef& ref = testdata::Refrigerant(c.ref);
    TLiquid liquid = LiquidNamed(c.liquid);
    STEvInputs in;
    in.Percentage = c.conc;
    in.TEvapDew = c.tevap;
    in.tCond = c.tcond;
    in.tsh = c.tsh;
    in.tLiqIn = c.tin;
    in.tLiqOut = c.tout;
    in.Duty = c.dutykW * 1000;
    STEvDeriveAsShown(in, STEvDerived::Flow, liquid);
    STEvSetMassFlow(in, ref);
    out.push_back(Lines(std::string(c.key) + " conditions").d("VolFlowLiqIn", in.VolFlowLiqIn).d("MassFlow", in.MassFlow).str());

    STEvFilters open;
    open.LiqDP = 100000;
    open.RefDP = 100000;
    open.OnlyActual = false;
    STEvModels list = STEvModelsOf(demo);
    const STEvSelectionRun run = STEvRunSelection(list, ref, in, liquid, open, {}, 1);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const STEvProperty& d = list[k];
      out.push_back(Lines(std::string(c.key) + " select " + std::to_string(k))
                        .s("name", d.Main.Name)
                        .d("Capacity", d.Capacity)
                        .d("Margin", d.Margin)
                        .d("MassflowRef", d.MassflowRef)
                        .d("MassflowLiq", d.MassflowLiq)
                        .d("RefPD", d.RefPD)
                        .d("HPD", d.HPD)
                        .d("LPD", d.LPD)
                        .d("AlfaR", d.AlfaR)
                        .d("AlfaL", d.AlfaL)
                        .d("SecRes", d.SecRes)
                        .d("tStart", d.tStart)
                        .i("code", d.codemistake)
                        .s("mess", d.messmistake)
                        .str());
    }
    PutRun(out, std::string(c.key) + " open", run, STEvGridRows(list, run, ','));
    STEvFilters window;
    STEvModels again = STEvModelsOf(demo);
    const STEvSelectionRun w = STEvRunSelection(again, ref, in, liquid, window, {}, 1);
    PutRun(out, std::string(c.key) + " window", w, STEvGridRows(again, w, ','));

    // Both ratings of the model on every design.
    for (std::size_t k = 0; k < demo.size(); ++k) {
      for (int method = 0; method < 2; ++method) {
        STEvProperty e(demo[k], ref, liquid, in);
        if (method == 0)
          e.MainSolve();
        else
          e.MSolve();
        out.push_back(Lines(std::string(c.key) + (method == 0 ? " zone " : " element ") + std::to_string(k))
                          .d("Capacity", e.Capacity)
                          .d("Margin", e.Margin)
                          .d("MassflowRef", e.MassflowRef)
                          .d("RefPD", e.RefPD)
                          .d("LPD", e.LPD)
                          .d("AlfaR", e.AlfaR)
                          .d("AlfaL", e.AlfaL)
                          .d("SecRes", e.SecRes)
                          .i("iterations", e.NumIteration)
                          .i("code", e.codemistake)
                          .s("mess", e.messmistake)
                          .str());
      }
    }
  }
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream f(path, std::ios::binary);
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  return lines;
}

// Writes the family's file when asked to, else compares the lines with it.
void Check(const std::string& family, const std::vector<std::string>& lines) {
  const std::string path = std::string(COOLSEL_TEST_DATA) + "/golden/" + family + ".txt";
  if (const char* w = std::getenv("COOLSEL_GOLDEN_WRITE"); w && *w) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) f << l << '\n';
    ASSERT_TRUE(f.good()) << path;
    GTEST_SKIP() << "written " << path;
  }
  const std::vector<std::string> expected = ReadLines(path);
  ASSERT_FALSE(expected.empty()) << "no " << path;
  EXPECT_EQ(lines.size(), expected.size());
  int shown = 0;
  for (std::size_t k = 0; k < std::min(lines.size(), expected.size()) && shown < 20; ++k)
    if (lines[k] != expected[k]) {
      ++shown;
      ADD_FAILURE() << "line " << k + 1 << " of " << path << "\n  expected: " << expected[k]
                    << "\n  got:      " << lines[k];
    }
}

}  // namespace

TEST(GoldenRatings, DryCoolers) {
  std::vector<std::string> lines;
  DryCoolers(lines);
  Check("drycoolers", lines);
}

TEST(GoldenRatings, LiquidCoolers) {
  std::vector<std::string> lines;
  LiquidCoolers(lines);
  Check("liqcoolers", lines);
}

TEST(GoldenRatings, Condensers) {
  std::vector<std::string> lines;
  Condensers(lines);
  Check("condensers", lines);
}

TEST(GoldenRatings, Evaporators) {
  std::vector<std::string> lines;
  Evaporators(lines);
  Check("evaporators", lines);
}
