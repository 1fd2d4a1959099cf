#include "shell/DataRoot.h"

#include <cstdlib>
#include <optional>

namespace coolsel {

namespace fs = std::filesystem;

namespace {

// `path` relative to `root` when it lies below it (lexically: both are made absolute and normal,
// so "a/../b" and symlink-free spellings of one folder compare equal); none otherwise.
std::optional<fs::path> Below(const fs::path& root, const std::string& path) {
  if (root.empty() || path.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path abs = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec) return std::nullopt;
  const fs::path base = root.lexically_normal();
  auto b = base.begin(), p = abs.begin();
  for (; b != base.end(); ++b, ++p) {
    if (b->empty()) continue;  // the trailing "" of "dir/"
    if (p == abs.end() || *p != *b) return std::nullopt;
  }
  fs::path rel;
  for (; p != abs.end(); ++p) rel /= *p;
  return rel;
}

std::optional<fs::path> UserCopy(const DataOverlay& o, const std::string& path) {
  if (o.user.empty()) return std::nullopt;
  auto rel = Below(o.shared, path);
  if (!rel) return std::nullopt;
  return rel->empty() ? o.user : o.user / *rel;
}

}  // namespace

std::string OverlayReadPath(const DataOverlay& overlay, const std::string& path) {
  const auto copy = UserCopy(overlay, path);
  std::error_code ec;
  return copy && fs::exists(*copy, ec) ? copy->string() : path;
}

bool OverlayWritePath(const DataOverlay& overlay, const std::string& path, std::string& out, std::string& error) {
  if (!Below(overlay.shared, path)) {
    out = path;
    return true;
  }
  const auto copy = UserCopy(overlay, path);
  if (!copy) {
    error = "Не удается сохранить \"" + path +
            "\": общая папка данных только для чтения, а папки пользователя нет (не задан HOME)";
    return false;
  }
  std::error_code ec;
  fs::create_directories(copy->parent_path(), ec);
  if (ec) {
    error = "Не удается создать папку \"" + copy->parent_path().string() + "\": " + ec.message();
    return false;
  }
  out = copy->string();
  return true;
}

std::vector<std::string> OverlayFolders(const DataOverlay& overlay, const std::string& path) {
  std::vector<std::string> folders;
  std::error_code ec;
  if (const auto copy = UserCopy(overlay, path); copy && fs::is_directory(*copy, ec)) folders.push_back(copy->string());
  folders.push_back(path);
  return folders;
}

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
}

fs::path InstalledDataRoot(const fs::path& programFolder) {
  if (programFolder.empty()) return {};
  const fs::path root = (programFolder / kInstalledDataFolder).lexically_normal();
  std::error_code ec;
  return fs::is_directory(root, ec) ? root : fs::path();
}

fs::path UserDataFolder() {
  // The XDG rule: a relative XDG_DATA_HOME is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / kUserDataFolder;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / kUserDataFolder;
  return {};
}

DataOverlay ProcessDataOverlay() { return {InstalledDataRoot(ProgramFolder()), UserDataFolder()}; }

std::string DataFileToRead(const std::string& path) { return OverlayReadPath(ProcessDataOverlay(), path); }

bool DataFileToWrite(const std::string& path, std::string& out, std::string& error) {
  return OverlayWritePath(ProcessDataOverlay(), path, out, error);
}

std::string DefaultDataRoot(const fs::path& programFolder, std::string_view sub) {
  std::error_code ec;
  auto in = [&](fs::path root) {
    if (!sub.empty()) root /= sub;
    root = root.lexically_normal();
    return root.has_filename() ? root : root.parent_path();  // "KelvoraSelect/" names the folder
  };
  if (const fs::path build = in(programFolder / "data"); fs::is_directory(build, ec)) return build.string();
  const fs::path installed = InstalledDataRoot(programFolder);
  if (installed.empty()) return {};
  const fs::path root = in(installed);
  return fs::is_directory(root, ec) ? root.string() : std::string();
}

}  // namespace coolsel
