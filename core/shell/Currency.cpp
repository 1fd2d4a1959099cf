#include "shell/Currency.h"

#include "numerics/LazyModule.h"
#include "shell/CurrencyHttp.h"

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <pugixml.hpp>

namespace coolsel {

namespace {

const std::string kService = "Сервис курсов валют";

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

// The answer's own encoding: its XML declaration, UTF-8 without one. The bytes are read as
// Latin-1 here, which maps every byte and so cannot fail on the encoding itself.
std::string DeclaredEncoding(std::string_view body) {
  if (body.substr(0, 3) == "\xEF\xBB\xBF") return "utf-8";
  const std::size_t end = body.find("?>");
  if (body.substr(0, 5) != "<?xml" || end == std::string_view::npos) return "utf-8";
  pugi::xml_document doc;
  const std::string decl(body.substr(0, end + 2));
  doc.load_buffer(decl.data(), decl.size(), pugi::parse_declaration, pugi::encoding_latin1);
  const char* enc = doc.first_child().attribute("encoding").value();
  return *enc ? Lower(enc) : "utf-8";
}

std::string ToUtf8(std::string_view body, const std::string& encoding) {
  if (encoding == "utf-8" || encoding == "utf8") return std::string(body);
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == iconv_t(-1)) {
    // The name comes from the answer: shown only when it looks like one.
    const bool shown = encoding.size() <= 40 && encoding.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.:") ==
                                                    std::string::npos;
    throw CurrencyError(kService + " ответил в неизвестной кодировке" + (shown ? " \"" + encoding + "\"" : ""));
  }
  std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
  std::string out;
  char buf[4096];
  char* in = const_cast<char*>(body.data());
  std::size_t inLeft = body.size();
  while (inLeft > 0) {
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, std::size_t(o - buf));
    if (r == std::size_t(-1) && errno != E2BIG) {
      // A byte the code page does not define: shown as "?", the rest still read.
      out += '?';
      ++in;
      --inLeft;
    }
  }
  return out;
}

}  // namespace

std::string CurrencyDate(int day, int month, int year) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
  return buf;
}

std::string CurrencyEndpoint(const char* variableValue) {
  return variableValue && *variableValue ? variableValue : kCurrencyDefaultEndpoint;
}

std::string CurrencyUrl(std::string_view endpoint, std::string_view date) {
  while (!endpoint.empty() && endpoint.back() == '/') endpoint.remove_suffix(1);
  return std::string(endpoint) + "/scripts/XML_daily.asp?date_req=" + std::string(date);
}

std::vector<std::string> ParseCurrencyRates(std::string_view body) {
  // Bounded before anything is built: a hostile answer of tiny elements would otherwise take
  // some hundred bytes of tree per element.
  if (body.size() > kCurrencyMaxAnswerBytes)
    throw CurrencyError(kService + " прислал ответ больше " + std::to_string(kCurrencyMaxAnswerBytes) + " байт");
  const std::string text = ToUtf8(body, DeclaredEncoding(body));
  std::size_t tags = 0;
  for (const char ch : text) tags += ch == '<';
  if (tags > kCurrencyMaxAnswerTags)
    throw CurrencyError(kService + " прислал ответ из " + std::to_string(tags) + " элементов разметки, а не больше " +
                        std::to_string(kCurrencyMaxAnswerTags) + "; такой ответ не читается");
  pugi::xml_document doc;
  // pugixml replaces only the five predefined and numeric character references, so declared
  // entities are never expanded; an answer with a DTD at all is refused, as the service never sends one.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  if (!parsed)
    throw CurrencyError(kService + " прислал ответ, который не является XML (" + parsed.description() +
                        ", байт " + std::to_string(parsed.offset) + ")");
  for (pugi::xml_node n : doc.children())
    if (n.type() == pugi::node_doctype)
      throw CurrencyError(kService + " прислал ответ с объявлением DTD; такой ответ не читается");
  const pugi::xml_node root = doc.child("ValCurs");
  if (!root) throw CurrencyError("В ответе сервиса курсов валют нет элемента \"ValCurs\"");
  std::vector<std::string> lines;
  for (pugi::xml_node c : root.children())
    if (c.type() == pugi::node_element)
      lines.push_back(std::string(c.child_value("Name")) + " = " + c.child_value("Value"));
  return lines;
}

std::vector<std::string> FetchCurrencyRates(const CurrencyRequest& request) {
  // libcurl with its TLS and name libraries loads only when rates are fetched.
  std::string error;
  auto get = reinterpret_cast<CurrencyGet>(LazyModuleSymbol("coolsel-http", kCurrencyGetSymbol, error));
  if (!get) throw CurrencyError("Запрос курсов валют невозможен: " + error);
  std::string body;
  get(request, CurrencyUrl(request.endpoint, request.date), body);
  return ParseCurrencyRates(body);
}

}  // namespace coolsel
