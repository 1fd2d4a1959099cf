#include "shell/AccessImport.h"

#include "numerics/LazyModule.h"
#include "shell/AccessTables.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace coolsel {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// libmdb and glib load only when an Access file is read.
AccessRead Reader() {
  std::string error;
  auto read = reinterpret_cast<AccessRead>(LazyModuleSymbol("coolsel-mdb", kAccessReadSymbol, error));
  if (!read) throw DbError(error);
  return read;
}

}  // namespace

std::vector<DbTable> ReadAccessTables(const std::string& path) {
  std::vector<DbTable> tables;
  Reader()(path, tables);
  return tables;
}

void ImportAccess(const std::string& path, const std::string& to) {
  // Loaded before the fork: the child then runs only code that is already in place.
  const AccessRead read = Reader();
  const std::string tmp = to + ".tmp-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::remove(tmp, ec);

  // The child reads the Access file and writes the temporary copy; a fault inside libmdb on a
  // damaged file ends only the child.
  int fds[2];
  if (::pipe(fds) != 0) throw DbError("Импорт " + Quoted(path) + ": " + std::strerror(errno));
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw DbError("Импорт " + Quoted(path) + ": " + std::strerror(errno));
  if (pid == 0) {
    ::close(fds[0]);
    // libmdb reports damage on stderr in its own words; the parent gives one message instead.
    if (int devnull = ::open("/dev/null", O_WRONLY); devnull >= 0) ::dup2(devnull, 2);
    int code = 0;
    std::string message;
    try {
      std::vector<DbTable> tables;
      read(path, tables);
      OpenDatabase(tmp, true)->WriteTables(tables);
    } catch (const std::exception& e) {
      message = e.what();
      code = 1;
    }
    if (!message.empty() && ::write(fds[1], message.data(), message.size()) < 0) code = 2;
    ::_exit(code);
  }
  ::close(fds[1]);
  std::string message;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) message.append(buf, std::size_t(n));
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::filesystem::remove(tmp, ec);
    if (!message.empty()) throw DbError(message);
    throw DbError("Файл Access " + Quoted(path) + " поврежден: чтение прервано");
  }
  std::filesystem::rename(tmp, to, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    throw DbError("Файл " + Quoted(to) + " не записывается: " + ec.message());
  }
}

}  // namespace coolsel
