// Where the programs find their data root, and where a user's own files go.
//
// Run from a build, a program's data root is the "data" folder beside it, read and written in
// place. Installed, the programs find the shared root beside their bin/ folder
// (<prefix>/share/coolsel), which belongs to the system and is never written: every file below it
// is read from the user's own folder ($XDG_DATA_HOME/coolsel, else ~/.local/share/coolsel) when a
// copy exists there under the same relative name, else from the shared root; every write below it
// goes to the user's folder, which is made on the first write. --data and COOLSEL_DATA choose a root
// that is used as it is (unless it is the shared root itself).
//
// The rule lives at the file layer: ReadWholeFile, AtomicWriteFile and the catalogue databases ask
// DataFileToRead / DataFileToWrite, so every window and command that builds a path from the data
// root gets it without knowing about it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace coolsel {

// Below the program's prefix.
inline constexpr const char* kInstalledDataFolder = "../share/coolsel";
// Below the user's data home.
inline constexpr const char* kUserDataFolder = "coolsel";

// A read-only shared root and the user's folder that overlays it. Either may be empty: with no
// shared root nothing is redirected.
struct DataOverlay {
  std::filesystem::path shared;
  std::filesystem::path user;
};

// The pure rules, for a given overlay.
// The file to read for `path`: its copy in the user's folder when `path` lies below the shared root
// and the copy exists, else `path` itself.
std::string OverlayReadPath(const DataOverlay& overlay, const std::string& path);
// The file to write for `path`: below the shared root, its place in the user's folder, with the
// parent folders made; elsewhere `path` itself. False with a message when there is no user folder
// or a folder cannot be made.
bool OverlayWritePath(const DataOverlay& overlay, const std::string& path, std::string& out, std::string& error);
// The folders whose entries make up the folder `path`: the user's copy first (when it exists), then
// `path`.
std::vector<std::string> OverlayFolders(const DataOverlay& overlay, const std::string& path);

// The folder of the running executable, absolute.
std::filesystem::path ProgramFolder();
// <programFolder>/../share/coolsel, normalised, when it is a folder; else empty.
std::filesystem::path InstalledDataRoot(const std::filesystem::path& programFolder);
// $XDG_DATA_HOME/coolsel when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/coolsel;
// empty without either.
std::filesystem::path UserDataFolder();
// The overlay of this process: the shared root installed beside this program, the user's folder.
DataOverlay ProcessDataOverlay();

// What every reader and writer of the data root uses (ProcessDataOverlay's rules).
std::string DataFileToRead(const std::string& path);
bool DataFileToWrite(const std::string& path, std::string& out, std::string& error);

// The data root a program uses when it is not told one: <programFolder>/data/<sub> of a build when
// it is a folder, else <installed root>/<sub>; empty when neither exists.
std::string DefaultDataRoot(const std::filesystem::path& programFolder, std::string_view sub = {});

}  // namespace coolsel
