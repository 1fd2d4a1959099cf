#include "modules/Climate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>

#include "numerics/Csv.h"

namespace coolsel {

double Climate::Hours() const {
  double h = 0;
  for (const ClimateBin& b : bins) h += b.hours;
  return h;
}

Climate Climate::Shifted(double dt) const {
  Climate c = *this;
  for (ClimateBin& b : c.bins) b.t += dt;
  return c;
}

namespace {

std::string Trim(std::string s) {
  const auto blank = [](unsigned char ch) { return ch == ' ' || ch == '\t'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

// The whole field as one finite number with a decimal point; nothing else is a number.
bool Number(const std::string& field, double& v) {
  const std::string s = Trim(field);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

}  // namespace

bool ParseClimateCsv(std::string_view text, const std::string& fileName, Climate& out,
                     std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::string where = "климат \"" + fileName + "\"";
  const auto fail = [&](int line, const std::string& what) {
    error = where + ", строка " + std::to_string(line) + ": " + what;
    return false;
  };
  Climate c;
  c.name = std::filesystem::path(fileName).stem().string();
  int colT = -1, colHours = -1, colRh = -1;
  std::size_t columns = 0;
  std::map<long long, int> seen;  // class (t in hundredths) -> line
  int line = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view raw = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (Trim(std::string(raw)).empty() || raw.front() == '#') continue;
    CsvRows rows;
    std::string csvError;
    if (!ParseCsv(raw, rows, csvError)) return fail(line, csvError);
    if (rows.size() != 1) return fail(line, "ожидается одна строка таблицы");
    const std::vector<std::string>& f = rows[0];
    if (columns == 0) {
      for (std::size_t i = 0; i < f.size(); ++i) {
        const std::string name = Trim(f[i]);
        int* col = name == "t" ? &colT : name == "hours" ? &colHours
                                     : name == "rh"      ? &colRh
                                                         : nullptr;
        if (!col) return fail(line, "неизвестный столбец \"" + name + "\" (ожидаются t, hours, rh)");
        if (*col >= 0) return fail(line, "столбец \"" + name + "\" указан дважды");
        *col = int(i);
      }
      if (colT < 0 || colHours < 0) return fail(line, "в заголовке нет столбцов t и hours");
      columns = f.size();
      continue;
    }
    if (f.size() != columns)
      return fail(line, "полей " + std::to_string(f.size()) + ", а в заголовке " + std::to_string(columns));
    ClimateBin b;
    if (!Number(f[std::size_t(colT)], b.t)) return fail(line, "t \"" + f[std::size_t(colT)] + "\" не число");
    if (!Number(f[std::size_t(colHours)], b.hours))
      return fail(line, "hours \"" + f[std::size_t(colHours)] + "\" не число");
    if (b.hours < 0) return fail(line, "hours меньше нуля");
    if (colRh >= 0) {
      double rh = 0;
      if (!Number(f[std::size_t(colRh)], rh)) return fail(line, "rh \"" + f[std::size_t(colRh)] + "\" не число");
      if (rh < 0 || rh > 100) return fail(line, "rh вне 0…100 %");
      b.rh = rh / 100;
    }
    const long long key = std::llround(b.t * 100);
    if (const auto it = seen.find(key); it != seen.end())
      return fail(line, "класс t = " + Trim(f[std::size_t(colT)]) + " уже задан в строке " + std::to_string(it->second));
    seen[key] = line;
    c.bins.push_back(b);
  }
  if (columns == 0) {
    error = where + ": нет заголовка t,hours";
    return false;
  }
  if (c.bins.empty() || !(c.Hours() > 0)) {
    error = where + ": нет ни одного часа";
    return false;
  }
  std::sort(c.bins.begin(), c.bins.end(), [](const ClimateBin& a, const ClimateBin& b) { return a.t < b.t; });
  out = std::move(c);
  return true;
}

ReadStatus ReadClimateFile(const std::string& path, Climate& out, std::string& error) {
  std::string text;
  const ReadStatus s = ReadWholeFile(path, text, error, std::size_t(1) << 24);
  if (s != ReadStatus::Ok) return s;
  return ParseClimateCsv(text, path, out, error) ? ReadStatus::Ok : ReadStatus::Failed;
}

std::string ClimateCsv(const Climate& c, const std::string& comment) {
  std::ostringstream o;
  o.precision(15);
  std::istringstream lines(comment);
  for (std::string l; std::getline(lines, l);) o << "# " << l << "\n";
  const bool rh = !c.bins.empty() &&
                  std::all_of(c.bins.begin(), c.bins.end(), [](const ClimateBin& b) { return b.rh.has_value(); });
  o << (rh ? "t,hours,rh\n" : "t,hours\n");
  for (const ClimateBin& b : c.bins) {
    o << b.t << "," << b.hours;
    if (rh) o << "," << std::lround(*b.rh * 100);
    o << "\n";
  }
  return o.str();
}

Climate ClimateFromNormals(const std::array<MonthlyNormal, 12>& months, int samples) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Erbs et al.'s constants: the logistic shape and the four harmonics of the daily profile.
  constexpr double a = 1.698;
  constexpr std::array<double, 4> amp{0.4632, 0.0984, 0.0168, 0.0138};
  constexpr std::array<double, 4> phase{3.805, 0.360, 0.822, 3.513};
  samples = std::max(samples, 1);

  double annual = 0;
  for (const MonthlyNormal& m : months) annual += m.mean / 12;
  double var = 0;
  for (const MonthlyNormal& m : months) var += (m.mean - annual) * (m.mean - annual) / 12;
  const double syr = std::sqrt(var);

  std::array<double, 24> profile{};
  for (int h = 1; h <= 24; ++h) {
    const double ts = 2 * std::numbers::pi * (h - 1) / 24;
    for (int k = 0; k < 4; ++k) profile[std::size_t(h - 1)] += amp[std::size_t(k)] * std::cos((k + 1) * ts - phase[std::size_t(k)]);
  }

  std::map<long long, double> hours;  // whole-degree class -> hours
  for (std::size_t m = 0; m < 12; ++m) {
    const MonthlyNormal& n = months[m];
    const double N = kDays[m];
    const double sm = 1.45 - 0.0290 * n.mean + 0.0664 * syr;
    const double scale = sm * std::sqrt(N) / (2 * a);  // of the logistic distribution
    const double A = n.meanMax - n.meanMin;
    const double weight = N / samples;  // hours of each sampled day's hour
    for (int k = 0; k < samples; ++k) {
      const double p = (k + 0.5) / samples;
      const double day = n.mean + scale * std::log(p / (1 - p));
      for (double f : profile) hours[std::llround(std::floor(day + A * f + 0.5))] += weight;
    }
  }

  // Whole hours by the largest remainders, so that the year keeps its 8 760.
  Climate c;
  double total = 0;
  std::vector<std::pair<double, std::size_t>> rest;
  for (const auto& [t, h] : hours) {
    c.bins.push_back({double(t), std::floor(h), std::nullopt});
    rest.push_back({h - std::floor(h), c.bins.size() - 1});
    total += std::floor(h);
  }
  std::stable_sort(rest.begin(), rest.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  for (std::size_t i = 0; total < 8760 && i < rest.size(); ++i, ++total) c.bins[rest[i].second].hours += 1;
  std::erase_if(c.bins, [](const ClimateBin& b) { return b.hours <= 0; });
  return c;
}

}  // namespace coolsel
