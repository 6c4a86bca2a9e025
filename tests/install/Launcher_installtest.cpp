// The installed game as a player starts it: `cmake --install` staged into a temporary
// root (DESTDIR), then the staged launcher run with its own HOME and XDG_DATA_HOME.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace inkfly::test {
namespace {

namespace fs = std::filesystem;

// A staged install of this build: `cmake --install --prefix /usr` with DESTDIR set.
// The menu font is a link to fonts-comfortaa's file, relative as Debian wants links
// inside /usr, so the staged root also gets that file where the package's dependency
// puts it on a real system (as a link to this machine's copy).
class StagedInstall {
 public:
  StagedInstall() {
    const std::string command = "DESTDIR='" + root().string() +
                                "' '" INKFLY_CMAKE_COMMAND "' --install '" INKFLY_BINARY_DIR
                                "' --prefix /usr >'" +
                                (root() / "install.log").string() + "' 2>&1";
    installed_ = runCommand(command) == 0;
    std::ifstream logFile(root() / "install.log");
    log_.assign(std::istreambuf_iterator<char>(logFile), {});
    fs::remove(root() / "install.log");
    const fs::path font = root() / "usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    fs::create_directories(font.parent_path());
    fs::create_symlink("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", font);
  }
  bool installed() const { return installed_; }
  const std::string& log() const { return log_; }  // what cmake --install said
  const fs::path& root() const { return dir_.path(); }
  fs::path launcher() const { return root() / "usr/games/inkfly"; }
  fs::path media() const { return root() / "usr/share/games/inkfly/media"; }

 private:
  TempDir dir_;
  bool installed_ = false;
  std::string log_;
};

// Everything under `root` that would show a write: each entry's kind, size, time of
// last change and link target, by path. Directories show their own changes too (an
// entry made and removed again moves the directory's time).
std::map<std::string, std::string> snapshot(const fs::path& root,
                                            const std::set<std::string>& skipped = {}) {
  std::map<std::string, std::string> entries;
  if (!fs::exists(root)) return entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().lexically_relative(root).string();
    if (it.depth() == 0 && skipped.count(name)) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat status {};
    lstat(it->path().c_str(), &status);
    std::string facts = std::to_string(status.st_mode) + " " + std::to_string(status.st_size) +
                        " " + std::to_string(status.st_mtim.tv_sec) + "." +
                        std::to_string(status.st_mtim.tv_nsec);
    if (it->is_symlink()) facts += " -> " + fs::read_symlink(it->path()).string();
    entries[name] = facts;
  }
  return entries;
}

std::set<std::string> names(const std::map<std::string, std::string>& entries) {
  std::set<std::string> result;
  for (const auto& [name, facts] : entries) result.insert(name);
  return result;
}

TEST(Launcher, AnswersHelpAndVersionWithoutAWindowAndRefusesOtherArguments) {
  StagedInstall staged;
  ASSERT_TRUE(staged.installed()) << staged.log();
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: inkfly [--window | --fullscreen] | --help | --version", ""},
      {{"--version"}, 0, "inkfly " INKFLY_VERSION "\n", ""},
      {{"--windowed"}, 2, "", "inkfly: unexpected argument: --windowed\n"},
      {{"--help", "--version"}, 2, "", "inkfly: unexpected argument: --help --version\n"},
      {{"--window", "--fullscreen"}, 2, "", "inkfly: unexpected argument: --window --fullscreen\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    TempDir workdir, home;
    // No display at all: answering must not need one.
    GameProcess run(workdir.path(), {"DISPLAY", "HOME=" + home.path().string(), "XDG_DATA_HOME"},
                    staged.launcher(), c.arguments);
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), c.status);
    EXPECT_EQ(run.standardOutput().rfind(c.out, 0), 0u) << run.standardOutput();
    EXPECT_EQ(run.standardError().rfind(c.err, 0), 0u) << run.standardError();
    EXPECT_TRUE(fs::is_empty(home.path())) << "no data directory made";
  }
}

