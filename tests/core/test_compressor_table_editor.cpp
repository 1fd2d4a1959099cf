// The compressor table editor on polynomial maker files in a scratch folder: the exact fit and
// the full precision of what is stored, "Внести" (same name / first free), freeing by name,
// the byte-exact write and the conversion of an old file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "machines/Agregat.h"
#include "machines/CompressorTableEditor.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path root;
  Scratch() {
    root = fs::temp_directory_path() /
           ("coolsel-ptab-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "KelvoraSelect");
  }
  ~Scratch() { fs::remove_all(root); }
  std::string Root() const { return root.string(); }
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

CompressorPolyRecord Rec(const std::string& name, double base) {
  CompressorPolyRecord r;
  r.name = name;
  for (int j = 0; j < 10; ++j) {
    r.c[std::size_t(j)] = base + j;
    r.cw[std::size_t(j)] = base + 10 + j;
    r.ci[std::size_t(j)] = base + 20 + j;
    r.mo[std::size_t(j)] = base + 30 + j;
  }
  r.env = {{-40, -15, 10, 10, -15, -40}, {20, 20, 20, 50, 60, 45}};
  return r;
}

// A capacity-like polynomial whose higher terms are far below 0.001, so that coefficients rounded
// for display would not reproduce it.
const PolySet kTrue = {41.3, 1.42, -0.377, 0.0185, -0.0061, 0.00042, 0.000113, -0.0000371, 0.0000219, -0.0000043};

// Ten points on which a cubic in (to, tc) is determined: to = -30 + 10i, tc = 30 + 10j, i + j <= 3.
PolyFitPoints PointsOf(const PolySet& q, const PolySet& w, const PolySet& ia, const PolySet& mo) {
  PolyFitPoints p;
  std::size_t k = 0;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; i + j <= 3; ++j, ++k) {
      p.t0[k] = -30 + 10 * i;
      p.tc[k] = 30 + 10 * j;
      p.Q0[k] = Poly10(q, p.t0[k], p.tc[k]);
      p.W[k] = Poly10(w, p.t0[k], p.tc[k]);
      p.I[k] = Poly10(ia, p.t0[k], p.tc[k]);
      p.Qmo[k] = Poly10(mo, p.t0[k], p.tc[k]);
    }
  return p;
}

PolySet Scaled(const PolySet& s, double f) {
  PolySet r = s;
  for (double& v : r) v *= f;
  return r;
}

}  // namespace

TEST(CompressorTableEditor, FitReproducesItsPointsAndIsStoredAtFullPrecision) {
  Scratch dir;
  CompressorTableEditor ed(dir.Root());
  ed.SelectBlock(1);
  const PolySet w = Scaled(kTrue, 0.3), ia = Scaled(kTrue, 0.7), mo = Scaled(kTrue, 1.9);
  const PolyFitPoints p = PointsOf(kTrue, w, ia, mo);
  ed.Fit(p, false);
  for (std::size_t k = 0; k < 10; ++k) {
    const PolyValues v = ed.Evaluate(p.t0[k], p.tc[k]);
    EXPECT_NEAR(v.Q, p.Q0[k], 1e-9) << k;
    EXPECT_NEAR(v.W, p.W[k], 1e-9) << k;
    EXPECT_NEAR(v.Ia, p.I[k], 1e-9) << k;
    EXPECT_NEAR(v.mo, p.Qmo[k], 1e-9) << k;
  }
  for (std::size_t j = 0; j < 10; ++j) EXPECT_NEAR(ed.Sets().c[j], kTrue[j], 1e-9 * std::abs(kTrue[j]) + 1e-12) << j;

  // What "Внести" stores is the solved set itself, not its display rounding.
  const int k = ed.Enter("ZX-7", {});
  ASSERT_EQ(k, 1);
  const CompressorPolyRecord r = ed.File().Record(1, k);
  EXPECT_EQ(r.c, ed.Sets().c);
  EXPECT_EQ(r.mo, ed.Sets().mo);
  EXPECT_NE(r.c[9], 0.0);

  // "Только последний столбец": the shown record keeps three sets, only "mo" is solved.
  CompressorTableEditor only(dir.Root());
  only.SelectBlock(1);
  only.Fit(p, false);
  only.Enter("Q", {});
  only.ShowRecord(only.File().Find(1, "Q"));
  only.Fit(PointsOf(kTrue, w, ia, Scaled(kTrue, -2)), true);
  EXPECT_EQ(only.Sets().c, only.File().Record(1, 1).c);
  EXPECT_NEAR(only.Evaluate(-10, 45).mo, -2 * Poly10(kTrue, -10, 45), 1e-9);
}

