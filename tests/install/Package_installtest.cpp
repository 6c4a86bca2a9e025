// The Debian package, as the test named inkfly_package_build made it with cpack: its
// control fields, its files, lintian's findings, and the installed files' validators.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace inkfly::test {
namespace {

namespace fs = std::filesystem;

// The status stays -1 when no pipe could be opened or a signal ended the shell, so neither case
// can pass for a real exit status, which lies between 0 and 255.
struct Output {
  int status = -1;
  std::string text;  // standard output and standard error together
};

// The redirection is added at the very end of the string, so in a pipeline it would cover the last
// command alone. Reading goes on to the end of the pipe before pclose collects the status; a pipe
// closed sooner could kill a command that is still writing.
Output capture(const std::string& command) {
  Output out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Strips line ends and spaces from the end alone. Line breaks inside a value survive, which the
// check of the multi-line Description field relies on.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// dpkg names the architecture as package file names spell it: on amd64 the name ends in
// _amd64.deb. capture mixes error output into the text, so a failing dpkg yields a wrong name, and
// the existence check that opens each test stops there.
fs::path package() {
  const std::string architecture = trimmed(capture("dpkg --print-architecture").text);
  return fs::path(INKFLY_PACKAGE_DIR) / ("inkfly_" INKFLY_VERSION "_" + architecture + ".deb");
}

std::string field(const std::string& name) {
  return trimmed(capture("dpkg-deb --field '" + package().string() + "' " + name).text);
}

// The package names a Depends line lists, alternatives included, without versions.
std::set<std::string> dependencyNames(const std::string& depends) {
  std::set<std::string> names;
  std::string name;
  bool inVersion = false;
  // The added comma ends the last name like the others. For example, "libc6 (>= 2.34), libgl1:any
  // | libfoo" gives libc6, libgl1 and libfoo.
  for (char c : depends + ",") {
    if (c == '(') inVersion = true;
    if (c == ')') inVersion = false;
    if (inVersion || c == ' ' || c == ')') continue;
    if (c == ',' || c == '|') {
      // An architecture after a colon is cut off; without a colon, find returns npos and substr
      // keeps the whole name. Empty names, as from an empty Depends line, are dropped.
      if (!name.empty()) names.insert(name.substr(0, name.find(':')));
      name.clear();
    } else {
      name += c;
    }
  }
  return names;
}

TEST(Package, ControlFieldsNameTheGameItsSectionAndWhatItNeeds) {
  ASSERT_TRUE(fs::exists(package())) << package();
  std::cout << capture("dpkg-deb --info '" + package().string() + "'").text;
  EXPECT_EQ(field("Package"), "inkfly");
  EXPECT_EQ(field("Version"), INKFLY_VERSION);
  EXPECT_EQ(field("Section"), "games");
  EXPECT_EQ(field("Priority"), "optional");
  EXPECT_NE(field("Maintainer").find('<'), std::string::npos) << "a name and an address";
  const std::string description = field("Description");
  // Both searches give the same offset when the first line break is the one directly before the
  // long text: "Arcade game\n Inkfly is a small..." gives 11 twice. A second synopsis line would
  // move the phrase past the first break, and the offsets would differ.
  EXPECT_EQ(description.find("\n Inkfly is a small full-screen arcade game"),
            description.find('\n'))
      << "a synopsis, then the long description indented by one space:\n"
      << description;

  const std::set<std::string> depends = dependencyNames(field("Depends"));
  // The libraries the program links (found by dpkg-shlibdeps), then what it opens at
  // run time: the menu font, and Mesa's drivers to draw with.
  for (const char* needed :
       {"libc6", "libstdc++6", "libsdl1.2debian", "libsdl-image1.2", "libsdl-ttf2.0-0", "libgl1",
        "libglu1-mesa", "libglut3.12", "fonts-comfortaa", "libgl1-mesa-dri"}) {
    EXPECT_TRUE(depends.count(needed)) << needed << " missing from " << field("Depends");
  }
}

TEST(Package, HoldsTheGameInDebiansLayoutForGamesAndNothingElse) {
  ASSERT_TRUE(fs::exists(package())) << package();
  const std::string contents = capture("dpkg-deb --contents '" + package().string() + "'").text;
  std::cout << contents;
  // Each file or link: its mode, and for a link its target.
  std::map<std::string, std::string> files;
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    // The words follow dpkg-deb's listing, which looks like that of tar. A link's line ends in an
    // arrow and its target; for a plain file those two strings stay empty. Splitting at blanks
    // works as long as no path contains one.
    std::string mode, owner, size, date, time, path, arrow, target;
    words >> mode >> owner >> size >> date >> time >> path >> arrow >> target;
    EXPECT_EQ(owner, "root/root") << line;
    if (mode[0] == 'd') {
      EXPECT_EQ(mode, "drwxr-xr-x") << line;
      continue;
    }
    // Listed paths begin with a dot, so ./usr/games/inkfly becomes /usr/games/inkfly.
    files[path.substr(1)] = mode + (target.empty() ? "" : " " + target);
  }
  std::string metainfo;
  for (const auto& [path, mode] : files) {
    if (path.rfind("/usr/share/metainfo/", 0) == 0) metainfo = fs::path(path).filename();
  }
  // The application id is taken from the package itself: org.example.Game.metainfo.xml would give
  // org.example.Game. The desktop entry must then carry the same id to match the expected list.
  const std::string id = metainfo.substr(0, metainfo.find(".metainfo.xml"));
  ASSERT_FALSE(id.empty()) << "no AppStream metainfo";

  const std::string file = "-rw-r--r--", program = "-rwxr-xr-x";
  // The font link is relative to the media directory: three steps up from
  // /usr/share/games/inkfly/media is /usr/share, so it points to a font outside this package,
  // which is why fonts-comfortaa is among the required dependencies.
  std::map<std::string, std::string> expected = {
      {"/usr/games/inkfly", program},
      {"/usr/lib/games/inkfly/inkfly", program},
      {"/usr/share/games/inkfly/media/tellorim.ttf",
       "lrwxrwxrwx ../../../fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
      {"/usr/share/applications/" + id + ".desktop", file},
      {"/usr/share/metainfo/" + id + ".metainfo.xml", file},
      {"/usr/share/man/man6/inkfly.6.gz", file},
      {"/usr/share/doc/inkfly/copyright", file},
      {"/usr/share/doc/inkfly/changelog.gz", file},
  };
  for (const char* sprite : {"redfirefly", "bluefirefly", "metalball", "spinball", "rocketball",
                             "hornball", "vortexball", "icon"}) {
    expected["/usr/share/games/inkfly/media/" + std::string(sprite) + ".png"] = file;
  }
  for (const char* side : {"48", "64", "128", "256"}) {
    expected["/usr/share/icons/hicolor/" + std::string(side) + "x" + side + "/apps/inkfly.png"] =
        file;
  }
  // Comparing whole maps catches an extra path as well as a missing one, a wrong mode or a wrong
  // link target.
  EXPECT_EQ(files, expected);
}

TEST(Package, LintianFindsNoErrorOrWarningThatTheReadmeDoesNotExplain) {
  ASSERT_TRUE(fs::exists(package())) << package();
  const Output lintian = capture("lintian --display-info --pedantic '" + package().string() + "'");
  std::cout << "lintian:\n" << lintian.text << "(end of lintian's findings)\n";
  std::ifstream readmeFile(fs::path(INKFLY_SOURCE_DIR) / "README.md");
  const std::string readme((std::istreambuf_iterator<char>(readmeFile)), {});
  std::istringstream lines(lintian.text);
  for (std::string line; std::getline(lines, line);) {
    // "E: inkfly: tag-name details": errors and warnings stay only with a reason.
    if (line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) continue;
    std::istringstream words(line);
    std::string severity, package, tag;
    words >> severity >> package >> tag;
    // The backquotes make the tag match as a whole, so a longer tag that contains it does not
    // excuse it. A README that cannot be opened reads as empty and excuses nothing.
    EXPECT_NE(readme.find("`" + tag + "`"), std::string::npos)
        << line << "\n(fix it, or say in the README's Install section why it stays)";
  }
  // 0: nothing at or above the error level; 1: errors (each checked above); anything
  // else: lintian could not look at the package.
  EXPECT_LE(lintian.status, 1) << "lintian did not run through";
}

TEST(Package, InstalledDesktopEntryMetadataManualPageAndIconsAreValid) {
  ASSERT_TRUE(fs::exists(package())) << package();
  TempDir root;
  ASSERT_EQ(runCommand("dpkg-deb -x '" + package().string() + "' '" + root.path().string() + "'"),
            0);
  const fs::path share = root.path() / "usr/share";
  std::vector<fs::path> desktop, metainfo;
  for (const auto& entry : fs::directory_iterator(share / "applications")) desktop.push_back(entry);
  for (const auto& entry : fs::directory_iterator(share / "metainfo")) metainfo.push_back(entry);
  // The first elements are used below without another test, so anything but one file each must end
  // the test here.
  ASSERT_EQ(desktop.size(), 1u);
  ASSERT_EQ(metainfo.size(), 1u);

  struct Check {
    std::string what, command;
  };
  const Check checks[] = {
      {"desktop-file-validate", "desktop-file-validate '" + desktop[0].string() + "'"},
      {"appstreamcli validate",
       "appstreamcli validate --no-net --explain '" + metainfo[0].string() + "'"},
      // As lintian reads manual pages: any warning from the formatter is a fault.
      {"man -l", "LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z '" +
                     (share / "man/man6/inkfly.6.gz").string() + "' >/dev/null"},
  };
  for (const Check& check : checks) {
    const Output out = capture(check.command);
    std::cout << check.what << ":\n" << out.text;
    EXPECT_EQ(out.status, 0) << check.what << ":\n" << out.text;
    if (check.what != "appstreamcli validate") {
      EXPECT_EQ(out.text, "") << check.what << " warns";
    }
  }
  // The desktop entry and the metadata name each other and the icon.
  const std::string id = metainfo[0].filename().string().substr(
      0, metainfo[0].filename().string().find(".metainfo.xml"));
  EXPECT_EQ(desktop[0].filename(), id + ".desktop");
  std::ifstream entry(desktop[0]);
  const std::string entryText((std::istreambuf_iterator<char>(entry)), {});
  // The line breaks on both sides demand the whole line: TryExec=inkfly or an Exec line with
  // arguments does not match.
  for (const char* line : {"\nExec=inkfly\n", "\nIcon=inkfly\n", "\nTerminal=false\n"}) {
    EXPECT_NE(entryText.find(line), std::string::npos) << line;
  }

  // The icons: the side their directory says, opaque in the middle where the red
  // firefly glows, clear in the corners.
  for (int side : {48, 64, 128, 256}) {
    const std::string sides = std::to_string(side) + "x" + std::to_string(side);
    const fs::path icon = share / "icons/hicolor" / sides / "apps/inkfly.png";
    SDL_Surface* image = IMG_Load(icon.c_str());
    ASSERT_NE(image, nullptr) << icon << ": " << SDL_GetError();
    EXPECT_EQ(image->w, side);
    EXPECT_EQ(image->h, side);
    // Copies one pixel into the low bytes of a zeroed value, which suits a little-endian host, and
    // splits it by the surface's format. SDL_Color has no alpha member in SDL 1.2, so its spare
    // byte, unused, carries the alpha.
    const auto rgba = [&](int x, int y) {
      Uint32 value = 0;
      std::memcpy(&value,
                  static_cast<const Uint8*>(image->pixels) + y * image->pitch +
                      x * image->format->BytesPerPixel,
                  image->format->BytesPerPixel);
      SDL_Color c{};
      SDL_GetRGBA(value, image->format, &c.r, &c.g, &c.b, &c.unused);
      return c;
    };
    const SDL_Color middle = rgba(side / 2, side / 2), corner = rgba(0, 0);
    EXPECT_EQ(middle.unused, 255) << sides;
    EXPECT_GT(middle.r, 200) << sides << ": the firefly's warm glow";
    EXPECT_GT(middle.r, middle.b + 100) << sides;
    // SDL reports full alpha for an image without an alpha channel, so this also fails on an icon
    // stored without one.
    EXPECT_EQ(corner.unused, 0) << sides << ": rounded corners";
    SDL_FreeSurface(image);
  }
}

}  // namespace
}  // namespace inkfly::test
