#pragma once

// End-to-end harness: runs the real game binary under the X server named by DISPLAY
// (the test command starts Xvfb), in a temporary working directory with its own
// media/ and scores/, drives it with xdotool and looks at it through screenshots.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace inkfly::test {

// A working directory for one game run: a copy of the repository's media/ (sprites
// and the installed menu font) and an empty scores/.
class GameWorkspace {
 public:
  GameWorkspace();
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path media() const { return path() / "media"; }
  std::filesystem::path scores() const { return path() / "scores"; }

 private:
  TempDir dir_;
};

// Where the game's 300 x 225 world lies on a screen, in screen pixels from its top
// left corner: the whole screen unless a test says otherwise (a window, the 4:3 part of
// a wider screen).
struct Picture {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest 4:3 rectangle centred in a w x h area at (x, y), where the game draws.
Picture centred4To3(int x, int y, int w, int h);

// An RGB screenshot of the whole X screen.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3, rows top to bottom
  Picture picture;                // the whole screen unless set

  struct Pixel {
    int r, g, b;
    int brightest() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
  };
  Pixel at(int x, int y) const;
  // The pixel at a world point of the 300 x 225 projection (y upwards), in `picture`.
  Pixel atWorld(float x, float y) const;
  void save(const std::filesystem::path& file) const;  // as PPM, for a person to look at
};

// Lit pixels (any channel above 60) of the picture whose world x lies in [x0, x1).
int litPixels(const Screenshot& shot, float x0, float x1);
// Lit pixels of the screen outside the picture (where black bars belong).
int litOutsidePicture(const Screenshot& shot);

void sleepMs(int ms);
// Waits until `file` exists; false when the time is up.
bool waitForFile(const std::filesystem::path& file, int timeoutMs);

// Path of the game binary under test.
std::string gameBinary();

// The game binary, running. Killed (by its process id) on destruction if it is still
// running.
class GameProcess {
 public:
  // `env` entries are added to the environment of the game ("NAME=value"; a bare
  // "NAME" removes that variable). `program` is what runs with `arguments`: the game
  // binary under test unless a test starts the game another way (its launcher).
  explicit GameProcess(const std::filesystem::path& workdir, std::vector<std::string> env = {},
                       std::filesystem::path program = gameBinary(),
                       std::vector<std::string> arguments = {});
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Waits until the game has a visible window; false on timeout or early exit. (A
  // loaded machine can take many seconds to start a software-rendered GL window.)
  bool waitForWindow(int timeoutMs = 60000);
  // Waits for the process to end; false on timeout. Then exitStatus() holds its
  // status (128 + signal when killed by a signal).
  bool waitForExit(int timeoutMs = 20000);
  bool running();
  int exitStatus() const { return status_; }
  // Sends `signal` to the game (by its process id), as a terminal, a logout or kill would.
  void sendSignal(int signal);

  std::string standardOutput() const;
  std::string standardError() const;
  // Waits until standard output holds `count` occurrences of `text`.
  bool waitForOutput(const std::string& text, int count = 1, int timeoutMs = 20000);

  // Gives the keyboard focus to the root window, as a player turning to another window
  // would take it from the game; focusGame() gives it back.
  void focusAway();
  void focusGame();

  // Keys by X keysym name ("Escape", "Return", "Down", "w").
  void key(const std::string& keysym);
  void keyDown(const std::string& keysym);
  void keyUp(const std::string& keysym);

  Screenshot screenshot();
  // The game's window as the X server has it: "<width>x<height>+<x>+<y>", the place
  // from the screen's top left corner; empty when it has none.
  std::string windowGeometry();
  // The window's properties as xprop prints them (WM_NAME, _NET_WM_ICON, ...).
  std::string windowProperties(const std::string& names);
  // Takes screenshots until one satisfies `shows` (true) or the time is up (false);
  // `last` holds the last one taken.
  template <typename Predicate>
  bool waitForScreen(Predicate shows, Screenshot& last, int timeoutMs = 30000) {
    for (int waited = 0; waited <= timeoutMs && running(); waited += 500) {
      last = screenshot();
      if (shows(last)) return true;
      sleepMs(500);
    }
    return false;
  }

 private:
  void start();
  bool waitForFirstFrame(int timeoutMs);

  // Runs an X client (xdotool, import, xwininfo) on the game's display: the test's own,
  // or the one a "DISPLAY=..." entry of `env` names.
  std::string onDisplay(const std::string& command) const;

  std::filesystem::path workdir_;
  std::vector<std::string> env_;
  std::filesystem::path program_;
  std::vector<std::string> arguments_;
  pid_t pid_ = -1;
  int status_ = -1;
};

// Runs a shell command, returns its exit status.
int runCommand(const std::string& command);
// Runs a shell command, returns what it wrote on standard output.
std::string commandOutput(const std::string& command);

// An X server of its own for a test that needs a screen of another size than the
// test display's (1024x768): a fresh Xvfb with no window manager, as own-display.sh
// starts. Stopped, by its process id, on destruction.
class XServer {
 public:
  XServer(int width, int height);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  bool started() const { return !display_.empty(); }
  // ":<number>", for a DISPLAY entry.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace inkfly::test
