// The request of shell/Currency.h through libcurl, built as the module "coolsel-http" (see
// CurrencyHttp.h).
#include "shell/CurrencyHttp.h"

#include <curl/curl.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "numerics/LazyModule.h"

namespace coolsel {

namespace {

const std::string kService = "Сервис курсов валют";

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<std::pair<std::string*, std::size_t>*>(user);
  const std::size_t n = size * count;
  if (sink->first->size() + n > sink->second) return 0;  // curl ends the transfer with a write error
  sink->first->append(data, n);
  return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel && cancel->load() ? 1 : 0;
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

void Get(const CurrencyRequest& request, const std::string& url, std::string& body) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw CurrencyError("Не удалось подготовить запрос курсов валют");
  const long ms = std::lround(request.timeoutSeconds * 1000);
  std::pair<std::string*, std::size_t> sink{&body, request.maxBytes};
  char error[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(
      curl_slist_append(nullptr, "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"),
      curl_slist_free_all);

  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads
  curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");  // cookies kept for the redirects of this request
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, request.cancel);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);

  const CURLcode rc = curl_easy_perform(h);
  switch (rc) {
    case CURLE_OK: break;
    case CURLE_OPERATION_TIMEDOUT:
      throw CurrencyError(kService + " не ответил за " + Seconds(request.timeoutSeconds) + " с (" + url + ")");
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      throw CurrencyError(kService + " прислал ответ больше " + std::to_string(request.maxBytes) + " байт");
    case CURLE_ABORTED_BY_CALLBACK: throw CurrencyError("Запрос курсов валют прерван");
    default:
      throw CurrencyError("Нет связи с сервисом курсов валют (" + url +
                          "): " + (*error ? error : curl_easy_strerror(rc)));
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300)
    throw CurrencyError(kService + " ответил ошибкой HTTP " + std::to_string(status) + " (" + url + ")");
}

}  // namespace

}  // namespace coolsel

COOLSEL_MODULE_ENTRY void coolsel_currency_get(const coolsel::CurrencyRequest& request, const std::string& url,
                                               std::string& body) {
  coolsel::Get(request, url, body);
}
