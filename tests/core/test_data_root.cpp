#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "shell/DataRoot.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

// An installed tree <tmp>/usr/{bin,share/coolsel} and a user's data home <tmp>/home/coolsel.
class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = fs::temp_directory_path() / ("coolsel-dataroot-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tmp);
    fs::create_directories(tmp / "usr/bin");
    fs::create_directories(tmp / "usr/share/coolsel/Refdata");
    overlay = {tmp / "usr/share/coolsel", tmp / "home/coolsel"};
  }
  void TearDown() override { fs::remove_all(tmp); }

  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  static std::string Read(const std::string& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path tmp;
  DataOverlay overlay;
};

}  // namespace

TEST_F(DataRootTest, ReadsTheUserCopyFirstElseTheSharedFile) {
  const fs::path shared = overlay.shared / "Refdata/massR22.ref";
  Write(shared, "shared");
  EXPECT_EQ(OverlayReadPath(overlay, shared.string()), shared.string());
  Write(overlay.user / "Refdata/massR22.ref", "user");
  EXPECT_EQ(Read(OverlayReadPath(overlay, shared.string())), "user");
  // The same file named through "..", as a program in bin/ names it.
  const fs::path spelled = tmp / "usr/bin/../share/coolsel/Refdata/massR22.ref";
  EXPECT_EQ(Read(OverlayReadPath(overlay, spelled.string())), "user");
  // Outside the shared root nothing is redirected, even with a same-named user file.
  Write(tmp / "elsewhere/Refdata/massR22.ref", "own");
  EXPECT_EQ(OverlayReadPath(overlay, (tmp / "elsewhere/Refdata/massR22.ref").string()),
            (tmp / "elsewhere/Refdata/massR22.ref").string());
  // A folder merely starting with the shared root's name is not below it.
  const std::string lookalike = (tmp / "usr/share/coolsel2/x").string();
  EXPECT_EQ(OverlayReadPath(overlay, lookalike), lookalike);
}

TEST_F(DataRootTest, WritesOnlyIntoTheUserFolderMadeOnFirstWrite) {
  const fs::path shared = overlay.shared / "DryCoolers/Lists/main.DCList";
  Write(shared, "shared");
  EXPECT_FALSE(fs::exists(overlay.user));
  std::string out, error;
  ASSERT_TRUE(OverlayWritePath(overlay, shared.string(), out, error)) << error;
  EXPECT_EQ(fs::path(out), overlay.user / "DryCoolers/Lists/main.DCList");
  EXPECT_TRUE(fs::is_directory(overlay.user / "DryCoolers/Lists"));
  EXPECT_EQ(Read(shared.string()), "shared");

  // Outside the shared root the path stays, and no user folder is involved.
  const std::string own = (tmp / "own/list.DCList").string();
  ASSERT_TRUE(OverlayWritePath(overlay, own, out, error));
  EXPECT_EQ(out, own);

  // No shared root (a build, --data): nothing is redirected.
  ASSERT_TRUE(OverlayWritePath(DataOverlay{{}, overlay.user}, shared.string(), out, error));
  EXPECT_EQ(out, shared.string());

  // Without a user folder a write below the shared root is refused with a message, not made there.
  EXPECT_FALSE(OverlayWritePath(DataOverlay{overlay.shared, {}}, shared.string(), out, error));
  EXPECT_NE(error.find("только для чтения"), std::string::npos) << error;

  // A user folder that cannot be made (a file stands in its way).
  Write(tmp / "blocked", "x");
  error.clear();
  EXPECT_FALSE(OverlayWritePath(DataOverlay{overlay.shared, tmp / "blocked/coolsel"}, shared.string(), out, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DataRootTest, ListsTheUserFolderBeforeTheSharedOne) {
  const std::string refdata = (overlay.shared / "Refdata").string();
  EXPECT_EQ(OverlayFolders(overlay, refdata), std::vector<std::string>{refdata});
  fs::create_directories(overlay.user / "Refdata");
  EXPECT_EQ(OverlayFolders(overlay, refdata), (std::vector<std::string>{(overlay.user / "Refdata").string(), refdata}));
}

TEST_F(DataRootTest, DefaultRootIsTheBuildDataElseTheInstalledRoot) {
  const fs::path bin = tmp / "usr/bin";
  EXPECT_EQ(fs::path(DefaultDataRoot(bin)), overlay.shared);
  EXPECT_EQ(InstalledDataRoot(bin), overlay.shared);
  fs::create_directories(overlay.shared / "KelvoraSelect");
  EXPECT_EQ(fs::path(DefaultDataRoot(bin, "KelvoraSelect/")), overlay.shared / "KelvoraSelect");
  EXPECT_EQ(DefaultDataRoot(bin, "Missing"), "");
  // A build's data beside the program wins.
  fs::create_directories(bin / "data");
  EXPECT_EQ(fs::path(DefaultDataRoot(bin)), bin / "data");
  // Neither: empty, the program decides.
  EXPECT_EQ(DefaultDataRoot(tmp / "nowhere/bin"), "");
  EXPECT_TRUE(InstalledDataRoot(tmp / "nowhere/bin").empty());
}

TEST(DataRootUser, UserFolderFollowsXdgDataHomeElseHome) {
  auto get = [](const char* n) -> std::optional<std::string> {
    const char* v = std::getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = get("XDG_DATA_HOME"), home = get("HOME");
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A relative XDG_DATA_HOME is not used.
  for (const Case& c : {Case{"/x/data", "/h", "/x/data/coolsel"}, Case{nullptr, "/h", "/h/.local/share/coolsel"},
                        Case{"rel", "/h", "/h/.local/share/coolsel"}, Case{"", "/h", "/h/.local/share/coolsel"},
                        Case{nullptr, nullptr, ""}}) {
    c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(UserDataFolder().string(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  xdg ? ::setenv("XDG_DATA_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}
