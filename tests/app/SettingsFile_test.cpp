// The settings file: what a player's or a damaged file gives, reading one that is not
// a plain file, and saving one whole.

#include "app/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "support/TempDir.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

// The unnamed stream closes at the end of the statement, so the text is on disk before a test
// reads the file back. Binary mode keeps line ends as given.
void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A file that is missing gives an empty string here, the same as an empty one.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The cases below rest on full screen being on by default: a file that sets just video_mode =
// 640x480 is expected to give {640, 480, true}.
const Settings kDefaults{};

TEST(SettingsFile, UsableFilesGiveTheirSettingsAndDamagedOnesTheDefaultsAndWhy) {
  struct Case {
    const char* what;
    std::string text;
    Settings settings;
    const char* problem;  // the start of the reason; empty for a usable file
  };
  // The junk row gives its length, 9, because a zero byte inside would otherwise end the string
  // early, and it is split after \x7f because the hex escape would swallow the E. Sides of up to
  // five digits are judged by range, so 99999x480 is "larger than" the limit, while the six digits
  // of 100000x768 are refused as no size.
  const Case cases[] = {
      {"empty", "", kDefaults, ""},
      {"as the game writes it", settingsText({800, 600, false}), {800, 600, false}, ""},
      {"edited by hand: spaces, CRLF, comments, no final line end",
       "  # mine\r\n\r\nvideo_mode=1280x720  \r\n\tfull_screen =\tno",
       {1280, 720, false},
       ""},
      {"a key the game does not know", "sound = on\nvideo_mode = 640x480\n", {640, 480, true}, ""},
      {"a key given twice takes its last value", "full_screen = no\nfull_screen = yes\n", kDefaults,
       ""},
      {"the largest mode", "video_mode = 16384x16384\n", {16384, 16384, true}, ""},
      {"no equals sign", "video_mode = 800x600\nfullscreen\n", kDefaults,
       "line 2: it is not \"key = value\""},
      {"no key", "= yes\n", kDefaults, "line 1: it is not \"key = value\""},
      {"binary junk",
       std::string("\x7f"
                   "ELF\x01\x00=\xff\xfe",
                   9),
       kDefaults, "line 1: it is not \"key = value\""},
      {"a mode that is no size", "video_mode = big\n", kDefaults,
       "line 1: video_mode is \"big\", not a size such as 1024x768"},
      {"a signed side", "video_mode = -800x600\n", kDefaults, "line 1: video_mode is \"-800x600\""},
      {"a side of six digits", "video_mode = 100000x768\n", kDefaults,
       "line 1: video_mode is \"100000x768\""},
      {"too small for the text", "video_mode = 320x240\n", kDefaults,
       "line 1: video_mode \"320x240\" is smaller than 640x480"},
      {"too large", "video_mode = 99999x480\n", kDefaults,
       "line 1: video_mode \"99999x480\" is larger than 16384x16384"},
      {"neither yes nor no", "full_screen = maybe\n", kDefaults,
       "line 1: full_screen is \"maybe\", not yes or no"},
      {"a good line before a bad one: nothing of the file is used",
       "full_screen = no\nvideo_mode = 800x600\nvideo_mode = 800x\n", kDefaults, "line 3: "},
  };
  for (const Case& c : cases) {
    const SettingsRead read = parseSettings(c.text);
    EXPECT_EQ(read.settings, c.settings) << c.what;
    // An empty reason needs its own exact check, since an empty prefix would match whatever
    // message came back.
    if (*c.problem == '\0') {
      EXPECT_EQ(read.problem, "") << c.what;
    } else {
      EXPECT_EQ(read.problem.rfind(c.problem, 0), 0u) << c.what << ": " << read.problem;
    }
  }
}

TEST(SettingsFile, AValueInAMessageShowsOnlyPrintableCharactersAndNotTooManyOfThem) {
  // The value is 106 characters long (5, then 100, then 1), so a message below 100 cannot hold it
  // uncut.
  const SettingsRead read = parseSettings("full_screen = y\x1b[2J" + std::string(100, 'e') + "s\n");
  EXPECT_EQ(read.problem.find('\x1b'), std::string::npos) << read.problem;
  EXPECT_LT(read.problem.size(), 100u) << read.problem;
}