TEST(CompressorTableEditor, EnterOverwritesTheSameNameElseTakesTheFirstFreeRecord) {
  Scratch dir;
  CompressorPolyFile f;
  f.SetRecord(0, 1, Rec("A", 1));
  f.SetRecord(0, 3, Rec("B", 2));
  f.SetRecord(1, 2, Rec("B", 3));  // another block: never touched
  WriteBytes(dir.root / "KelvoraSelect" / "bitzer.dat", f.Image());

  CompressorTableEditor ed(dir.Root());
  ed.SelectMaker(kBitzer);
  ed.SelectBlock(0);
  std::string error;
  ASSERT_TRUE(ed.Open(error)) << error;
  using P = CompressorTableEditor::ListedPair;
  EXPECT_EQ(ed.Listed(), (std::vector<P>{{"A", "R404a/507"}, {"B", "R404a/507"}}));

  std::string longName;  // 60 letters, stored as the first 50
  for (int i = 0; i < 60; ++i) longName += "Ж";
  struct Case {
    std::string name;
    int record;
  } cases[] = {{"B", 3}, {"C", 2}, {"D", 4}, {"C", 2}, {longName, 5}, {longName.substr(0, 2 * 50), 5}, {"", 0}};
  for (const Case& c : cases) {
    ed.ShowRecord(1);
    EXPECT_EQ(ed.Enter(c.name, {}), c.record) << c.name;
  }
  EXPECT_EQ(ed.File().Record(0, 5).name, longName.substr(0, 2 * 50));  // two bytes a letter in UTF-8
  EXPECT_EQ(ed.File().Record(0, 3).c, Rec("A", 1).c);                  // B overwritten with A's sets
  EXPECT_EQ(ed.File().Record(1, 2).c, Rec("B", 3).c);
  EXPECT_EQ(ed.Listed().size(), 5u);  // A, B, C, D and the long name, each once

  // No refrigerant chosen: nothing is listed or stored.
  CompressorTableEditor none(dir.Root());
  none.SelectMaker(kBitzer);
  ASSERT_TRUE(none.Open(error));
  EXPECT_TRUE(none.Names().empty());
  EXPECT_EQ(none.Enter("E", {}), 0);

  // A full block takes nothing; a maker file that is not there keeps the image.
  CompressorTableEditor full(dir.Root());
  full.SelectBlock(2);
  for (int k = 1; k <= kPolyRecords; ++k) ASSERT_EQ(full.Enter("N" + std::to_string(k), {}), k);
  EXPECT_EQ(full.Enter("one more", {}), 0);
  ASSERT_TRUE(full.Open(error));  // no bock.dat here
  EXPECT_EQ(full.Names().size(), std::size_t(kPolyRecords));
}

TEST(CompressorTableEditor, DeleteFreesEveryRecordOfThatNameAndNothingElse) {
  Scratch dir;
  CompressorPolyFile f;
  f.SetRecord(3, 1, Rec("X", 1));
  f.SetRecord(3, 2, Rec("Y", 2));
  f.SetRecord(3, 4, Rec("X", 3));
  f.SetRecord(0, 1, Rec("X", 4));
  WriteBytes(dir.root / "KelvoraSelect" / "bock.dat", f.Image());
  CompressorTableEditor ed(dir.Root());
  ed.SelectBlock(3);
  std::string error;
  ASSERT_TRUE(ed.Open(error));
  EXPECT_EQ(ed.DeleteNamed("X"), 2);
  EXPECT_EQ(ed.DeleteNamed("nobody"), 0);

  // Only the two length bytes changed; the freed slot is the first one "Внести" takes.
  std::string expected = f.Image();
  const std::size_t block3 = 3 * std::size_t(kPolyRecords) * kPolyRecordSize;
  expected[block3] = expected[block3 + 3 * kPolyRecordSize] = '\0';
  EXPECT_TRUE(ed.File().Image() == expected);
  EXPECT_EQ(ed.Listed(), (std::vector<CompressorTableEditor::ListedPair>{{"Y", "R134a"}}));
  EXPECT_EQ(ed.Enter("Z", {}), 1);
}

