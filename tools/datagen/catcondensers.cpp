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

const std::vector<Column> kColumns{
    {"series", Column::Text, 0, 0, 255},      {"poles", Column::Integer, 4, 12},
    {"model", Column::Text, 0, 0, 255},       {"Q404", Column::Number, 0, 2000},
    {"Q407C", Column::Number, 0, 2000},       {"Q410A", Column::Number, 0, 2000},
    {"Q134a", Column::Number, 0, 2000},       {"Q22", Column::Number, 0, 2000},
    {"airflow", Column::Number, 100, 1e6},    {"fans", Column::Integer, 1, 20},
    {"fanpower", Column::Number, 10, 10000},  {"surface", Column::Number, 0, 1e5},
    {"volume", Column::Number, 0, 1e4},       {"noise", Column::Number, 10, 120},
    {"dimensions", Column::Text, 0, 0, 255},  {"connections", Column::Text, 0, 0, 255},
    {"mass", Column::Number, 1, 1e5},         {"price", Column::Number, 1, 1e6},
    {"fandiameter", Column::Number, 100, 2000}, {"current", Column::Number, 0, 100},
    {"voltage", Column::Number, 100, 1000},   {"fantype", Column::Text, 0, 0, 255},
    {"maxpressure", Column::Number, 10, 100}, {"maxduct", Column::Number, 0, 2000},
    {"Q500", Column::Number, 0, 2000},        {"airflow500", Column::Number, 0, 1e6},
    {"availability", Column::Integer, 0, 9},  {"circuits", Column::Integer, 1, 2},
    {"connection", Column::Integer, 0, 3},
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
  std::vector<Row> rows;
  if (std::string e = ReadTableSource(source, kColumns, rows); !e.empty()) return e;
  if (rows.size() > std::size_t(kCondenseMaxModels))
    return "\"" + source + "\": моделей больше " + std::to_string(kCondenseMaxModels);
  DrawingFonts fonts;
  if (!fonts.Error().empty()) return fonts.Error();

  CondenseCatalogue cat;
  std::set<std::string> names;
  std::vector<std::pair<std::string, std::string>> files;
  std::string err;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const std::string where = "\"" + source + "\", строка " + std::to_string(i + 1);
    CondenseModel m;
    m.Series = r.Txt[0];
    if (CondenseSeriesIndex(m.Series) < 0) return where + ": неизвестная серия \"" + m.Series + "\"";
    m.Poles = int32_t(r.Num[1]);
    if (m.Poles != 4 && m.Poles != 6 && m.Poles != 8 && m.Poles != 12) return where + ": полюсов 4, 6, 8 или 12";
    m.Name = r.Txt[2];
    if (m.Name.empty() || !names.insert(m.Name).second) return where + ": имя пустое или уже есть";
    m.Q404 = r.Num[3];
    m.Q407C = r.Num[4];
    m.Q410A = r.Num[5];
    m.Q134a = r.Num[6];
    m.Q22 = r.Num[7];
    m.AirFlow = r.Num[8];
    m.Fans = int32_t(r.Num[9]);
    m.FanPower = r.Num[10];
    m.Surface = r.Num[11];
    m.Volume = r.Num[12];
    m.Noise = r.Num[13];
    m.Dimensions = r.Txt[14];
    m.Connections = r.Txt[15];
    m.Mass = r.Num[16];
    m.Price = r.Num[17];
    m.FanDiameter = r.Num[18];
    m.Current = r.Num[19];
    m.Voltage = r.Num[20];
    m.FanType = r.Txt[21];
    m.MaxPressure = r.Num[22];
    m.MaxDuct = r.Num[23];
    m.Q500 = r.Num[24];
    m.AirFlow500 = r.Num[25];
    m.Availability = int32_t(r.Num[26]);
    m.Circuits = int32_t(r.Num[27]);
    m.Connection = int32_t(r.Num[28]);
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
    const int kind = qtb ? 3 : m.Series.rfind("ZTB", 0) == 0 ? 1 : 0;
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
    std::string pdf, png;
    if (!SeriesDescription(fonts, std::string("Серия ") + series.Code + " — " + series.Type, kAbout.at(series.Code),
                           table, pdf, err))
      return err;
    const std::string code = series.Code;
    const int kind = code == "QTB" ? 3 : code.rfind("ZTB", 0) == 0 ? 1 : 0;
    if (!UnitPicture(kind, std::min(fans, 4), code.find("NX") != std::string::npos ? 0.8 : 0.5, false, png, err)) return err;
    files.emplace_back(fs::path(series.Description).filename().string().insert(0, "Descriptions/"), std::move(pdf));
    files.emplace_back("Images/Series/" + code + ".png", std::move(png));
  }

  const fs::path dir = fs::path(output).parent_path();
  if (!WriteFiles(dir.string(), files, err)) return err;
  if (!WriteCondenseCatalogue(output, cat, err)) return err;
  return {};
}

const bool reg = RegisterKind("catcondensers", &WriteCatCondensers);

}  // namespace
}  // namespace coolsel::datagen