TEST(SettingsFile, ReadingAFileThatIsMissingOrNoPlainFileOrTooLarge) {
  test::TempDir dir;
  const fs::path file = dir.path() / "settings";
  EXPECT_EQ(readSettings(file.string()).problem, "") << "none yet: the defaults, and no message";
  EXPECT_EQ(readSettings(file.string()).settings, kDefaults);

  // A FIFO would hold a plain open() until a writer came.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(readSettings(file.string()).problem, "not a regular file");
  // The name must be free before the next kind of file is made under it.
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_EQ(readSettings(file.string()).problem, "not a regular file");
  fs::remove(file);

  // The first line takes 21 bytes, so the file is 21 bytes over the limit. The rest is one long
  // comment, which leaves size as the only reason to refuse it.
  writeText(file, "video_mode = 800x600\n" + std::string(kMaxSettingsBytes, '#'));
  const SettingsRead large = readSettings(file.string());
  EXPECT_EQ(large.problem, "it is larger than 64 KiB");
  EXPECT_EQ(large.settings, kDefaults);
  // Exactly as large as allowed is fine.
  writeText(file, "video_mode = 800x600\n#" + std::string(kMaxSettingsBytes - 23, '#') + "\n");
  // 22 bytes before the filler, the limit less 23 of filler and 1 line end add up to the limit;
  // this guards that sum if the text is edited.
  ASSERT_EQ(fs::file_size(file), kMaxSettingsBytes);
  EXPECT_EQ(readSettings(file.string()).settings, (Settings{800, 600, true}));
}

TEST(SettingsFile, SavingMakesTheMissingDirectoriesPrivateAndReplacesTheFileWhole) {
  test::TempDir dir;
  const fs::path file = dir.path() / "config" / "inkfly" / "settings";
  ASSERT_EQ(writeSettings(file.string(), {800, 600, false}), "");
  EXPECT_EQ(readSettings(file.string()).settings, (Settings{800, 600, false}));
  for (const fs::path& made : {file.parent_path(), file.parent_path().parent_path()}) {
    // Exactly 0700 is wanted: a directory made with the common 0755 would fail, as group and
    // others could look in.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }

  // A file kept elsewhere and linked here (a player's dotfiles) is replaced where it
  // lies, and the link stays.
  const fs::path kept = dir.path() / "dotfiles-settings";
  writeText(kept, settingsText({640, 480, true}));
  // The plain file from the first save has to go, or the link could not be made under its name.
  fs::remove(file);
  fs::create_symlink(kept, file);
  ASSERT_EQ(writeSettings(file.string(), {1024, 768, false}), "");
  // is_symlink looks at the link itself, so a save that renamed a new file over this path would
  // show here.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(readText(kept), settingsText({1024, 768, false}));
  // Nothing is left beside it.
  int entries = 0;
  // The iterator does not descend, so this counts the directory of the kept file; a temporary file
  // left there would make three.
  for (const auto& entry : fs::directory_iterator(dir.path())) entries += entry.exists() ? 1 : 0;
  EXPECT_EQ(entries, 2) << "config/ and the kept file";

  // Where no file can be made, the save says why and nothing changes.
  const fs::path blocked = dir.path() / "dotfiles-settings" / "settings";
  // The parent of this path is the kept plain file, so the system refuses it as a directory.
  EXPECT_EQ(writeSettings(blocked.string(), kDefaults), "Not a directory");
  EXPECT_EQ(readText(kept), settingsText({1024, 768, false}));
}

TEST(CommandLine, FlagsForThisRunAndTheSettingsFile) {
  struct Case {
    std::vector<const char*> arguments;
    // Empty means neither flag was given, which is different from false, the answer to --window.
    std::optional<bool> fullScreen;
    const char* settings;
    bool help;
    const char* error;
  };
  const Case cases[] = {
      {{}, std::nullopt, "settings", false, ""},
      {{"--window"}, false, "settings", false, ""},
      {{"--fullscreen", "--settings", "/home/p/.config/inkfly/settings"},
       true,
       "/home/p/.config/inkfly/settings",
       false,
       ""},
      {{"--window", "--window"}, false, "settings", false, ""},
      {{"--help"}, std::nullopt, "settings", true, ""},
      {{"--window", "--fullscreen"},
       false,
       "settings",
       false,
       "--window and --fullscreen cannot both be given"},
      {{"--settings"}, std::nullopt, "settings", false, "--settings needs a file name"},
      {{"--settings", ""}, std::nullopt, "settings", false, "--settings needs a file name"},
      {{"-window"}, std::nullopt, "settings", false, "unexpected argument: -window"},
  };
  for (const Case& c : cases) {
    // The first element stands for the program's name. No null pointer ends the list, unlike
    // main's argv, so the parser must go by the count.
    std::vector<const char*> argv{"inkfly"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    const std::string what = argv.size() > 1 ? argv[1] : "(none)";
    EXPECT_EQ(line.error, c.error) << what;
    // After an error the other fields are not compared, so their values in those rows carry no
    // promise.
    if (*c.error != '\0') continue;
    EXPECT_EQ(line.fullScreen, c.fullScreen) << what;
    EXPECT_EQ(line.settingsPath, c.settings) << what;
    EXPECT_EQ(line.help, c.help) << what;
  }
}

}  // namespace
}  // namespace inkfly
