// Bad files for every reader: empty, cut short, a negative or huge count, another reader's file;
// values no rating can use; the inputs the fuzzers found; saves that fail; and ratings of random
// designs the list reader accepts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engines/Drycooler.h"
#include "engines/FanCatalogue.h"
#include "modules/CNList.h"
#include "modules/DCList.h"
#include "modules/LCList.h"
#include "modules/STEvList.h"
#include "properties/LiquidCatalogue.h"
#include "properties/RefFile.h"
#include "properties/RefImport.h"
#include "properties/Xlsx.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Unpacks raw DEFLATE (no zlib or gzip wrapper) with zlib.
bool InflateRaw(const std::string& in, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  char chunk[1 << 16];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

std::string WithI32(std::string b, std::size_t at, int32_t v) {
  std::memcpy(b.data() + at, &v, 4);
  return b;
}

std::string WithF64(std::string b, std::size_t at, double v) {
  std::memcpy(b.data() + at, &v, 8);
  return b;
}

std::string WithU16(std::string b, std::size_t at, uint16_t v) {
  std::memcpy(b.data() + at, &v, 2);
  return b;
}

fs::path Scratch() {
  const fs::path d = fs::temp_directory_path() /
                     ("coolsel-bad-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// --- Small good files of every kind ---

liq Water() {
  liq x;
  x.Name = "Вода";
  x.NameEng = "Water";
  x.atribute = kLiqOverTemp;
  x.PCount = 1;
  x.TCount = 3;
  const double t[] = {0, 50, 100}, rho[] = {999.8, 988.0, 958.4}, cp[] = {4217, 4181, 4216},
               k[] = {0.561, 0.644, 0.679}, mu[] = {1.792, 0.547, 0.282};
  for (int i = 0; i < 3; ++i) {
    x.Temperature[i] = t[i];
    x.Density[i][0] = rho[i];
    x.SpHeat[i][0] = cp[i];
    x.Thermocond[i][0] = k[i];
    x.Dinvisc[i][0] = mu[i];
  }
  x.BoilPoint[0] = 100;
  return x;
}

PropFan Fan630() {
  PropFan f;
  f.FanName = "ОВ-630-4-380";
  f.funtype = "Осевой";
  f.Voltage = "380";
  f.Count = 6;
  const double v[] = {3450, 5180, 6900, 8620, 10120, 11500}, p[] = {180, 162, 133, 94, 50, 0};
  for (int i = 0; i < 6; ++i) f.VFlow[i] = v[i], f.Dp[i] = p[i];
  f.MaxPower = 0.75;
  f.Diametr = 630;
  f.NoiseLevel = 50;
  f.Pole = 4;
  f.Mass = 22;
  return f;
}

DrycoolerProperty Design(const std::string& name) {
  DrycoolerProperty d;
  d.Name = name;
  d.Geom = DCInputs::DefaultGeometry();
  d.CoilNumber = 1;
  d.SetFans(Fan630(), 2);
  d.DiamColl = 0.08;
  d.DiamInOutlet = 0.054;
  d.InletNumber = 1;
  return d;
}

TRef SmallRef() {
  TRef r;
  r.SatProp.RefName = "R22";
  r.SatProp.MolarMass = 86.47;
  r.SatProp.CPTemperature = 96.1;
  r.SatProp.CPPressure = 4990;
  r.SetSPLenght(4);
  for (int k = 0; k < 4; ++k) {
    r.SatProp.Temperature[k] = -20 + 20 * k;
    r.SatProp.LiqPressure[k] = r.SatProp.VapPressure[k] = 2.45e5 * (1 + k);
    r.SatProp.LiqEnthalpy[k] = 1.77e5 + 2e4 * k;
    r.SatProp.VapEnthalpy[k] = 3.97e5 + 5e3 * k;
    r.SatProp.LiqDensity[k] = 1350 - 50 * k;
    r.SatProp.VapDensity[k] = 10 + 15 * k;
  }
  r.SetPropLenghts(2, 3);
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 3; ++k) {
      r.Prop.Pressure[t][k] = 3e5 * (1 + t);
      r.Prop.Temperature[t][k] = -30 + 40 * k;
      r.Prop.Entalpy[t][k] = 1.7e5 + 1.2e5 * k;
      r.Prop.Density[t][k] = 1300 - 600 * k;
    }
  return r;
}

// The CSV pair of a workbook: worksheet 1 with its two title rows and one saturation row
// carrying the constants, worksheet 2 with one isobar of two points.
const char* kSheet1 =
    "Temperature,LiqPressure\nC,kPa\n-20,245.3,245.3,1350,10,177,397,0.9,1.8,0.7,0.6,1.1,0.7,800,150,100,8,300,11,"
    "3,0.8,0.016,R22,86.47,-157.4,-40.8,96.1,4990,523.8,1760,A1\n";
const char* kSheet2 =
    "T,P,D,H,S,Cv,Cp,W,K,V,Pr,,\nC,kPa\n-30,300,1380,170,0.9,0.7,1.1,850,110,350,3.5\n50,300,10,420,1.9,0.6,0.8,"
    "170,12,13,0.8\n";

// One reader as the program calls it: the result of reading `path`. Every reader is first given
// something to lose, and a refusal must leave it as it was.
struct Reader {
  std::string label;
  std::string file;                                          // the name it reads
  std::string image;                                         // a good file of its kind
  std::vector<std::pair<std::string, std::string>> damaged;  // case, bytes
  std::function<ReadStatus(const std::string& path, std::string& error)> read;
};

// Empty, cut by one byte and by half, and each 32-bit count made negative and huge.
std::vector<std::pair<std::string, std::string>> CountedDamage(const std::string& image,
                                                               std::initializer_list<std::size_t> counts) {
  std::vector<std::pair<std::string, std::string>> out{{"пустой файл", ""},
                                                       {"обрезан на байт", image.substr(0, image.size() - 1)},
                                                       {"обрезан наполовину", image.substr(0, image.size() / 2)}};
  for (std::size_t at : counts) {
    out.emplace_back("отрицательное число @" + std::to_string(at), WithI32(image, at, -1));
    out.emplace_back("огромное число @" + std::to_string(at), WithI32(image, at, std::numeric_limits<int32_t>::max()));
  }
  return out;
}

std::vector<Reader> Readers() {
  std::vector<Reader> rs;
  {
    Reader r{"liquids", kLiquidCatalogueFile, EncodeLiquidCatalogue({Water(), Water()}), {}, {}};
    r.damaged = CountedDamage(r.image, {0});
    r.read = [](const std::string& path, std::string& error) {
      std::vector<liq> list;
      const ReadStatus st = LoadLiquidCatalogue(path, list, error);
      if (st != ReadStatus::Ok) {
        EXPECT_TRUE(list.empty());
      }
      return st;
    };
    rs.push_back(std::move(r));
  }
  {
    Reader r{"fans", kFanFileName, EncodeFanList({Fan630(), Fan630()}), {}, {}};
    // The curve's point count inside the second record, too.
    r.damaged = CountedDamage(r.image, {0, 4 + kPropFanSize + 1976});
    r.read = [](const std::string& path, std::string& error) {
      FanArray list{Fan630()};
      const ReadStatus st = ReadFanFile(path, list, error);
      if (st != ReadStatus::Ok) {
        EXPECT_TRUE(list.size() == 1 && list[0].FanName == "ОВ-630-4-380");
      }
      return st;
    };
    rs.push_back(std::move(r));
  }
  {
    Reader r{"dclist", "Main.DCList", EncodeDCList({Design("ДК-1"), Design("ДК-2")}), {}, {}};
    r.damaged = CountedDamage(r.image, {0});
    r.read = [](const std::string& path, std::string& error) {
      DCListArray list{Design("был")};
      const ReadStatus st = ReadDCListFile(path, list, error);
      if (st != ReadStatus::Ok) {
        EXPECT_TRUE(list.size() == 1 && list[0].Name == "был");
      }
      return st;
    };
    rs.push_back(std::move(r));
  }
  {
    Reader r{"lclist", "Main.LCList", EncodeLCList({LCFromRecord(Design("ВО-1")), LCFromRecord(Design("ВО-2"))}), {}, {}};
    r.damaged = CountedDamage(r.image, {0});
    r.read = [](const std::string& path, std::string& error) {
      LiqCoolerList list{LCFromRecord(Design("был"))};
      const ReadStatus st = ReadLCListFile(path, list, error);
      if (st != ReadStatus::Ok) {
        EXPECT_TRUE(list.size() == 1 && list[0].Name == "был");
      }
      return st;
    };
    rs.push_back(std::move(r));
  }
  {
    CondProperty grooved = CNFromRecord(Design("КД-2"));
    grooved.FinningRecord = "62;0,2;0,15;30;1;";
    Reader r{"cnlist", "Main.CNList", EncodeCNList({CNFromRecord(Design("КД-1")), grooved}), {}, {}};
    r.damaged = CountedDamage(r.image, {0});
    r.read = [](const std::string& path, std::string& error) {
      CondenserList list{CNFromRecord(Design("был"))};
      const ReadStatus st = ReadCNListFile(path, list, error);
      if (st != ReadStatus::Ok) {
        EXPECT_TRUE(list.size() == 1 && list[0].Name == "был");
      }
      return st;
    };
    rs.push_back(std::move(r));
  }
  {
    Reader r{"reffile", "massR22.ref", EncodeRefFile(SmallRef()), {}, {}};
    r.damaged = CountedDamage(r.image, {0, 4, 8});
    r.read = [](const std::string& path, std::string& error) {
      TRef ref = SmallRef();
      const ReadStatus st = ref.ReadFromFile(path, error);
      if (st != ReadStatus::Ok) {
        EXPECT_EQ(EncodeRefFile(ref), EncodeRefFile(SmallRef()));
      }
      return st;
    };
    rs.push_back(std::move(r));
  }
  {
    Reader r{"xlsx", "R22.xlsx", Slurp(std::string(COOLSEL_TEST_DATA) + "/refrigerants/tiny.xlsx"), {}, {}};
    const std::size_t end = r.image.size() - 22;  // the zip's closing record (no comment)
    r.damaged = {{"пустой файл", ""},
                 {"обрезан на байт", r.image.substr(0, r.image.size() - 1)},
                 {"обрезан наполовину", r.image.substr(0, r.image.size() / 2)},
                 {"огромное число частей", WithU16(WithU16(r.image, end + 8, 0xFFFE), end + 10, 0xFFFE)},
                 {"оглавление за концом", WithI32(r.image, end + 16, -16)}};
    r.read = [](const std::string& path, std::string& error) {
      RefWorkbook book;
      return ReadRefWorkbook(path, book, error) ? ReadStatus::Ok : ReadStatus::Failed;
    };
    rs.push_back(std::move(r));
  }
  {
    // Worksheet 1 of a CSV pair; worksheet 2 lies beside it.
    Reader r{"csv", "sheet1.csv", kSheet1, {}, {}};
    const std::string sheet1 = kSheet1;
    r.damaged = {{"пустой файл", ""},
                 {"обрезан в кавычках", "\"Temperature,LiqPressure\n"},
                 {"только заголовки", sheet1.substr(0, sheet1.find("-20"))}};
    r.read = [](const std::string& path, std::string& error) {
      Spit(fs::path(path).parent_path() / "sheet2.csv", kSheet2);
      TRef ref = SmallRef();
      const bool ok = ref.ReadFromXL(path, error);
      if (!ok) {
        EXPECT_EQ(EncodeRefFile(ref), EncodeRefFile(SmallRef()));
      }
      return ok ? ReadStatus::Ok : ReadStatus::Failed;
    };
    rs.push_back(std::move(r));
  }
  {
    // Evaporator lists: their own record (3 408 bytes), so every list above is a foreign file.
    MainProperty a, b;
    a.Name = "ИК-1";
    b.Name = "ИК-2";
    b.FinEnable = true;
    Reader r{"stevlist", "Main.STEvList", EncodeSTEvList({a, b}), {}, {}};
    r.damaged = CountedDamage(r.image, {0});
    r.read = [](const std::string& path, std::string& error) {
      STEvList list(1);
      list[0].Name = "был";
      const ReadStatus st = ReadSTEvListFile(path, list, error);
      if (st != ReadStatus::Ok) {
        EXPECT_TRUE(list.size() == 1 && list[0].Name == "был");
      }
      return st;
    };
    rs.push_back(std::move(r));
  }
  return rs;
}

// A refusal is one line that names the file.
void ExpectRefusal(ReadStatus st, const std::string& error, const std::string& path, const std::string& what) {
  EXPECT_EQ(st, ReadStatus::Failed) << what;
  EXPECT_FALSE(error.empty()) << what;
  EXPECT_EQ(error.find('\n'), std::string::npos) << what << ": " << error;
  EXPECT_NE(error.find(path), std::string::npos) << what << ": " << error;
}

}  // namespace

TEST(BadFiles, EveryReaderRefusesDamagedAndForeignFiles) {
  const fs::path dir = Scratch();
  const std::vector<Reader> readers = Readers();
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.label);
    const std::string path = (dir / r.file).string();
    std::string error;
    Spit(path, r.image);
    ASSERT_EQ(r.read(path, error), ReadStatus::Ok) << error;

    auto cases = r.damaged;
    // Dry-cooler, liquid-cooler and condenser lists share one layout: each is the others' kind
    // of file.
    auto sameLayout = [](const std::string& a, const std::string& b) {
      auto shared = [](const std::string& l) { return l == "dclist" || l == "lclist" || l == "cnlist"; };
      return a == b || (shared(a) && shared(b));
    };
    for (const Reader& other : readers)
      if (!sameLayout(other.label, r.label)) cases.emplace_back("файл " + other.label, other.image);
    cases.emplace_back("PDF", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n");
    for (const auto& [what, bytes] : cases) {
      Spit(path, bytes);
      error.clear();
      ExpectRefusal(r.read(path, error), error, path, what);
    }
  }
}

