/*
 * Runs the game in a forked child inside a work directory and drives it from outside with shell
 * tools: xdotool for keys and focus, xwininfo and xprop for its window, import for pictures of the
 * screen. The child's output goes to two files there, where waitForOutput polls it. pid_ and
 * status_ tie the methods together: start sets the first, and running collects the ended child and
 * records the second, so code that signals the game asks running first. Screenshots become packed
 * RGB, which the pixel helpers measure against a picture rectangle.
 */
#include "support/GameProcess.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace inkfly::test {

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts matches that do not overlap: "aa" occurs twice in "aaaa". The needle must not be empty,
// or the search would never move on.
std::size_t countOf(const std::string& haystack, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool waitForFile(const fs::path& file, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 200) {
    if (fs::exists(file)) return true;
    sleepMs(200);
  }
  return false;
}

// Fits the largest 4:3 rectangle into the given one and centres it. 1920 by 1080 gives 1440 by
// 1080, moved 240 right; 1280 by 1024 gives 1280 by 960, moved 32 down.
Picture centred4To3(int x, int y, int w, int h) {
  const int width = std::min(w, h * 4 / 3), height = std::min(h, w * 3 / 4);
  return {x + (w - width) / 2, y + (h - height) / 2, width, height};
}

int litPixels(const Screenshot& shot, float x0, float x1) {
  const Picture& p = shot.picture;
  int lit = 0;
  for (int py = p.y; py < p.y + p.height; ++py) {
    for (int px = p.x; px < p.x + p.width; ++px) {
      const float x = (px - p.x + 0.5f) * 300 / p.width;
      lit += x >= x0 && x < x1 && shot.at(px, py).brightest() > 60;
    }
  }
  return lit;
}

// With the picture that screenshot() sets, the whole screen, nothing lies outside and the result
// is 0; the picture's real rectangle has to be set first.
int litOutsidePicture(const Screenshot& shot) {
  const Picture& p = shot.picture;
  int lit = 0;
  for (int py = 0; py < shot.height; ++py) {
    for (int px = 0; px < shot.width; ++px) {
      const bool inside = px >= p.x && px < p.x + p.width && py >= p.y && py < p.y + p.height;
      lit += !inside && shot.at(px, py).brightest() > 60;
    }
  }
  return lit;
}

int runCommand(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  ::pclose(pipe);
  return output;
}

