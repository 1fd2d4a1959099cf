#include "DesignSource.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "numerics/BinaryIO.h"

namespace coolsel::datagen {

double Round(double v, double step) {
  return step >= 1 ? std::round(v / step) * step : std::round(v / step) / std::round(1 / step);
}

double RoundTimesStep(double v, double step) { return std::round(v / step) * step; }

std::string Mm(double v) { return std::to_string(long(std::lround(v))); }

std::string Dec(double v, int digits, bool comma) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(digits);
  o << v;
  std::string s = o.str();
  if (comma) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// ---- Fields ----

void FieldReader::Fail(const std::string& what) {
  if (err.empty()) err = where + ": " + what;
}

const json* FieldReader::Find(const json& model, const char* key) const {
  if (model.contains(key)) return &model[key];
  if (series && series->contains(key)) return &(*series)[key];
  return nullptr;
}

double FieldReader::Number(const json& model, const char* key, double lo, double hi) {
  const json* v = Find(model, key);
  if (!v || !v->is_number()) {
    Fail("нет числа \"" + std::string(key) + "\"");
    return 0;
  }
  const double x = v->get<double>();
  if (!(x >= lo && x <= hi))
    Fail("\"" + std::string(key) + "\" = " + std::to_string(x) + " вне " + std::to_string(lo) + "…" +
         std::to_string(hi));
  return x;
}

int FieldReader::Integer(const json& model, const char* key, int lo, int hi) {
  const json* v = Find(model, key);
  if (!v || !v->is_number_integer()) {
    Fail("нет целого \"" + std::string(key) + "\"");
    return 0;
  }
  const int x = v->get<int>();
  if (x < lo || x > hi)
    Fail("\"" + std::string(key) + "\" = " + std::to_string(x) + " вне " + std::to_string(lo) + "…" +
         std::to_string(hi));
  return x;
}

std::string FieldReader::Text(const json& model, const char* key) {
  const json* v = Find(model, key);
  if (!v || !v->is_string()) {
    Fail("нет текста \"" + std::string(key) + "\"");
    return {};
  }
  std::string s = v->get<std::string>();
  const std::string stored = Utf8ToCp1251(s);
  if (stored.size() > 100 || Cp1251ToUtf8(stored) != s)
    Fail("\"" + std::string(key) + "\" длиннее 100 знаков или не записывается в Windows-1251");
  return s;
}

bool FieldReader::Flag(const json& model, const char* key) {
  const json* v = Find(model, key);
  if (!v) return false;
  if (!v->is_boolean()) {
    Fail("\"" + std::string(key) + "\" должно быть true или false");
    return false;
  }
  return v->get<bool>();
}

std::string ReadNameAndType(FieldReader& r, const json& model, const json& series, const char* typeKey,
                            FanCoilProperty& d, std::string& type) {
  d.Name = r.Text(model, "Name");
  type = r.Text(series, typeKey);
  if (!r.err.empty()) return r.err;
  if (type != "I" && type != "V") return r.where + ": \"" + typeKey + "\" должен быть \"I\" или \"V\"";
  d.CoilNumber = type == "V" ? 2 : 1;
  return {};
}

// ---- The document ----

std::string ForEachModel(const std::string& source, const SourceKeys& keys, const SeriesCheck& checkSeries,
                         const ModelVisit& each) {
  std::ifstream in(source);
  if (!in) return "не удается открыть \"" + source + "\"";
  const json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) return "\"" + source + "\": ошибка синтаксиса JSON";
  if (!doc.is_object() || !doc.contains("series") || !doc["series"].is_array())
    return "\"" + source + "\": ожидается объект с массивом \"series\"";
  for (std::size_t si = 0; si < doc["series"].size(); ++si) {
    const json& series = doc["series"][si];
    const std::string sw = "\"" + source + "\", серия " + std::to_string(si);
    if (!series.is_object()) return sw + ": ожидается объект";
    for (auto& [k, v] : series.items())
      if (!keys.series.count(k)) return sw + ": неизвестное поле \"" + k + "\"";
    if (checkSeries)
      if (std::string e = checkSeries(series, sw); !e.empty()) return e;
    if (!series.contains("models") || !series["models"].is_array() || series["models"].empty())
      return sw + ": нет массива \"models\"";
    for (std::size_t mi = 0; mi < series["models"].size(); ++mi) {
      const json& model = series["models"][mi];
      const std::string where = sw + ", модель " + std::to_string(mi);
      if (!model.is_object()) return where + ": ожидается объект";
      for (auto& [k, v] : model.items())
        if (!keys.model.count(k)) return where + ": неизвестное поле \"" + k + "\"";
      if (std::string e = each(series, model, where); !e.empty()) return e;
    }
  }
  return {};
}