// A value that is not a number, or a count beyond any coil, cannot be rated or shown sensibly:
// the file is refused with the record named.
TEST(BadFiles, ValuesNoRatingCanUseAreRefusedWithTheRecord) {
  const fs::path dir = Scratch();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    std::string error;
    const std::string liquids = (dir / kLiquidCatalogueFile).string();
    // Density[1][0] of the second liquid.
    Spit(liquids, WithF64(EncodeLiquidCatalogue({Water(), Water()}), 4 + kLiqRecordSize + 520 + 101 * 8, bad));
    std::vector<liq> lq;
    ExpectRefusal(LoadLiquidCatalogue(liquids, lq, error), error, liquids, "liquid");
    EXPECT_NE(error.find("Вода"), std::string::npos) << error;

    const std::string fans = (dir / kFanFileName).string();
    PropFan other = Fan630();
    other.FanName = "ОВ-800";
    // The third curve point of the second fan.
    Spit(fans, WithF64(EncodeFanList({Fan630(), other}), 4 + kPropFanSize + 808 + 2 * 8, bad));
    FanArray fl;
    error.clear();
    ExpectRefusal(ReadFanFile(fans, fl, error), error, fans, "fan");
    EXPECT_NE(error.find("ОВ-800"), std::string::npos) << error;

    const std::string list = (dir / "Main.DCList").string();
    // FinStepX of the second design: after its name (101 bytes), CoilPower and 40 bytes of block.
    Spit(list, WithF64(EncodeDCList({Design("ДК-1"), Design("ДК-2")}), 4 + kDCListRecordSize + 101 + 8 + 40, bad));
    DCListArray dl;
    error.clear();
    ExpectRefusal(ReadDCListFile(list, dl, error), error, list, "dclist");
    EXPECT_NE(error.find("ДК-2"), std::string::npos) << error;
    EXPECT_NE(error.find("FinStepX"), std::string::npos) << error;

    const std::string ref = (dir / "massR22.ref").string();
    // LiqEnthalpy (column 6) of saturation row 3.
    Spit(ref, WithF64(EncodeRefFile(SmallRef()), kRefHeaderSize + 2 * kRefSatRowSize + 5 * 8, bad));
    TRef r;
    error.clear();
    ExpectRefusal(r.ReadFromFile(ref, error), error, ref, "ref");
    EXPECT_NE(error.find("строка насыщения 3"), std::string::npos) << error;
  }
  // Row counts far beyond any coil: the models multiply them in 32 bits and loop over the rows.
  const std::string list = (dir / "Main.DCList").string();
  Spit(list, WithI32(EncodeDCList({Design("ДК-1"), Design("ДК-2")}), 4 + kDCListRecordSize + 101 + 8 + 16, 2000000000));
  DCListArray dl;
  std::string error;
  ExpectRefusal(ReadDCListFile(list, dl, error), error, list, "rows");
  EXPECT_NE(error.find("ДК-2"), std::string::npos) << error;

  // The import reads a number that overflows in its unit (kPa -> Pa) as it reads text: 0.
  std::string s1 = kSheet1;
  s1.replace(s1.find("245.3"), 5, "1e308");
  RefWorkbook book;
  ASSERT_TRUE(ReadCsvGrid(s1, "sheet1.csv", book.sheet1, error)) << error;
  ASSERT_TRUE(ReadCsvGrid(kSheet2, "sheet2.csv", book.sheet2, error)) << error;
  TRef imported;
  ASSERT_TRUE(ImportRefrigerant(book, "sheet1.csv", imported, error)) << error;
  EXPECT_EQ(imported.SatProp.LiqPressure[0], 0);
  EXPECT_DOUBLE_EQ(imported.SatProp.VapPressure[0], 245300);
}