// -displayfd lets the server choose a free display number and report it through the pipe, so
// servers can run side by side. The parent must close its own writing end before it reads: if the
// server dies, the read then meets the end of the pipe instead of waiting for ever, and display_
// keeps its initial value.
XServer::XServer(int width, int height) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    ::close(pipeFds[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    const std::string fd = std::to_string(pipeFds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(pipeFds[1]);
  // The server writes its display number once it takes clients.
  std::string number;
  char c;
  while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipeFds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
  // The test for a positive id matters: kill with -1 would signal every process it may, and with 0
  // the caller's own process group.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string gameBinary() {
  const char* binary = std::getenv("INKFLY_GAME_BINARY");
  if (binary != nullptr) return binary;
  return std::string(INKFLY_BINARY_DIR) + "/inkfly";
}

GameWorkspace::GameWorkspace() {
  fs::copy(fs::path(INKFLY_SOURCE_DIR) / "media", media(), fs::copy_options::recursive);
  fs::create_directory(scores());
}

Screenshot::Pixel Screenshot::at(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

// World y grows upwards from 0 to 225 while image rows grow downwards, hence the flip. On a 1024
// by 768 picture (150, 112.5) is pixel (512, 384); the edges x = 300 and y = 0 come out one too
// far, at 1024 and 768, and are pulled back to the last pixel.
Screenshot::Pixel Screenshot::atWorld(float x, float y) const {
  int px = static_cast<int>(x / 300.0f * picture.width);
  int py = static_cast<int>((225.0f - y) / 225.0f * picture.height);
  if (px >= picture.width) px = picture.width - 1;
  if (py >= picture.height) py = picture.height - 1;
  return at(picture.x + px, picture.y + py);
}

void Screenshot::save(const fs::path& file) const {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

GameProcess::GameProcess(const fs::path& workdir, std::vector<std::string> env, fs::path program,
                         std::vector<std::string> arguments)
    : workdir_(workdir),
      env_(std::move(env)),
      program_(std::move(program)),
      arguments_(std::move(arguments)) {
  start();
}

void GameProcess::start() {
  const std::string binary = program_.string();
  const fs::path workdir = workdir_;
  std::vector<std::string> env = env_;
  std::vector<std::string> arguments = arguments_;
  // argv points into the local strings, and putenv below stores pointers into env, so none of them
  // may change or go away before execv. The child gets its own copy of them at the fork.
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The directory changes first so that both output files land in it; a relative program path is
    // resolved from there as well. Opening with "w" empties the files, so a second start discards
    // the first one's output. Status 126 means this setup failed, 127 that execv did.
    if (chdir(workdir.c_str()) != 0) _exit(126);
    if (!freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr)) _exit(126);
    for (std::string& entry : env) putenv(entry.data());  // glibc: "NAME" alone removes it
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
}

GameProcess::~GameProcess() {
  // Only a child not yet collected is killed; after collection its id may belong to another
  // process. The blocking wait leaves no zombie.
  if (pid_ > 0 && running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// waitpid can collect a child only once, so the result is kept in status_ and later calls answer
// from it. A negative status_ means not collected yet. An end by signal is stored as 128 plus its
// number: SIGKILL, 9, gives 137.
bool GameProcess::running() {
  if (status_ >= 0) return false;
  int status = 0;
  pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

void GameProcess::sendSignal(int signal) {
  if (pid_ > 0 && running()) kill(pid_, signal);
}

bool GameProcess::waitForExit(int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 20) {
    if (!running()) return true;
    sleepMs(20);
  }
  return !running();
}

bool GameProcess::waitForWindow(int timeoutMs) {
  if (waitForFirstFrame(timeoutMs / 2)) return true;
  // Now and then, on this machine's Xvfb, a start of the game has been seen to show no
  // window at all for a minute while the next start of the same binary is up in a
  // second. Say what the stuck process was doing, then start it once more, so that
  // this rare start-up stall of the display stack does not fail an unrelated test.
  if (!running()) return false;
  std::cerr << "game (pid " << pid_ << ") showed no window; kernel wait channel: "
            << readFile("/proc/" + std::to_string(pid_) + "/wchan") << "; restarting it\n";
  // The stuck game must be gone before start() runs: both would write the same files, and once
  // pid_ is overwritten the old child could no longer be collected.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  status_ = -1;
  start();
  return waitForFirstFrame(timeoutMs / 2);
}

bool GameProcess::waitForFirstFrame(int timeoutMs) {
  // The window is known by its process id; a screen that shows anything lit means
  // the game is up and drawing too.
  const std::string search =
      onDisplay("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " >/dev/null 2>&1");
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
    if (!running()) return false;
    bool shown = runCommand(search) == 0;
    if (!shown) {
      const Screenshot shot = screenshot();
      for (std::size_t at = 0; at < shot.rgb.size() && !shown; ++at) shown = shot.rgb[at] > 40;
    }
    if (shown) {
      sleepMs(300);  // let the first frames reach the screen
      return true;
    }
    sleepMs(250);
  }
  return false;
}

std::string GameProcess::standardOutput() const { return readFile(workdir_ / "stdout.txt"); }
std::string GameProcess::standardError() const { return readFile(workdir_ / "stderr.txt"); }

// The count covers all output since the start, not since this call: to await a second line when
// one is already there, pass 2. An ended game does not cut the wait short.
bool GameProcess::waitForOutput(const std::string& text, int count, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    if (countOf(standardOutput(), text) >= static_cast<std::size_t>(count)) return true;
    sleepMs(50);
  }
  return false;
}

// Sets the game's display for one tool: with DISPLAY=:5 in env_, xdotool becomes DISPLAY=:5
// xdotool. In a pipeline the setting reaches the first command alone. Without such an entry the
// tool inherits the test's own display.
std::string GameProcess::onDisplay(const std::string& command) const {
  for (const std::string& entry : env_) {
    if (entry.rfind("DISPLAY=", 0) == 0) return entry + " " + command;
  }
  return command;
}

void GameProcess::key(const std::string& keysym) {
  // A press long enough for a 15-frames-a-second loop to see it between polls does
  // not matter for events (they queue), but held-key readers need the key down
  // across a frame; key() is for events.
  runCommand(onDisplay("xdotool key --delay 60 " + keysym));
}
void GameProcess::keyDown(const std::string& keysym) {
  runCommand(onDisplay("xdotool keydown " + keysym));
}
void GameProcess::keyUp(const std::string& keysym) {
  runCommand(onDisplay("xdotool keyup " + keysym));
}

void GameProcess::focusAway() {
  runCommand(onDisplay("xdotool windowfocus --sync $(" +
                       onDisplay("xwininfo -root | awk '/Window id/ { print $4 }'") + ")"));
}

void GameProcess::focusGame() {
  runCommand(onDisplay("xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                       " windowfocus --sync"));
}

std::string GameProcess::windowGeometry() {
  const std::string window = commandOutput(onDisplay(
      "xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null | head -n 1"));
  if (window.empty()) return "";
  const std::string info = commandOutput(onDisplay("xwininfo -id " + window));
  // atoi skips the blanks after the label and stops at the end of the number. A label not found
  // gives a question mark in its place; a full result looks like 1024x768+0+0.
  const auto field = [&](const std::string& name) {
    const std::size_t at = info.find(name);
    return at == std::string::npos ? std::string("?")
                                   : std::to_string(std::atoi(info.c_str() + at + name.size()));
  };
  return field("Width:") + "x" + field("Height:") + "+" + field("Absolute upper-left X:") + "+" +
         field("Absolute upper-left Y:");
}

std::string GameProcess::windowProperties(const std::string& names) {
  std::string window = commandOutput(onDisplay("xdotool search --onlyvisible --pid " +
                                               std::to_string(pid_) + " 2>/dev/null | head -n 1"));
  // The line end must go because the property names follow the id: the shell would otherwise end
  // the command there and take the names for another one.
  while (!window.empty() && std::isspace(static_cast<unsigned char>(window.back()))) {
    window.pop_back();
  }
  if (window.empty()) return "";
  return commandOutput(onDisplay("xprop -id " + window + " " + names));
}

Screenshot GameProcess::screenshot() {
  TempDir dir;
  const fs::path file = dir.path() / "screen.png";
  if (runCommand(onDisplay("import -window root png24:" + file.string() + " 2>/dev/null")) != 0) {
    throw std::runtime_error("screenshot failed");
  }
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) throw std::runtime_error("cannot read screenshot");
  Screenshot shot;
  shot.width = loaded->w;
  shot.height = loaded->h;
  shot.picture = {0, 0, shot.width, shot.height};
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
  SDL_LockSurface(loaded);
  for (int y = 0; y < loaded->h; ++y) {
    // Rows are found by pitch, since SDL may pad them beyond the width times the pixel size.
    const Uint8* row = static_cast<const Uint8*>(loaded->pixels) + y * loaded->pitch;
    for (int x = 0; x < loaded->w; ++x) {
      Uint32 pixel = 0;
      const Uint8* p = row + x * loaded->format->BytesPerPixel;
      switch (loaded->format->BytesPerPixel) {
        case 1:
          pixel = *p;
          break;
        case 3:
          pixel = p[0] | (p[1] << 8) | (p[2] << 16);
          break;
        case 4:
          pixel = *reinterpret_cast<const Uint32*>(p);
          break;
        default:
          pixel = *reinterpret_cast<const Uint16*>(p);
          break;
      }
      Uint8 r, g, b;
      SDL_GetRGB(pixel, loaded->format, &r, &g, &b);
      const std::size_t at = (static_cast<std::size_t>(y) * shot.width + x) * 3;
      shot.rgb[at] = r;
      shot.rgb[at + 1] = g;
      shot.rgb[at + 2] = b;
    }
  }
  SDL_UnlockSurface(loaded);
  SDL_FreeSurface(loaded);
  return shot;
}

}  // namespace inkfly::test
