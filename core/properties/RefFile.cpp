#include "properties/RefFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "shell/DataRoot.h"

namespace coolsel {

namespace {

constexpr int kTextCapacity = 200;
// Counts beyond these cannot come from a workbook (it holds at most 500 rows and 500 isobars)
// and would only make the reader allocate for nothing.
constexpr int32_t kMaxRows = 100000;

void WriteText(BinaryWriter& w, const std::string& text, const std::string& tail) {
  const std::string bytes = Utf8ToCp1251(text);
  if (bytes.size() + tail.size() == std::size_t(kTextCapacity)) {
    w.u8(static_cast<uint8_t>(bytes.size()));
    w.bytes() += bytes;
    w.bytes() += tail;
  } else {
    w.str(text, kTextCapacity);
  }
}

std::string ReadText(BinaryReader& r, std::string& tail) {
  const int len = r.u8();
  std::string raw(kTextCapacity, '\0');
  for (char& c : raw) c = static_cast<char>(r.u8());
  if (len > kTextCapacity) {
    r.fail("длина строки " + std::to_string(len) + " больше ее поля (" + std::to_string(kTextCapacity) + ")");
    return {};
  }
  tail = raw.substr(std::size_t(len));
  if (tail.find_first_not_of('\0') == std::string::npos) tail.clear();
  return Cp1251ToUtf8(std::string_view(raw).substr(0, std::size_t(len)));
}

// Element k of a column, 0 when a table filled by hand left it short.
double At(const realmass& v, std::size_t k) { return k < v.size() ? v[k] : 0.0; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Where the first value that is not a finite number sits (rows, isobars and columns counted
// from 1, as in the workbook); empty when all are numbers.
std::string NonFiniteValue(const TRef& ref) {
  const SatPropline& s = ref.SatProp;
  const std::pair<const char*, double> constants[] = {
      {"MolarMass", s.MolarMass},
      {"TriplePtTemperature", s.TriplePtTemperature},
      {"NormalBoilingPoint", s.NormalBoilingPoint},
      {"CPTemperature", s.CPTemperature},
      {"CPPressure", s.CPPressure},
      {"CPDensity", s.CPDensity},
      {"GWP", s.GWP}};
  for (const auto& [name, v] : constants)
    if (!std::isfinite(v)) return std::string("поле ") + name;
  for (std::size_t k = 0; k < std::size_t(std::max(s.length, 0)); ++k)
    for (std::size_t c = 0; c < 22; ++c)
      if (!std::isfinite((s.*kSatColumns[c])[k]))
        return "строка насыщения " + std::to_string(k + 1) + ", столбец " + std::to_string(c + 1);
  const PropLine& p = ref.Prop;
  for (std::size_t t = 0; t < std::size_t(std::max(p.ntables, 0)); ++t)
    for (std::size_t k = 0; k < std::size_t(std::max(p.nlines, 0)); ++k)
      for (std::size_t c = 0; c < 11; ++c)
        if (!std::isfinite((p.*kPropColumns[c])[t][k]))
          return "изобара " + std::to_string(t + 1) + ", точка " + std::to_string(k + 1) + ", столбец " +
                 std::to_string(c + 1);
  return {};
}

}  // namespace

std::string EncodeRefFile(const TRef& ref) {
  const SatPropline& s = ref.SatProp;
  const PropLine& p = ref.Prop;
  const int32_t length = std::max(s.length, 0), ntables = std::max(p.ntables, 0), nlines = std::max(p.nlines, 0);
  BinaryWriter w;
  w.bytes().reserve(kRefHeaderSize + std::size_t(length) * kRefSatRowSize +
                    std::size_t(ntables) * std::size_t(nlines) * kRefPointSize);
  w.i32(length);
  w.i32(ntables);
  w.i32(nlines);
  WriteText(w, s.RefName, s.imageTails[0]);
  for (double v : {s.MolarMass, s.TriplePtTemperature, s.NormalBoilingPoint, s.CPTemperature, s.CPPressure,
                   s.CPDensity, s.GWP})
    w.f64(v);
  WriteText(w, s.ASHRAE, s.imageTails[1]);
  for (std::size_t k = 0; k < std::size_t(length); ++k)
    for (SatColumn col : kSatColumns) w.f64(At(s.*col, k));
  for (std::size_t t = 0; t < std::size_t(ntables); ++t)
    for (std::size_t k = 0; k < std::size_t(nlines); ++k)
      for (PropColumn col : kPropColumns) w.f64(t < (p.*col).size() ? At((p.*col)[t], k) : 0.0);
  return std::move(w.bytes());
}

bool DecodeRefFile(const std::string& fileName, std::string_view bytes, TRef& ref, std::string& error) {
  BinaryReader r(fileName, bytes);
  const int32_t length = r.i32(), ntables = r.i32(), nlines = r.i32();
  if (r.ok()) {
    for (auto [value, field] : {std::pair{length, "length"}, std::pair{ntables, "ntables"}, std::pair{nlines, "nlines"}})
      if (value < 0 || value > kMaxRows) {
        r.fail(std::string("поле ") + field + " = " + std::to_string(value) + " вне допустимых 0…" +
               std::to_string(kMaxRows) + " — это не файл хладагента");
        break;
      }
  }
  if (r.ok()) {
    const uint64_t need = uint64_t(kRefHeaderSize) + uint64_t(length) * kRefSatRowSize +
                          uint64_t(ntables) * uint64_t(nlines) * kRefPointSize;
    if (need != bytes.size()) {
      r.fail("размер " + std::to_string(bytes.size()) + " байт не отвечает заголовку (строк насыщения " +
             std::to_string(length) + ", изобар " + std::to_string(ntables) + " по " + std::to_string(nlines) +
             " точек: нужно " + std::to_string(need) + " байт)" +
             (need > bytes.size() ? " — файл обрезан" : " — лишние байты в конце"));
    }
  }
  TRef out;
  SatPropline& s = out.SatProp;
  if (r.ok()) {
    s.RefName = ReadText(r, s.imageTails[0]);
    for (double* v : {&s.MolarMass, &s.TriplePtTemperature, &s.NormalBoilingPoint, &s.CPTemperature, &s.CPPressure,
                      &s.CPDensity, &s.GWP})
      *v = r.f64();
    s.ASHRAE = ReadText(r, s.imageTails[1]);
  }
  if (r.ok()) {
    out.SetSPLenght(length);
    out.SetPropLenghts(ntables, nlines);
    for (std::size_t k = 0; k < std::size_t(length); ++k)
      for (SatColumn col : kSatColumns) (s.*col)[k] = r.f64();
    for (std::size_t t = 0; t < std::size_t(ntables); ++t)
      for (std::size_t k = 0; k < std::size_t(nlines); ++k)
        for (PropColumn col : kPropColumns) (out.Prop.*col)[t][k] = r.f64();
  }
  if (r.ok()) {
    const std::string where = NonFiniteValue(out);
    if (!where.empty()) r.fail(where + ": не число (NaN или бесконечность)");
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  ref = std::move(out);
  return true;
}

ReadStatus LoadRefFile(const std::string& path, TRef& ref, std::string& error) {
  std::string bytes;
  const ReadStatus st = ReadWholeFile(path, bytes, error, std::size_t(1) << 30);
  if (st != ReadStatus::Ok) return st;
  return DecodeRefFile(path, bytes, ref, error) ? ReadStatus::Ok : ReadStatus::Failed;
}

std::string RefFileName(const std::string& refName) { return "mass" + refName + ".ref"; }

bool CheckRefName(const std::string& refName, std::string& error) {
  if (refName.empty()) {
    error = "Имя хладагента (RefName) пусто: файлу хладагента нужно имя";
    return false;
  }
  if (refName == "." || refName == "..") {
    error = "Имя хладагента \"" + refName + "\" не годится для имени файла";
    return false;
  }
  for (char c : refName) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|') {
      error = "Имя хладагента \"" + refName + "\" содержит символ, недопустимый в имени файла";
      return false;
    }
  }
  if (Utf8ToCp1251(refName).size() > std::size_t(kTextCapacity)) {
    error = "Имя хладагента длиннее 200 символов";
    return false;
  }
  return true;
}

std::string RefFilePath(const std::string& refdataFolder, const std::string& refName) {
  return (std::filesystem::path(refdataFolder) / RefFileName(refName)).string();
}

std::vector<std::string> ListRefrigerants(const std::string& refdataFolder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  // The user's own refrigerants beside the installed ones.
  for (const std::string& folder : OverlayFolders(ProcessDataOverlay(), refdataFolder)) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string file = it->path().filename().string();
      if (file.size() <= 8 || !file.starts_with("mass") || !file.ends_with(".ref")) continue;
      std::error_code fe;
      if (!it->is_regular_file(fe)) continue;
      std::string name = file.substr(4, file.size() - 8);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                 [](char x, char y) { return Upper(x) == Upper(y); });
    if (m.first == a.end() || m.second == b.end()) return a.size() != b.size() ? a.size() < b.size() : a < b;
    return Upper(*m.first) < Upper(*m.second);
  });
  return names;
}

bool SaveRefrigerant(const TRef& ref, const std::string& refdataFolder, std::string& savedPath, std::string& error) {
  if (!CheckRefName(ref.SatProp.RefName, error)) return false;
  std::error_code ec;
  std::filesystem::create_directories(refdataFolder, ec);
  if (ec) {
    error = "Не удается создать папку \"" + refdataFolder + "\": " + ec.message();
    return false;
  }
  savedPath = RefFilePath(refdataFolder, ref.SatProp.RefName);
  return ref.Savetofile(savedPath, error);
}

}  // namespace coolsel
