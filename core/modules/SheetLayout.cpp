#include "modules/SheetLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numerics/Lang.h"

namespace coolsel {
namespace {

// x rounded to the nearest integer, halves to the even neighbour.
int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

// Byte length of the UTF-8 character starting at s[i].
std::size_t CharBytes(const std::string& s, std::size_t i) {
  std::size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// The longest head of `word` (at least one character) no wider than `room`.
std::size_t FittingHead(const std::string& word, int room, int fontHeight, const SheetTextWidth& width) {
  std::size_t end = CharBytes(word, 0);
  while (end < word.size()) {
    const std::size_t next = end + CharBytes(word, end);
    if (width(word.substr(0, next), fontHeight) > room) break;
    end = next;
  }
  return end;
}

}  // namespace

std::string SheetFormat::F(double v, int precision, int digits) const {
  return FormatFixed(v, precision, digits, sep);
}

std::string SheetFormat::G(double v) const {
  if (!std::isfinite(v)) return FormatGeneral(v, sep);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return FormatGeneral(std::strtod(buf, nullptr), sep);
}

Sheet TechTableSheet(const TTechar& table, const std::string& dateTime) {
  // Row 15 of the grid holds the design's name, below the heading row the table lacks.
  Sheet sheet = TechTableSheet(table, 14, dateTime);
  sheet.Lines.insert(sheet.Lines.begin(), {"Параметр", "Значение"});
  return sheet;
}

Sheet TechTableSheet(const TTechar& table, int nameRow, const std::string& dateTime) {
  Sheet sheet;
  sheet.BreakMargin = 40;
  sheet.BreakHalves = 2;
  // The fourth letter of "расcчитано" is Latin.
  sheet.Title = table.getString(nameRow).value +
                " рас"
                "c"
                "читано " +
                dateTime;
  for (const TecharString& line : table.list) sheet.Lines.push_back(line);
  return sheet;
}

int SheetMeasures::u() const { return Nearest(h / 3.2); }

int SheetMeasures::right() const { return std::min(W - 15 * u(), W - offX); }

int SheetBodyFontHeight(const SheetMeasures& m) { return Nearest(1.2 * m.h); }

SheetLetterhead LetterheadIn(int lang) {
  TLanguageTable L;
  L.SetLanguage(lang);
  return {{L.MakerWord1, L.MakerWord2, L.MakerWord3},
          {L.MakerPostalAddress, L.MakerStreet, L.MakerOffice, L.MakerPhoneFax, L.MakerWebMail}};
}

SheetLetterhead RussianLetterhead() { return LetterheadIn(0); }

int Utf8Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> WrapSheetText(const std::string& text, int room, int fontHeight,
                                       const SheetTextWidth& width) {
  if (text.empty() || width(text, fontHeight) <= room) return {text};
  std::vector<std::string> pieces;
  std::string current;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t blank = text.find(' ', i);
    std::string word = text.substr(i, blank == std::string::npos ? std::string::npos : blank - i);
    i = blank == std::string::npos ? text.size() : blank + 1;
    if (word.empty()) continue;
    const std::string joined = current.empty() ? word : current + " " + word;
    if (width(joined, fontHeight) <= room) {
      current = joined;
      continue;
    }
    if (!current.empty()) pieces.push_back(current);
    // A word wider than the whole room goes in pieces of what fits.
    while (width(word, fontHeight) > room) {
      const std::size_t head = FittingHead(word, room, fontHeight, width);
      if (head >= word.size()) break;
      pieces.push_back(word.substr(0, head));
      word.erase(0, head);
    }
    current = word;
  }
  if (!current.empty()) pieces.push_back(current);
  if (pieces.empty()) pieces.push_back({});
  return pieces;
}

void DrawSheetHeader(SheetPage& page, const SheetMeasures& m, const SheetLetterhead& head,
                     const SheetTextWidth& width) {
  const int u = m.u(), h = m.h;
  auto line = [&](int x1, int y1, int x2, int y2, int pen) {
    page.segments.push_back({x1, y1, x2, y2, pen, kSheetBlue});
  };
  // The triangle and its hatching.
  line(5 * u, 5 * u, 5 * u, 25 * u, h / 4);
  line(5 * u, 25 * u, 25 * u, 25 * u, h / 4);
  line(25 * u, 25 * u, 5 * u, 5 * u, h / 4);
  // A font under 4 pixels would give a step of 0 and the hatching would never end.
  const int step = std::max(1, h / 4);
  int y = 5 * u;
  do {
    y += step;
    line(5 * u, y, y - h / 8, y, h / 4);
  } while (y < 25 * u - h / 4);
  // The maker's name, a word on each of three underlined steps.
  const int big = Nearest(1.5 * h);
  const int steps[3] = {12, 19, 25};
  for (int i = 0; i < 3; ++i) {
    const int k = steps[i];
    page.texts.push_back({k * u, k * u - big, head.words[std::size_t(i)], big, kSheetBlue});
    line(k * u, k * u, 50 * u, k * u, h / 8);
  }
  line(5 * u, 26 * u, m.W - 15 * u, 26 * u, h / 8);
  // The contact lines, right-aligned.
  for (int i = 0; i < 5; ++i) {
    const std::string& text = head.contacts[std::size_t(i)];
    page.texts.push_back({m.W - 15 * u - width(text, h), (5 + 4 * i) * u, text, h, kSheetBlue});
  }
}

SheetLayout LayoutSheet(const Sheet& sheet, const SheetMeasures& m, const SheetLetterhead& head,
                        const std::string& dateTime, const SheetTextWidth& width) {
  SheetLayout out;
  out.title = sheet.Title;
  const int body = SheetBodyFontHeight(m);
  const int top = m.offY + 9 * m.h;
  const int valueX = m.offX + 80 * m.w;
  const SheetLetterhead& letterhead = sheet.Head ? *sheet.Head : head;
  auto newPage = [&] {
    out.pages.emplace_back();
    DrawSheetHeader(out.pages.back(), m, letterhead, width);
  };
  auto text = [&](int x, int y, const std::string& s) {
    out.pages.back().texts.push_back({x, y, s, body, kSheetBlack});
  };

  newPage();
  int y = top;
  const int labelWidth = width(sheet.DateLabel, body);
  text(m.W / 3 - labelWidth / 2, y, sheet.DateLabel);
  text(m.W / 3 + labelWidth / 2, y, dateTime);
  y += sheet.HeadingLines * m.h + m.half();
  text(m.W / 2 - width(sheet.Heading, body) / 2, y, sheet.Heading);

  auto nextLine = [&] {
    if (m.P - sheet.BreakMargin < y + sheet.BreakHalves * m.half()) {
      newPage();
      y = top;
    } else {
      y += m.h + m.half();
    }
  };
  for (const TecharString& line : sheet.Lines) {
    if (sheet.PageBreakMarks && line.parameter == "np") {
      newPage();
      y = top;
      continue;
    }
    nextLine();
    if (!line.parameter.empty()) text(m.offX + 5 * m.w, y, line.parameter);
    if (line.value.empty()) continue;
    for (int t = Utf8Length(line.parameter) + 5; t <= 73; ++t) text(m.offX + (t + 5) * m.w, y, ".");
    const std::vector<std::string> pieces = WrapSheetText(line.value, m.right() - valueX, body, width);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) nextLine();
      text(valueX, y, pieces[i]);
    }
  }
  return out;
}

}  // namespace coolsel