TEST(Launcher, MakesThePlayersDataDirectoryAndPassesTheGamesStatusOn) {
  StagedInstall staged;
  ASSERT_TRUE(staged.installed()) << staged.log();
  const fs::path media = fs::canonical(staged.media());
  struct Case {
    std::string name;
    std::string xdgDataHome;  // "" unset; "@" stands for the temporary directory
    std::string expected;     // the data directory, "@" as above
    bool throughLink;         // start the launcher through a link in another directory
    bool staleMedia;          // media/ already links somewhere the game no longer is
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", "@/data", "@/data/inkfly", false, false},
      {"no XDG_DATA_HOME", "", "@/home/.local/share/inkfly", false, false},
      {"a relative XDG_DATA_HOME is ignored", "data", "@/home/.local/share/inkfly", false, false},
      {"started through a link", "@/data", "@/data/inkfly", true, false},
      {"media/ renewed", "@/data", "@/data/inkfly", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    const auto at = [&](std::string path) {
      if (path.rfind("@", 0) == 0) path = temp.path().string() + path.substr(1);
      return fs::path(path);
    };
    fs::create_directories(temp.path() / "home");
    fs::create_directories(temp.path() / "work");
    const fs::path dir = at(c.expected);
    if (c.staleMedia) {
      fs::create_directories(dir);
      fs::create_symlink("/nonexistent/inkfly/media", dir / "media");
    }
    fs::path launcher = staged.launcher();
    if (c.throughLink) {
      fs::create_directories(temp.path() / "bin");
      fs::create_symlink(launcher, temp.path() / "bin/inkfly");
      launcher = temp.path() / "bin/inkfly";
    }
    std::vector<std::string> env = {"HOME=" + (temp.path() / "home").string(),
                                    "SDL_VIDEODRIVER=dummy"};
    env.push_back(c.xdgDataHome.empty() ? "XDG_DATA_HOME"
                                        : "XDG_DATA_HOME=" + at(c.xdgDataHome).string());
    GameProcess game(temp.path() / "work", env, launcher);
    ASSERT_TRUE(game.waitForExit());
    // SDL's dummy driver has no OpenGL: the game itself refuses the video mode, and
    // its status and message come through the launcher unchanged.
    EXPECT_EQ(game.exitStatus(), 1);
    EXPECT_EQ(game.standardError().rfind("Failed to set video mode: ", 0), 0u)
        << game.standardError();
    EXPECT_TRUE(fs::is_directory(dir / "scores"));
    ASSERT_TRUE(fs::is_symlink(dir / "media"));
    EXPECT_EQ(fs::canonical(dir / "media"), media);
    EXPECT_TRUE(fs::is_empty(dir / "scores")) << "the write check leaves nothing behind";
    if (!c.staleMedia) {
      EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all)
          << "private to the player";
    }
    EXPECT_EQ(names(snapshot(temp.path() / "work")),
              (std::set<std::string>{"stdout.txt", "stderr.txt"}))
        << "nothing written in the directory it was started from";
  }
}

