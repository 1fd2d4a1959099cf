// Starts the local stand-in of the daily-rates service (tests/data/currency/stand_in.py) on a free
// port of 127.0.0.1 and stops it when destroyed. Shared by the command-line and window tests.
#pragma once

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class CurrencyStandIn {
 public:
  explicit CurrencyStandIn(const std::string& script) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const char* argv[] = {"python3", script.c_str(), nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (FILE* f = ::fdopen(fds[0], "r")) {
      char line[32] = {};
      if (std::fgets(line, sizeof line, f)) port_ = std::atoi(line);
      std::fclose(f);
    } else {
      ::close(fds[0]);
    }
  }
  ~CurrencyStandIn() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  CurrencyStandIn(const CurrencyStandIn&) = delete;
  CurrencyStandIn& operator=(const CurrencyStandIn&) = delete;

  bool running() const { return port_ > 0; }
  // The endpoint whose answers follow `mode` ("ok", "e500", "silent", ...).
  std::string endpoint(const std::string& mode) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + mode;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};