namespace {

void ExpectOneLine(const std::string& error) {
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace

// Every input a fuzzer found against a reader, replayed: refused with a one-line message, or
// accepted, written back byte for byte, and evaluable. (Design files are replayed by the
// command-line tests.)
TEST(BadFiles, FuzzerFindingsStayFixed) {
  const fs::path root = fs::path(COOLSEL_TEST_DATA) / "fuzz-regressions";
  auto expectEvaluable = [](TRef& ref) {
    ref.PrepareLookups();
    double x = 0.5;
    const double p = ref.SatProp.length > 0 ? ref.SatProp.LiqPressure[0] : 1e5;
    (void)ref.Enthalpy(10, p, x);
    (void)ref.TFromPH(p, ref.EnthalpyDewFromP(p) + 1e4);
  };
  const std::map<std::string, std::function<void(const std::string&)>> replay = {
      {"liquids",
       [](const std::string& b) {
         std::vector<liq> list;
         std::string error;
         if (DecodeLiquidCatalogue("f", b, list, error)) {
           EXPECT_EQ(EncodeLiquidCatalogue(list), b);
         } else {
           ExpectOneLine(error);
         }
       }},
      {"fans",
       [](const std::string& b) {
         FanArray list;
         std::string error;
         if (DecodeFanList("f", b, list, error)) {
           EXPECT_EQ(EncodeFanList(list), b);
         } else {
           ExpectOneLine(error);
         }
       }},
      {"dclist",
       [](const std::string& b) {
         DCListArray list;
         std::string error;
         if (DecodeDCList("f", b, list, error)) {
           EXPECT_EQ(EncodeDCList(list), b);
         } else {
           ExpectOneLine(error);
         }
       }},
      {"lclist",
       [](const std::string& b) {
         LiqCoolerList list;
         std::string error;
         if (DecodeLCList("f", b, list, error)) {
           EXPECT_EQ(EncodeLCList(list), b);
         } else {
           ExpectOneLine(error);
         }
       }},
      {"cnlist",
       [](const std::string& b) {
         CondenserList list;
         std::string error;
         if (DecodeCNList("f", b, list, error)) {
           EXPECT_EQ(EncodeCNList(list), b);
         } else {
           ExpectOneLine(error);
         }
       }},
      {"stevlist",
       [](const std::string& b) {
         STEvList list;
         std::string error;
         if (DecodeSTEvList("f", b, list, error)) {
           EXPECT_EQ(EncodeSTEvList(list), b);
         } else {
           ExpectOneLine(error);
         }
       }},
      {"reffile",
       [&](const std::string& b) {
         TRef ref;
         std::string error;
         if (DecodeRefFile("f", b, ref, error)) {
           EXPECT_EQ(EncodeRefFile(ref), b);
           expectEvaluable(ref);
         } else {
           ExpectOneLine(error);
         }
       }},
      {"xlsx",
       [&](const std::string& b) {
         std::vector<XlsxSheet> sheets;
         std::string error;
         if (!ReadXlsx(b, "f", sheets, error, 2)) {
           ExpectOneLine(error);
           return;
         }
         if (sheets.size() < 2) return;
         TRef ref;
         if (ImportRefrigerant({sheets[0].cells, sheets[1].cells}, "f", ref, error)) expectEvaluable(ref);
       }},
      {"csv",
       [&](const std::string& b) {
         const std::size_t cut = b.find('\0');
         RefWorkbook book;
         std::string error;
         if (!ReadCsvGrid(b.substr(0, cut), "f", book.sheet1, error) ||
             !ReadCsvGrid(cut == std::string::npos ? b : b.substr(cut + 1), "f", book.sheet2, error)) {
           ExpectOneLine(error);
           return;
         }
         TRef ref;
         if (ImportRefrigerant(book, "f", ref, error)) expectEvaluable(ref);
       }},
  };
  int replayed = 0;
  for (const auto& [reader, check] : replay) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root / reader, ec)) {
      SCOPED_TRACE(e.path().string());
      std::string bytes = Slurp(e.path());
      // Large findings are kept as raw DEFLATE.
      if (e.path().extension() == ".deflate") {
        std::string raw;
        ASSERT_TRUE(InflateRaw(bytes, raw));
        bytes = std::move(raw);
      }
      check(bytes);
      ++replayed;
    }
  }
  RecordProperty("replayed", replayed);
}

