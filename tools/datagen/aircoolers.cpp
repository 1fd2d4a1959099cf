// coolsel-datagen aircoolers SOURCE.json OUTPUT: the demo catalogue of direct-expansion air
// coolers "DirectCoolers/Coolertable.dat" with its count "Length.dat" beside it, from the readable
// table of data-src/aircoolers (one row per `Cooler` record). Beside them: an outline drawing per
// model ("Drawings/", the record's ImageLink), "Drawings/None.pdf", and per series a description
// sheet ("Descriptions/CODE.pdf") and a panel picture ("Images/Series/CODE.png").
#include <filesystem>
#include <map>
#include <set>

#include "CatalogueSource.h"
#include "Datagen.h"
#include "engines/DirectCooler.h"
#include "shell/CoolerRefresh.h"
#include "shell/DataSources.h"

namespace coolsel::datagen {
namespace {

namespace fs = std::filesystem;

const std::vector<ModelColumn<Cooler>> kColumns{
    {{"Name", Column::Text, 0, 0, 100}, &Cooler::Name},
    {{"CoolerType", Column::Text, 0, 0, 100}, &Cooler::CoolerType},
    {{"Capasity", Column::Number, 0, 1e6}, &Cooler::Capasity},
    {{"Airflow", Column::Number, 10, 1e6}, &Cooler::Airflow},
    {{"Throw", Column::Number, 0, 200}, &Cooler::Throw},
    {{"NumberFans", Column::Integer, 1, 20}, &Cooler::NumberFans},
    {{"NoiseLevel", Column::Number, 10, 120}, &Cooler::NoiseLevel},
    {{"SurfaceArea", Column::Number, 0, 1e5}, &Cooler::SurfaceArea},
    {{"InletVolume", Column::Number, 0, 1e4}, &Cooler::InletVolume},
    {{"PowerDefrost", Column::Number, 0, 1e6}, &Cooler::PowerDefrost},
    {{"Dimentions", Column::Text, 0, 0, 100}, &Cooler::Dimentions},
    {{"Weight", Column::Number, 1, 1e5}, &Cooler::Weight},
    {{"Connections", Column::Text, 0, 0, 100}, &Cooler::Connections},
    {{"CoilType", Column::Text, 0, 0, 100}, &Cooler::CoilType},
    {{"FinSpacing", Column::Number, 2, 20}, &Cooler::FinSpacing},
    {{"TubeDiametr", Column::Text, 0, 0, 100}, &Cooler::TubeDiametr},
    {{"LocationTube", Column::Text, 0, 0, 100}, &Cooler::LocationTube},
    {{"DimetionBtwnTube", Column::Text, 0, 0, 100}, &Cooler::DimetionBtwnTube},
    {{"Price", Column::Number, 1, 1e6}, &Cooler::Price},
    {{"FunDiametr", Column::Number, 100, 2000}, &Cooler::FunDiametr},
    {{"Voltage", Column::Number, 100, 1000}, &Cooler::Voltage},
    {{"PoleNumber", Column::Integer, 2, 12}, &Cooler::PoleNumber},
    {{"FunPower", Column::Number, 1, 10000}, &Cooler::FunPower},
    {{"FunCurrent", Column::Number, 0, 100}, &Cooler::FunCurrent},
    {{"Frequency", Column::Number, 100, 5000}, &Cooler::Frequency},
    {{"Dp", Column::Number, 0, 2000}, &Cooler::Dp},
    {{"t0min", Column::Number, -100, 20}, &Cooler::t0min},
    {{"t0max", Column::Number, -100, 20}, &Cooler::t0max},
    {{"Capm80", Column::Number, 0, 1000}, &Cooler::Capm80},
    {{"Capm75", Column::Number, 0, 1000}, &Cooler::Capm75},
    {{"Capm70", Column::Number, 0, 1000}, &Cooler::Capm70},
    {{"Capm65", Column::Number, 0, 1000}, &Cooler::Capm65},
    {{"Capm60", Column::Number, 0, 1000}, &Cooler::Capm60},
};

const std::map<std::string, std::vector<std::string>> kAbout{
    {"NKW", {"Потолочные кубические воздухоохладители для холодильных камер малого и среднего объема. Осевые "
             "вентиляторы на передней панели, медные трубки и алюминиевое оребрение, поддон с обогревом для "
             "низкотемпературного исполнения.",
             "Холодопроизводительность указана для R404A при температуре кипения −8 °C, температуре воздуха в "
             "камере 0 °C и температуре жидкости 40 °C."}},
    {"NKP", {"Воздухоохладители промышленного исполнения для больших камер и складов: вентиляторы 500…800 мм, "
             "большая длина струи, шаг оребрения от 4 до 10 мм."}},
    {"WXT", {"Потолочные двухпоточные воздухоохладители: воздух выходит в обе стороны, малая скорость в рабочей "
             "зоне — для камер разделки и помещений с персоналом."}},
    {"RZM", {"Напольные воздухоохладители камер шоковой заморозки: большой шаг оребрения (10…12 мм), напорные "
             "вентиляторы для работы против сопротивления тележек с продуктом.",
             "Холодопроизводительность указана при разности 6 К между температурой воздуха и температурой "
             "кипения."}},
    {"NKY", {"Воздухоохладители для каскадных систем на R23 с температурой кипения от −80 до −55 °C. "
             "Холодопроизводительность задана при разности 8 К для температур кипения −80…−60 °C."}},
    {"NKV", {"Воздухоохладители для хранения овощей и фруктов: большой расход воздуха при малой разности "
             "температур, бережная к продукту влажность."}},
    {"VYH-UPF", {"Воздухоохладители шоковой заморозки с выдувом воздуха вверх через направляющие: равномерный "
                 "обдув тележек по высоте."}},
    {"JNX-TR", {"Воздухоохладители с трубками из нержавеющей стали для аммиачных систем и агрессивных сред."}},
};

int PictureKind(CoolerFamily f) { return f == CoolerFamily::BlastFreezer ? 4 : 2; }

std::string WriteAirCoolers(const std::string& source, const std::string& output) {
  std::vector<SourceModel<Cooler>> rows;
  if (std::string e = ReadModels(source, kColumns, rows); !e.empty()) return e;
  DrawingFonts fonts;
  if (!fonts.Error().empty()) return fonts.Error();

  CoolersMass coolers;
  std::set<std::string> names;
  Files files;
  std::string err;
  for (auto& [c, where] : rows) {
    if (c.Name.empty() || !names.insert(c.Name).second) return where + ": имя пустое или уже есть";
    bool known = false;
    for (const CoolerSeries& s : kCoolerSeries) known |= c.CoolerType == s.Code;
    if (!known) return where + ": неизвестная серия \"" + c.CoolerType + "\"";
    if (c.t0min > c.t0max) return where + ": t0min выше t0max";
    const CoolerFamily fam = CoolerFamilyOf(c);
    if (fam == CoolerFamily::R23 && c.Capm60 <= 0) return where + ": у модели R23 нет производительностей Capm";
    if (fam == CoolerFamily::BlastFreezer && c.Dp <= 0) return where + ": у шокфростера нет Dp";
    c.ImageLink = "Drawings/" + DrawingFile(c.Name);

    std::string drawing;
    const std::string capacity = fam == CoolerFamily::R23
                                     ? "Холодопроизводительность (R23, −70 °C, 8 К): " + Dec(c.Capm70, 2, true) + " кВт"
                                     : "Холодопроизводительность: " + Mm(c.Capasity) + " Вт";
    if (!UnitDrawing(fonts, c.Name, "Воздухоохладитель", c.Dimentions, c.NumberFans, c.FunDiametr, false,
                     {capacity,
                      "Расход воздуха: " + Mm(c.Airflow) + " м³/ч, вентиляторы: " + std::to_string(c.NumberFans) +
                          " × Ø" + Mm(c.FunDiametr) + " мм",
                      "Шаг оребрения: " + Dec(c.FinSpacing, 2, true) + " мм, присоединения: " + c.Connections,
                      "Масса: " + Dec(c.Weight, 1, true) + " кг"},
                     drawing, err))
      return err;
    files.emplace_back(c.ImageLink, std::move(drawing));
    coolers.push_back(std::move(c));
  }

  std::string none;
  if (!NoDrawing(fonts, none, err)) return err;
  files.emplace_back("Drawings/None.pdf", std::move(none));
  for (const CoolerSeries& series : kCoolerSeries) {
    const bool r23 = series.Family == CoolerFamily::R23, blast = series.Family == CoolerFamily::BlastFreezer;
    std::vector<std::vector<std::string>> table{
        {"Модель", r23 ? "Q(−70 °C), кВт" : "Q, Вт", "Воздух, м³/ч", blast ? "Dp, Па" : "Струя, м", "Шаг, мм", "EUR"}};
    int fans = 1;
    for (const Cooler& c : coolers)
      if (c.CoolerType == series.Code) {
        table.push_back({c.Name, r23 ? Dec(c.Capm70, 2, true) : Mm(c.Capasity), Mm(c.Airflow),
                         blast ? Mm(c.Dp) : Dec(c.Throw, 1, true), Dec(c.FinSpacing, 2, true), Mm(c.Price)});
        fans = std::max(fans, int(c.NumberFans));
      }
    if (!AddSeriesFiles(fonts, series.Code, series.Description, series.Item, kAbout.at(series.Code), table,
                        PictureKind(series.Family), std::min(fans, 3), r23 ? 0.9 : blast ? 0.3
                                                                                         : 0.6,
                        files, err))
      return err;
  }

  const fs::path dir = fs::path(output).parent_path();
  if (!WriteFiles(dir.string(), files, err)) return err;
  if (!WriteCoolerTable((dir / "Length.dat").string(), output, coolers, err)) return err;
  // The same catalogue as the makers' database would hold it, so "Обн базу" works on the demo data.
  const fs::path db = dir.parent_path() / SqliteCopyPath(kCoolersDatabase);
  const fs::path tmp = fs::path(db.string() + ".tmp");
  std::error_code ec;
  fs::remove(tmp, ec);
  try {
    OpenDatabase(tmp.string(), true)->WriteTables({CoolerCatalogueTable(coolers)});
  } catch (const DbError& e) {
    return e.what();
  }
  fs::rename(tmp, db, ec);
  if (ec) return "\"" + db.string() + "\": " + ec.message();
  return {};
}

const bool reg = RegisterKind("aircoolers", &WriteAirCoolers);

}  // namespace
}  // namespace coolsel::datagen
