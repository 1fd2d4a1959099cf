// coolsel-datagen fans SOURCE.json OUTPUT: the fan catalogue "Fans.dcdat" from its readable source
// (data-src/fans/fans.json). The source is checked strictly: a typo must stop the build rather
// than ship a wrong catalogue.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "Datagen.h"
#include "engines/FanCatalogue.h"

namespace coolsel::datagen {
namespace {

using nlohmann::json;

std::string Text(const json& f, const char* key, const std::string& where, std::string& err) {
  if (!f.contains(key) || !f[key].is_string()) {
    err = where + ": нет текста \"" + key + "\"";
    return {};
  }
  std::string s = f[key].get<std::string>();
  std::string stored = Utf8ToCp1251(s);
  if (stored.size() > std::size_t(kFanTextCapacity) || Cp1251ToUtf8(stored) != s)
    err = where + ": \"" + key + "\" длиннее 100 знаков или не записывается в кодировке Windows-1251";
  return s;
}

double Number(const json& f, const char* key, const std::string& where, std::string& err) {
  if (!f.contains(key) || !f[key].is_number()) {
    err = where + ": нет числа \"" + key + "\"";
    return 0;
  }
  return f[key].get<double>();
}

std::string FanFromJson(const json& f, const std::string& where, PropFan& fan) {
  static const std::set<std::string> known{"FanName", "funtype", "Voltage", "Diametr", "Pole",
                                           "MaxPower", "MaxCurrent", "NoiseLevel", "Mass", "curve"};
  if (!f.is_object()) return where + ": ожидается объект";
  for (auto& [k, v] : f.items())
    if (!known.count(k)) return where + ": неизвестное поле \"" + k + "\"";
  std::string err;
  fan.FanName = Text(f, "FanName", where, err);
  fan.funtype = Text(f, "funtype", where, err);
  fan.Voltage = Text(f, "Voltage", where, err);
  fan.Diametr = Number(f, "Diametr", where, err);
  fan.MaxPower = Number(f, "MaxPower", where, err);
  fan.MaxCurrent = Number(f, "MaxCurrent", where, err);
  fan.NoiseLevel = Number(f, "NoiseLevel", where, err);
  fan.Mass = Number(f, "Mass", where, err);
  if (!f.contains("Pole") || !f["Pole"].is_number_integer()) err = where + ": \"Pole\" должно быть целым";
  else
    fan.Pole = f["Pole"].get<int32_t>();
  if (!err.empty()) return err;
  const json& c = f.contains("curve") ? f["curve"] : json();
  if (!c.is_array() || c.empty() || c.size() > std::size_t(kFanMaxPoints))
    return where + ": \"curve\" должна содержать от 1 до 101 точки";
  for (std::size_t i = 0; i < c.size(); ++i) {
    const json& p = c[i];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      return where + ": точка " + std::to_string(i) + " кривой должна быть [расход, давление]";
    fan.VFlow[i] = p[0].get<double>();
    fan.Dp[i] = p[1].get<double>();
    if (i > 0 && fan.VFlow[i] <= fan.VFlow[i - 1])
      return where + ": расход точки " + std::to_string(i) + " кривой не больше предыдущего";
  }
  fan.Count = static_cast<int32_t>(c.size());
  return {};
}

std::string WriteFans(const std::string& source, const std::string& output) {
  std::ifstream in(source);
  if (!in) return "не удается открыть \"" + source + "\"";
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) return "\"" + source + "\": ошибка синтаксиса JSON";
  if (!doc.is_object() || !doc.contains("fans") || !doc["fans"].is_array())
    return "\"" + source + "\": ожидается объект с массивом \"fans\"";
  FanArray list;
  for (std::size_t k = 0; k < doc["fans"].size(); ++k) {
    PropFan fan;
    std::string where = "\"" + source + "\", вентилятор " + std::to_string(k);
    if (std::string err = FanFromJson(doc["fans"][k], where, fan); !err.empty()) return err;
    if (FindFan(list, fan.FanName) >= 0) return where + ": имя \"" + fan.FanName + "\" уже есть";
    list.push_back(std::move(fan));
  }
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::path(output).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string err;
  if (!WriteFanFile(output, list, err)) return err;
  return {};
}

const bool reg = RegisterKind("fans", &WriteFans);

}  // namespace
}  // namespace coolsel::datagen
