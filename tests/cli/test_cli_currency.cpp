// coolsel-cli currency against a local stand-in of the rate service: the lines, the request's
// date, and a one-line message with exit 3 for every bad answer, within the time-out.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "CliRun.h"
#include "CurrencyStandIn.h"

namespace {

class CliCurrency : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<CurrencyStandIn>(COOLSEL_TEST_DATA "/currency/stand_in.py"); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    if (!server_->running()) GTEST_SKIP() << "python3 could not start the stand-in service";
  }
  static CliRun Currency(const std::string& mode, const std::string& extra = "") {
    return Cli("currency --date 13.12.2026 --endpoint '" + server_->endpoint(mode) + "' " + extra);
  }
  static std::unique_ptr<CurrencyStandIn> server_;
};
std::unique_ptr<CurrencyStandIn> CliCurrency::server_;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(CliCurrency, DailyAnswerInEitherEncoding) {
  const CliRun cp = Currency("ok");
  ASSERT_EQ(cp.code, 0) << cp.err;
  const std::vector<std::string> lines = Lines(cp.out);
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[0], "Австралийский доллар = 39,1980");
  const CliRun utf = Currency("utf8");
  EXPECT_EQ(utf.code, 0) << utf.err;
  EXPECT_EQ(utf.out, cp.out);
}

TEST_F(CliCurrency, RequestCarriesTheDate) {
  const CliRun r = Currency("echo");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "/echo/scripts/XML_daily.asp?date_req=13.12.2026 = 1\n");
}

TEST_F(CliCurrency, BadAnswersEndWithOneLine) {
  const struct {
    const char* mode;
    const char* message;
  } cases[] = {
      {"e500", "HTTP 500"},
      {"html", "XML"},
      {"novalcurs", "ValCurs"},
      {"junk", "XML"},
      {"bomb", "DTD"},
      {"big", "больше"},
      {"silent", "не ответил за 1 с"},
  };
  for (const auto& c : cases) {
    const CliRun r = Currency(c.mode, "--timeout 1");
    EXPECT_EQ(r.code, 3) << c.mode << ": " << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.mode << ": " << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << c.mode << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.mode;
  }
}

TEST_F(CliCurrency, BadDateOrNoServer) {
  EXPECT_EQ(Cli("currency --date 31.02.2026 --endpoint '" + server_->endpoint("ok") + "'").code, 2);
  EXPECT_EQ(Cli("currency --date 2026-12-13 --endpoint '" + server_->endpoint("ok") + "'").code, 2);
  const CliRun r = Cli("currency --date 13.12.2026 --timeout 2 --endpoint http://127.0.0.1:1");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("Нет связи"), std::string::npos) << r.err;
  const CliRun ftp = Cli("currency --date 13.12.2026 --timeout 2 --endpoint ftp://127.0.0.1:1");
  EXPECT_EQ(ftp.code, 3) << ftp.err;
}

}  // namespace