std::string LoadFans(const std::filesystem::path& root, FanArray& fans) {
  std::string err;
  const std::string file = (root / kFanFileName).string();
  if (ReadFanFile(file, fans, err) != ReadStatus::Ok)
    return err.empty() ? "нет каталога вентиляторов \"" + file + "\"" : err;
  return {};
}

// ---- Coils ----

std::string ReadCoil(FieldReader& r, const json& model, const CoilLimits& lim, Geometry& g) {
  g.DnarX = r.Number(model, "DnarX", 6, 20) / 1000;
  g.WallTickX = r.Number(model, "WallTickX", 0.2, 1.5) / 1000;
  g.Sfx = r.Number(model, "Sfx", 15, 60) / 1000;
  g.Sdx = r.Number(model, "Sdx", 12, 60) / 1000;
  g.Configurationx = r.Integer(model, "Configurationx", 0, 1);
  g.FinStepX = r.Number(model, "FinStepX", lim.finStepLo, lim.finStepHi) / 1000;
  g.TicknessLamX = r.Number(model, "TicknessLamX", 0.08, lim.finThickHi) / 1000;
  g.LamelTypex = r.Integer(model, "LamelTypex", 0, 2);
  g.Ntubex = r.Integer(model, "Ntubex", 4, lim.tubesHi);
  g.Nrowsx = r.Integer(model, "Nrowsx", 1, lim.rowsHi);
  g.InCountX = r.Integer(model, "InCountX", 1, lim.circuitsHi);
  g.FinLengthx = r.Number(model, "FinLengthx", 300, lim.lengthHi) / 1000;
  g.ThermocondTr = 385, g.DensityTr = 8900;    // copper tubes
  g.ThermocondLam = 230, g.DensityLam = 2710;  // aluminium fins
  g.SetFactors();
  if (!r.err.empty()) return r.err;
  if (g.TubesPerCoil() % g.InCountX != 0)
    return r.where + ": трубки (" + std::to_string(g.TubesPerCoil()) + ") не делятся поровну на " +
           std::to_string(g.InCountX) + " заходов";
  return {};
}

std::string ReadAirSide(FieldReader& r, const json& model, const FanArray& fans, const AirLimits& lim,
                        FanCoilProperty& d, double& fanD) {
  if (model.contains("AirFlow_m3h")) {
    d.AirMethod = kAirFlowGiven;
    d.AirFlowx = r.Number(model, "AirFlow_m3h", 1000, lim.airFlowHi) / 3600;
    d.FanNumber = r.Integer(model, "FanNumber", 1, lim.givenFansHi);
    d.CoilPower = r.Number(model, "CoilPower", lim.powerLo, lim.powerHi);
    d.NoiseLevel = r.Number(model, "NoiseLevel", 20, lim.noiseHi);
    fanD = r.Number(model, "fanDiameter", 300, lim.fanDHi);
    return r.err;
  }
  const std::string name = r.Text(model, "fan");
  const int count = r.Integer(model, "FanNumber", 1, lim.fansHi);
  if (!r.err.empty()) return r.err;
  const int k = FindFan(fans, name);
  if (k < 0) return r.where + ": вентилятора \"" + name + "\" нет в " + kFanFileName;
  d.SetFans(fans[std::size_t(k)], count);
  d.CoilPower = lim.roundPower(count * d.FanProp.MaxPower, 0.01);
  d.NoiseLevel = std::nearbyint(10 * std::log10(double(count)) + d.FanProp.NoiseLevel);
  fanD = d.FanProp.Diametr;
  return {};
}

Pipe LiquidHeaderPipe(const Geometry& g, int inlets, const Pipe* pipes, std::size_t n) {
  constexpr double kPi = 3.14159265358979323846;
  const double di = g.InnerDiameter();
  const double flow = g.InCountX * kPi / 4 * di * di * kTubeVelocity / inlets;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = pipes[i].Inner() / 1000;
    if (flow / (kPi / 4 * d * d) <= kHeaderVelocity) return pipes[i];
  }
  return pipes[n - 1];
}

}  // namespace coolsel::datagen
