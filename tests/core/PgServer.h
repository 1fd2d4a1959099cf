// A throwaway PostgreSQL server for the database tests: initdb in a temporary folder, the server
// listening only on a Unix socket there (no TCP port to collide with), stopped and removed at the
// end. As root, the server runs as "nobody" (PostgreSQL refuses to run as root).
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class PgServer {
 public:
  PgServer() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
      if (fs::exists(e.path() / "bin/initdb") && e.path().string() > bin_) bin_ = (e.path() / "bin").string();
    if (bin_.empty()) {
      error_ = "PostgreSQL server programs not found below /usr/lib/postgresql (scripts/bootstrap installs them)";
      return;
    }
    char tmpl[] = "/tmp/coolsel-pg-XXXXXX";
    if (!::mkdtemp(tmpl)) return;
    dir_ = tmpl;
    if (::geteuid() == 0) {
      as_ = "runuser -u nobody -- ";
      if (::chown(dir_.c_str(), 65534, 65534) != 0) return;
    }
    port_ = 20000 + int(::getpid() % 20000);
    if (!Run("initdb -D '" + dir_ + "/data' -A trust -U coolsel -E UTF8 --locale=C --no-sync >'" + dir_ +
             "/initdb.log' 2>&1") ||
        !Run("pg_ctl -D '" + dir_ + "/data' -l '" + dir_ + "/server.log' -w -o \"-F -p " + std::to_string(port_) +
             " -k " + dir_ + " -c listen_addresses=''\" start >/dev/null 2>&1")) {
      error_ = "the test server did not start: " + Log("initdb.log") + Log("server.log");
      return;
    }
    running_ = true;
  }
  ~PgServer() {
    if (running_) Run("pg_ctl -D '" + dir_ + "/data' -m immediate -w stop >/dev/null 2>&1");
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  bool running() const { return running_; }
  const std::string& error() const { return error_; }
  // A new empty database on the server; its address.
  std::string CreateDatabase() {
    static std::atomic<int> serial{0};
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    Run("createdb -h '" + dir_ + "' -p " + std::to_string(port_) + " -U coolsel " + name + " >/dev/null 2>&1");
    return "postgresql://coolsel@/" + name + "?host=" + dir_ + "&port=" + std::to_string(port_);
  }

 private:
  bool Run(const std::string& cmd) { return std::system((as_ + bin_ + "/" + cmd).c_str()) == 0; }
  std::string Log(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string bin_, dir_, as_, error_;
  int port_ = 0;
  bool running_ = false;
};
