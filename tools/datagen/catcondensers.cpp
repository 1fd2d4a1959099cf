// coolsel-datagen catcondensers SOURCE.json OUTPUT: the demo catalogue of air-cooled condensers
// "condensers/condensers.dat" from its readable table (data-src/catcondensers), one row per
// model in the 29 columns of the catalogue spreadsheet. Beside it: an outline drawing per model
// ("Drawings/", also the model's drawing name), its picture ("Images/"), "Drawings/None.pdf",
// and per series a description sheet ("Descriptions/CODE.pdf") and a panel picture
// ("Images/Series/CODE.png").
#include <filesystem>
#include <map>
#include <set>

#include "CatalogueSource.h"
#include "Datagen.h"
#include "engines/Condense.h"

namespace coolsel::datagen {
namespace {

namespace fs = std::filesystem;

const std::vector<ModelColumn<CondenseModel>> kColumns{
    {{"series", Column::Text, 0, 0, 255}, &CondenseModel::Series},
    {{"poles", Column::Integer, 4, 12}, &CondenseModel::Poles},
    {{"model", Column::Text, 0, 0, 255}, &CondenseModel::Name},
    {{"Q404", Column::Number, 0, 2000}, &CondenseModel::Q404},
    {{"Q407C", Column::Number, 0, 2000}, &CondenseModel::Q407C},
    {{"Q410A", Column::Number, 0, 2000}, &CondenseModel::Q410A},
    {{"Q134a", Column::Number, 0, 2000}, &CondenseModel::Q134a},
    {{"Q22", Column::Number, 0, 2000}, &CondenseModel::Q22},
    {{"airflow", Column::Number, 100, 1e6}, &CondenseModel::AirFlow},
    {{"fans", Column::Integer, 1, 20}, &CondenseModel::Fans},
    {{"fanpower", Column::Number, 10, 10000}, &CondenseModel::FanPower},
    {{"surface", Column::Number, 0, 1e5}, &CondenseModel::Surface},
    {{"volume", Column::Number, 0, 1e4}, &CondenseModel::Volume},
    {{"noise", Column::Number, 10, 120}, &CondenseModel::Noise},
    {{"dimensions", Column::Text, 0, 0, 255}, &CondenseModel::Dimensions},
    {{"connections", Column::Text, 0, 0, 255}, &CondenseModel::Connections},
    {{"mass", Column::Number, 1, 1e5}, &CondenseModel::Mass},
    {{"price", Column::Number, 1, 1e6}, &CondenseModel::Price},
    {{"fandiameter", Column::Number, 100, 2000}, &CondenseModel::FanDiameter},
    {{"current", Column::Number, 0, 100}, &CondenseModel::Current},
    {{"voltage", Column::Number, 100, 1000}, &CondenseModel::Voltage},
    {{"fantype", Column::Text, 0, 0, 255}, &CondenseModel::FanType},
    {{"maxpressure", Column::Number, 10, 100}, &CondenseModel::MaxPressure},
    {{"maxduct", Column::Number, 0, 2000}, &CondenseModel::MaxDuct},
    {{"Q500", Column::Number, 0, 2000}, &CondenseModel::Q500},
    {{"airflow500", Column::Number, 0, 1e6}, &CondenseModel::AirFlow500},
    {{"availability", Column::Integer, 0, 9}, &CondenseModel::Availability},
    {{"circuits", Column::Integer, 1, 2}, &CondenseModel::Circuits},
    {{"connection", Column::Integer, 0, 3}, &CondenseModel::Connection},
};

// What each series' description says.
const std::map<std::string, std::vector<std::string>> kAbout{
    {"Kelvora", {"Плоские конденсаторы воздушного охлаждения с осевыми вентиляторами, установленными в один ряд над "
                 "горизонтальным теплообменником. Медные трубки, алюминиевое оребрение, корпус из оцинкованной "
                 "стали с порошковой окраской.",
                 "Номинальная теплоотдача указана при разности 15 К между температурой конденсации и температурой "
                 "окружающего воздуха."}},
    {"QTB", {"Конденсаторы с центробежным вентилятором для установки в помещении с отводом воздуха по "
             "воздуховоду. Теплоотдача и расход воздуха зависят от внешнего сопротивления воздуховода; в каталоге "
             "они указаны при 200 и 500 Па."}},
    {"ZTB", {"V-образные конденсаторы большой мощности: два теплообменника, поставленные под углом, и один ряд "
             "осевых вентиляторов над ними. Два контура хладагента."}},
    {"Kelvora-NX", {"Плоские конденсаторы с миниканальным алюминиевым теплообменником: малый объем хладагента и "
                    "масса, рабочее давление 42 бар (в том числе для R410A)."}},
    {"ZTB-NX", {"V-образные конденсаторы с миниканальными теплообменниками, рабочее давление 42 бар."}},
};

std::string WriteCatCondensers(const std::string& source, const std::string& output) {
  std::vector<SourceModel<CondenseModel>> rows;
  if (std::string e = ReadModels(source, kColumns, rows); !e.empty()) return e;
  if (rows.size() > std::size_t(kCondenseMaxModels))
    return "\"" + source + "\": моделей больше " + std::to_string(kCondenseMaxModels);
  DrawingFonts fonts;
  if (!fonts.Error().empty()) return fonts.Error();

  CondenseCatalogue cat;
  std::set<std::string> names;
  Files files;
  std::string err;
  for (auto& [m, where] : rows) {
    if (CondenseSeriesIndex(m.Series) < 0) return where + ": неизвестная серия \"" + m.Series + "\"";
    if (m.Poles != 4 && m.Poles != 6 && m.Poles != 8 && m.Poles != 12) return where + ": полюсов 4, 6, 8 или 12";
    if (m.Name.empty() || !names.insert(m.Name).second) return where + ": имя пустое или уже есть";
    const bool qtb = CondenseIsCentrifugal(m);
    if (qtb && (m.MaxDuct < 200 || m.Q500 <= 0 || m.AirFlow500 <= 0))
      return where + ": центробежной серии нужны сопротивление и значения при 500 Па";
    m.Drawing = DrawingFile(m.Name);

    const int s = CondenseSeriesIndex(m.Series);
    std::string drawing;
    if (!UnitDrawing(fonts, m.Name, std::string("Конденсатор, ") + kCondenseSeries[std::size_t(s)].Type,
                     m.Dimensions, m.Fans, m.FanDiameter, m.Series.rfind("ZTB", 0) == 0 && m.Fans > 4,
                     {"Теплоотдача (R404A/R507, 15 K): " + Dec(m.Q404, 1, true) + " кВт",
                      "Расход воздуха: " + Mm(m.AirFlow) + " м³/ч, вентиляторы: " + std::to_string(m.Fans) + " × Ø" +
                          Mm(m.FanDiameter) + " мм",
                      "Присоединения вход/выход: " + m.Connections, "Масса: " + Dec(m.Mass, 1, true) + " кг"},
                     drawing, err))
      return err;
    files.emplace_back("Drawings/" + m.Drawing, std::move(drawing));
    std::string picture;
    const int kind = qtb ? 3 : m.Series.rfind("ZTB", 0) == 0 ? 1
                                                             : 0;
    if (!UnitPicture(kind, m.Fans, m.Series.find("NX") != std::string::npos ? 0.8 : 0.5, true, picture, err)) return err;
    files.emplace_back("Images/" + m.Drawing, std::move(picture));
    cat.Models.push_back(std::move(m));
  }

  std::string none;
  if (!NoDrawing(fonts, none, err)) return err;
  files.emplace_back("Drawings/None.pdf", std::move(none));
  for (std::size_t s = 0; s < kCondenseSeries.size(); ++s) {
    const CondenseSeries& series = kCondenseSeries[s];
    std::vector<std::vector<std::string>> table{{"Модель", "Q, кВт", "Воздух, м³/ч", "Вент.", "дБ(А)", "бар", "EUR"}};
    int fans = 1;
    for (const CondenseModel& m : cat.Models)
      if (m.Series == series.Code) {
        table.push_back({m.Name, Dec(m.Q404, 1, true), Mm(m.AirFlow), std::to_string(m.Fans), Dec(m.Noise, 1, true),
                         Mm(m.MaxPressure), Mm(m.Price)});
        fans = std::max(fans, int(m.Fans));
      }
    const std::string code = series.Code;
    const int kind = code == "QTB" ? 3 : code.rfind("ZTB", 0) == 0 ? 1
                                                                   : 0;
    if (!AddSeriesFiles(fonts, code, series.Description, std::string("Серия ") + series.Code + " — " + series.Type,
                        kAbout.at(series.Code), table, kind, std::min(fans, 4),
                        code.find("NX") != std::string::npos ? 0.8 : 0.5, files, err))
      return err;
  }

  const fs::path dir = fs::path(output).parent_path();
  if (!WriteFiles(dir.string(), files, err)) return err;
  if (!WriteCondenseCatalogue(output, cat, err)) return err;
  return {};
}

const bool reg = RegisterKind("catcondensers", &WriteCatCondensers);

}  // namespace
}  // namespace coolsel::datagen