namespace {

// A file-size limit makes a write fail part way, as a full disk does, for root as well.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

using Save = std::function<bool(const std::string& path, std::string& error)>;

std::vector<std::pair<std::string, Save>> Writers() {
  return {
      {kLiquidCatalogueFile, [](const std::string& p, std::string& e) { return SaveLiquidCatalogue(p, {Water()}, e); }},
      {kFanFileName, [](const std::string& p, std::string& e) { return WriteFanFile(p, {Fan630(), Fan630()}, e); }},
      {"Main.DCList", [](const std::string& p, std::string& e) { return WriteDCListFile(p, {Design("ДК-1")}, e); }},
      {"massR22.ref", [](const std::string& p, std::string& e) { return SmallRef().Savetofile(p, e); }},
  };
}

std::size_t FilesIn(const fs::path& dir) {
  return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

// Every save writes a temporary file beside the old one and renames it over: a save that cannot
// finish leaves the old file as it was, leaves no temporary behind, and says so.
TEST(FailedSave, LeavesTheOldFileUnchangedAndSaysSo) {
  const fs::path dir = Scratch();
  for (const auto& [name, save] : Writers()) {
    SCOPED_TRACE(name);
    const fs::path path = dir / name;
    Spit(path, "прежнее содержимое");
    const std::size_t files = FilesIn(dir);
    std::string error;
    bool saved = true;
    {
      const FileSizeLimit full(64);
      saved = save(path.string(), error);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(Slurp(path), "прежнее содержимое");
    EXPECT_EQ(FilesIn(dir), files);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("прежний файл не изменен"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;

    // A folder that cannot take a file: root writes through permission bits, so the folder is a
    // regular file here; for other users a read-only folder is tried as well.
    const fs::path notFolder = dir / "not-a-folder";
    Spit(notFolder, "x");
    error.clear();
    EXPECT_FALSE(save((notFolder / name).string(), error));
    EXPECT_NE(error.find((notFolder / name).string()), std::string::npos) << error;
    EXPECT_EQ(Slurp(notFolder), "x");
    if (::geteuid() != 0) {
      fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
      error.clear();
      EXPECT_FALSE(save(path.string(), error));
      fs::permissions(dir, fs::perms::owner_all);
      EXPECT_EQ(Slurp(path), "прежнее содержимое");
      EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    fs::remove(notFolder);
  }
}

// Designs the list reader accepts, rated in the dry-cooler window's order: sound designs drawn at
// random, each with up to two of its fields set to an edge (zero, negative, overlapping tubes,
// more circuits than tubes, ...). Every result the user sees is a number, or the model reports a
// code and a message instead.
TEST(RandomDesigns, RatingsGiveNumbersOrACodeAndAMessage) {
  std::mt19937 rng(20240611);
  auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto whole = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  using Edge = std::pair<const char*, std::function<void(DrycoolerProperty&)>>;
  const std::vector<Edge> edges = {
      {"Sdx 0", [](DrycoolerProperty& d) { d.Geom.Sdx = 0; }},
      {"Sfx 0", [](DrycoolerProperty& d) { d.Geom.Sfx = 0; }},
      {"Sfx < DnarX", [](DrycoolerProperty& d) { d.Geom.Sfx = d.Geom.DnarX / 2; }},
      {"Sdx < DnarX", [](DrycoolerProperty& d) { d.Geom.Sdx = d.Geom.DnarX / 2; }},
      {"Nrowsx 0", [](DrycoolerProperty& d) { d.Geom.Nrowsx = 0; }},
      {"Nrowsx -1", [](DrycoolerProperty& d) { d.Geom.Nrowsx = -1; }},
      {"Ntubex 0", [](DrycoolerProperty& d) { d.Geom.Ntubex = 0; }},
      {"InCountX 0", [](DrycoolerProperty& d) { d.Geom.InCountX = 0; }},
      {"InCountX > tubes", [](DrycoolerProperty& d) { d.Geom.InCountX = 10 * d.Geom.TubesPerCoil() + 1; }},
      {"FinLengthx 0", [](DrycoolerProperty& d) { d.Geom.FinLengthx = 0; }},
      {"FinStepX 0", [](DrycoolerProperty& d) { d.Geom.FinStepX = 0; }},
      {"FinStepX = TicknessLamX", [](DrycoolerProperty& d) { d.Geom.FinStepX = d.Geom.TicknessLamX; }},
      {"FinStepX < 0", [](DrycoolerProperty& d) { d.Geom.FinStepX = -0.002; }},
      {"DnarX 0", [](DrycoolerProperty& d) { d.Geom.DnarX = 0; }},
      {"WallTickX = DnarX/2", [](DrycoolerProperty& d) { d.Geom.WallTickX = d.Geom.DnarX / 2; }},
      {"WallTickX 0", [](DrycoolerProperty& d) { d.Geom.WallTickX = 0; }},
      {"TicknessLamX 0", [](DrycoolerProperty& d) { d.Geom.TicknessLamX = 0; }},
      {"Configurationx 7", [](DrycoolerProperty& d) { d.Geom.Configurationx = 7; }},
      {"LamelTypex 9", [](DrycoolerProperty& d) { d.Geom.LamelTypex = 9; }},
      {"ThermocondTr 0", [](DrycoolerProperty& d) { d.Geom.ThermocondTr = 0; }},
      {"ThermocondLam 0", [](DrycoolerProperty& d) { d.Geom.ThermocondLam = 0; }},
      {"DensityLam 0", [](DrycoolerProperty& d) { d.Geom.DensityLam = 0; }},
      {"CoilNumber 0", [](DrycoolerProperty& d) { d.CoilNumber = 0; }},
      {"CoilNumber -1", [](DrycoolerProperty& d) { d.CoilNumber = -1; }},
      {"AirFlowx 0", [](DrycoolerProperty& d) { d.AirMethod = kAirFlowGiven, d.AirFlowx = 0; }},
      {"AirFlowx < 0", [](DrycoolerProperty& d) { d.AirMethod = kAirFlowGiven, d.AirFlowx = -3; }},
      {"FanNumber 0", [](DrycoolerProperty& d) { d.SetFans(d.FanProp, 0); }},
      {"fan curve of 1 point", [](DrycoolerProperty& d) { d.FanProp.Count = 1, d.SetFans(d.FanProp, 2); }},
      {"fan curve empty", [](DrycoolerProperty& d) { d.FanProp.Count = 0, d.SetFans(d.FanProp, 2); }},
      {"DiamColl 0", [](DrycoolerProperty& d) { d.DiamColl = 0; }},
      {"DiamInOutlet 0", [](DrycoolerProperty& d) { d.DiamInOutlet = 0; }},
      {"InletNumber 0", [](DrycoolerProperty& d) { d.InletNumber = 0; }},
  };
  DCInputs in;
  in.Liquid = TLiquid(Water());
  int rated = 0;
  for (int n = 0; n < 400; ++n) {
    DrycoolerProperty d = Design("Р-" + std::to_string(n));
    Geometry& g = d.Geom;
    g.Nrowsx = whole(1, 8);
    g.Ntubex = whole(4, 60);
    g.InCountX = whole(1, g.Ntubex);
    g.FinLengthx = uniform(0.5, 4);
    g.FinStepX = uniform(0.0016, 0.004);
    g.Configurationx = whole(0, 1);
    g.LamelTypex = whole(0, 2);
    d.CoilNumber = whole(1, 3);
    if (whole(0, 1)) {
      d.AirMethod = kAirFlowGiven;
      d.AirFlowx = uniform(1, 20);
    } else {
      d.SetFans(Fan630(), whole(1, 6));
    }
    std::string changed;
    for (int k = n % 3; k > 0; --k) {
      const Edge& e = edges[std::size_t(whole(0, int(edges.size()) - 1))];
      e.second(d);
      changed += std::string(changed.empty() ? "" : ", ") + e.first;
    }

    // Through the list file, as the window gets its designs.
    DCListArray list;
    std::string error;
    if (!DecodeDCList("Main.DCList", EncodeDCList({d}), list, error)) continue;
    DrycoolerProperty& x = list[0];
    x.Bind(in);
    std::vector<std::string> messages;
    x.Messages = [&messages](const std::string& m) { messages.push_back(m); };
    SCOPED_TRACE("design " + std::to_string(n) + ": " + (changed.empty() ? "sound" : changed));
    x.AirFlow(in.TAir, in.Humidity);
    if (!x.enable) {
      EXPECT_FALSE(messages.empty());
      continue;
    }
    int code = kCoilOk;
    std::string mess;
    double tin = in.TLiqIn, tout = in.TLiqOut, flow = in.VolFlow, taout = 0;
    switch (n % 4) {
      case 0: x.CapCoilTinVFM(5, tin, in.TAir, flow, tout, taout, code, mess); break;
      case 1: x.CapCoilTinTout(5, tin, tout, in.TAir, flow, taout, code, mess); break;
      default: x.CapCoilToutVF(5, tout, flow, in.TAir, tin, taout, code, mess); break;
    }
    if (code != kCoilOk) {
      EXPECT_FALSE(mess.empty()) << code;
      continue;
    }
    ++rated;
    x.LiqPressuredrop(flow, (tin + tout) / 2);
    x.AirPressureDrop(x.AirFlowx / x.CoilNumber, in.TAir, in.Humidity, in.Height);
    const std::pair<const char*, double> shown[] = {
        {"Capacity", x.Capacity},
        {"tliqin", tin},
        {"tliqout", tout},
        {"flow", flow},
        {"tairout", taout},
        {"AirFlowx", x.AirFlowx},
        {"MassAirflow", x.MassAirflow},
        {"LPD", x.LPD},
        {"HPD", x.HPD},
        {"APD", x.APD},
        {"InletVolume", x.InletVolume()},
        {"ExtArea", x.ExtArea()},
        {"mass", x.massFanandCoil()},
        {"noise", x.NoiselevelfromDistance10(10)}};
    for (const auto& [what, v] : shown) EXPECT_TRUE(std::isfinite(v)) << what << " = " << v;
  }
  // Enough sound designs must be rated for the check to mean something.
  EXPECT_GT(rated, 100);
}