// The settings live in the player's configuration directory, and --window reaches the
// game: a remembered 800x600 full-screen mode played in a window shows an 800x600
// window in the middle of the 1024x768 screen. The flag is for this run only.
TEST(Launcher, PassesWindowOnAndKeepsTheSettingsInTheConfigurationDirectory) {
  StagedInstall staged;
  ASSERT_TRUE(staged.installed()) << staged.log();
  TempDir temp;
  const fs::path config = temp.path() / "config", home = temp.path() / "home";
  fs::create_directories(config / "inkfly");
  fs::create_directories(home / ".config/inkfly");
  const std::string remembered = "video_mode = 800x600\nfull_screen = yes\n";
  std::ofstream(config / "inkfly/settings") << remembered;
  {
    GameProcess game(temp.path(),
                     {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + config.string(),
                      "XDG_DATA_HOME=" + (temp.path() / "data").string()},
                     staged.launcher(), {"--window"});
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    EXPECT_EQ(game.windowGeometry(), "800x600+112+84");
    game.key("Escape");
    ASSERT_TRUE(game.waitForExit());
    EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
  }
  std::ifstream kept(config / "inkfly/settings");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), remembered);

  // Without XDG_CONFIG_HOME (or with a relative one, which the XDG rules ignore) the
  // settings are under HOME; this one is damaged, which the game says, naming it.
  std::ofstream(home / ".config/inkfly/settings") << "full_screen = sometimes\n";
  for (const char* xdgConfigHome : {"XDG_CONFIG_HOME", "XDG_CONFIG_HOME=config"}) {
    SCOPED_TRACE(xdgConfigHome);
    GameProcess game(temp.path(),
                     {"HOME=" + home.string(), xdgConfigHome, "SDL_VIDEODRIVER=dummy",
                      "XDG_DATA_HOME=" + (temp.path() / "data").string()},
                     staged.launcher());
    ASSERT_TRUE(game.waitForExit());
    EXPECT_EQ(game.standardError().rfind(
                  "Couldn't read " + (home / ".config/inkfly/settings").string() +
                      ": line 1: full_screen is \"sometimes\", not yes or no; "
                      "starting with the default settings\nFailed to set video mode: ",
                  0),
              0u)
        << game.standardError();
  }
}