TEST(CompressorTableEditor, WriteIsByteExactAndReadsBack) {
  Scratch dir;
  const fs::path demo = fs::path(COOLSEL_DATA_ROOT) / "KelvoraSelect" / "dwmcopeland.dat";
  const std::string original = ReadBytes(demo);
  ASSERT_EQ(original.size(), kPolyFileSize);
  const fs::path file = dir.root / "KelvoraSelect" / "dwmcopeland.dat";
  WriteBytes(file, original);

  CompressorTableEditor ed(dir.Root());
  ed.SelectMaker(kStream);
  ed.SelectBlock(0);
  std::string error;
  ASSERT_TRUE(ed.Open(error)) << error;
  ASSERT_FALSE(ed.Names().empty());
  ASSERT_TRUE(ed.Write(error)) << error;
  EXPECT_TRUE(ReadBytes(file) == original);

  ed.Fit(PointsOf(kTrue, kTrue, kTrue, kTrue), false);
  const Envelope env{{-35, -10, 12, 12, -10, -35}, {25, 25, 30, 55, 62, 50}};
  const int k = ed.Enter("Новый 1", env);
  ASSERT_GT(k, 0);
  ASSERT_TRUE(ed.Write(error)) << error;
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

  CompressorTableEditor again(dir.Root());
  again.SelectMaker(kStream);
  again.SelectBlock(0);
  ASSERT_TRUE(again.Open(error)) << error;
  EXPECT_TRUE(again.File().Image() == ed.File().Image());
  const CompressorPolyRecord r = again.ShowRecord(k);
  EXPECT_EQ(r.name, "Новый 1");
  EXPECT_EQ(r.c, ed.Sets().c);
  EXPECT_EQ(r.env.y, env.y);

  // A damaged file is refused with its name and leaves the image.
  WriteBytes(file, original.substr(0, 1000));
  EXPECT_FALSE(again.Open(error));
  EXPECT_NE(error.find("dwmcopeland.dat"), std::string::npos) << error;
  EXPECT_TRUE(again.File().Image() == ed.File().Image());
}

TEST(CompressorTableEditor, ConversionZeroesTheFourthSetOnly) {
  Scratch dir;
  CompressorPolyFile old;
  for (int b = 0; b < kPolyBlocks; ++b) {
    old.SetRecord(b, 1, Rec("P" + std::to_string(b), b));
    old.SetRecord(b, 100, Rec("Last", 5));
    old.SetRecord(b, 101, Rec("Beyond", 6));  // the older files held 100 records a block
  }
  WriteBytes(dir.root / "bitzer.dat", old.Image());  // the program folder itself

  CompressorTableEditor ed(dir.Root());
  ed.SelectMaker(kBitzer);
  ed.SelectBlock(2);
  ed.Enter("in the image before", {});
  std::string error;
  ASSERT_TRUE(ed.Convert(error)) << error;
  for (int b = 0; b < kPolyBlocks; ++b)
    for (int k : {1, 100}) {
      const CompressorPolyRecord was = old.Record(b, k), now = ed.File().Record(b, k);
      EXPECT_EQ(now.name, was.name);
      EXPECT_EQ(now.c, was.c);
      EXPECT_EQ(now.cw, was.cw);
      EXPECT_EQ(now.ci, was.ci);
      EXPECT_EQ(now.env.x, was.env.x);
      EXPECT_EQ(now.env.y, was.env.y);
      EXPECT_EQ(now.mo, PolySet{});
    }
  // A fresh image: nothing else from the old file or the previous one.
  CompressorPolyFile expect;
  for (int b = 0; b < kPolyBlocks; ++b)
    for (int k : {1, 100}) {
      CompressorPolyRecord r = old.Record(b, k);
      r.mo = {};
      expect.SetRecord(b, k, r);
    }
  EXPECT_TRUE(ed.File().Image() == expect.Image());
  EXPECT_EQ(ed.Listed(), (std::vector<CompressorTableEditor::ListedPair>{{"P2", "R407C"}, {"Last", "R407C"}}));

  // Without a file to convert nothing changes.
  CompressorTableEditor bock(dir.Root());
  bock.SelectBlock(0);
  bock.Enter("kept", {});
  ASSERT_TRUE(bock.Convert(error));
  EXPECT_EQ(bock.File().Find(0, "kept"), 1);
}