TEST(Launcher, RefusesADataDirectoryItCannotMakeOrWriteSayingWhichAndWhy) {
  StagedInstall staged;
  ASSERT_TRUE(staged.installed()) << staged.log();
  // Root may write anywhere, so the unwritable directory is tried as "nobody".
  const bool root = geteuid() == 0;
  if (root) {
    fs::permissions(staged.root(),
                    fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
  }
  enum class InTheWay { kNothing, kFile, kDirectory };
  struct Case {
    std::string name;
    InTheWay kind;
    std::string where;  // under XDG_DATA_HOME, <temp>/data; "" is that directory itself
    bool asNobody;
    std::string message;  // after "inkfly: "; "@" stands for <temp>/data
  };
  const Case cases[] = {
      {"a file where XDG_DATA_HOME should be", InTheWay::kFile, "", false,
       "cannot make the data directory @/inkfly: Not a directory"},
      {"a file where scores/ should be", InTheWay::kFile, "inkfly/scores", false,
       "cannot make the data directory @/inkfly: File exists"},
      {"another user's directory", InTheWay::kDirectory, "inkfly/scores", true,
       "cannot write in the data directory @/inkfly/scores: Permission denied"},
      {"a directory where the media link goes", InTheWay::kDirectory, "inkfly/media", false,
       "@/inkfly/media is in the way: it should be a link to the game's data, "},
      {"neither XDG_DATA_HOME nor HOME", InTheWay::kNothing, "", false,
       "cannot tell where to keep your scores: neither XDG_DATA_HOME nor HOME is an absolute "
       "path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    fs::permissions(temp.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path data = temp.path() / "data";
    const fs::path inTheWay = c.where.empty() ? data : data / c.where;
    if (c.kind == InTheWay::kFile) {
      fs::create_directories(inTheWay.parent_path());
      std::ofstream(inTheWay) << "in the way\n";
    } else if (c.kind == InTheWay::kDirectory) {
      fs::create_directories(inTheWay);
    }
    // The system's reasons in English, as the cases quote them.
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "LC_ALL=C"};
    if (c.kind == InTheWay::kNothing) {
      env.insert(env.end(), {"HOME", "XDG_DATA_HOME"});
    } else {
      env.insert(env.end(), {"HOME=/nonexistent", "XDG_DATA_HOME=" + data.string()});
    }
    fs::path program = staged.launcher();
    std::vector<std::string> arguments;
    if (c.asNobody && root) {
      program = "/usr/bin/setpriv";
      arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", staged.launcher()};
    } else if (c.asNobody) {
      fs::permissions(inTheWay, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const auto before = snapshot(temp.path());
    GameProcess run(temp.path(), env, program, arguments);
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 1);
    std::string message = "inkfly: " + c.message;
    if (message.find('@') != std::string::npos) {
      message.replace(message.find('@'), 1, data.string());
    }
    EXPECT_EQ(run.standardError().rfind(message, 0), 0u) << run.standardError();
    EXPECT_EQ(run.standardError().find("video mode"), std::string::npos) << "the game never ran";
    auto after = snapshot(temp.path());
    after.erase("stdout.txt"), after.erase("stderr.txt");
    EXPECT_EQ(after, before) << "nothing made, nothing changed";
  }
}

TEST(Launcher, OnePlayerGameKeepsItsTableAndReplayInTheDataDirectoryAlone) {
  StagedInstall staged;
  ASSERT_TRUE(staged.installed()) << staged.log();
  TempDir temp;
  const fs::path home = temp.path() / "home", data = temp.path() / "data";
  const fs::path work = temp.path() / "work";
  for (const fs::path& dir : {home, data, work}) fs::create_directories(dir);
  // Build trees (the one running this test among them) change as tests run.
  std::set<std::string> build = {".git"};
  for (const auto& entry : fs::directory_iterator(INKFLY_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("build", 0) == 0) build.insert(name);
  }
  const auto sourceBefore = snapshot(INKFLY_SOURCE_DIR, build);
  const auto stagedBefore = snapshot(staged.root());

  GameProcess game(work,
                   {"HOME=" + home.string(), "XDG_DATA_HOME=" + data.string(), "USERNAME=tester"},
                   staged.launcher());
  ASSERT_TRUE(game.waitForWindow()) << game.standardError();
  // The main menu: ink letters inside the band, nothing in the border beside it.
  Screenshot shot;
  EXPECT_TRUE(game.waitForScreen(
      [](const Screenshot& s) {
        return litPixels(s, 20, 280) > 20000 && litPixels(s, 285, 300) == 0;
      },
      shot, 45000))
      << "the main menu's ink";
  game.key("Return");  // One Player
  ASSERT_TRUE(game.waitForOutput("FPS: ")) << game.standardError();
  game.keyDown("d");
  sleepMs(1500);
  game.keyUp("d");
  const fs::path scores = data / "inkfly/scores";
  ASSERT_TRUE(waitForFile(scores / "scores.dat", 180000)) << "the firefly was never hit";
  sleepMs(800);
  game.key("space");  // leaves the finished game
  sleepMs(1500);
  game.key("Escape");  // at the main menu: ends the game
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0) << game.standardError();

  std::set<std::string> replays;
  for (const auto& entry : fs::directory_iterator(scores)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("replay-", 0) == 0) replays.insert("inkfly/scores/" + name);
  }
  ASSERT_EQ(replays.size(), 1u);
  // The table, the lock that games sharing the directory take while they save, and
  // the game's replay.
  std::set<std::string> expected = {"inkfly", "inkfly/media", "inkfly/scores",
                                    "inkfly/scores/scores.dat", "inkfly/scores/scores.lock"};
  expected.insert(replays.begin(), replays.end());
  EXPECT_EQ(names(snapshot(data)), expected);
  EXPECT_GT(fs::file_size(scores / "scores.dat"), 0u);
  EXPECT_TRUE(fs::is_empty(home));
  EXPECT_EQ(names(snapshot(work)), (std::set<std::string>{"stdout.txt", "stderr.txt"}));
  EXPECT_EQ(snapshot(INKFLY_SOURCE_DIR, build), sourceBefore) << "the source tree is untouched";
  EXPECT_EQ(snapshot(staged.root()), stagedBefore) << "the installed files are untouched";
}

}  // namespace
}  // namespace inkfly::test
