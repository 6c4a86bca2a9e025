#include "app/SettingsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "game/base/RegularFile.h"
#include "game/base/ReplaceFile.h"

namespace inkfly {

namespace {

constexpr std::string_view kModeKey = "video_mode";
constexpr std::string_view kFullScreenKey = "full_screen";

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Keys are lower-case words joined by underscores; anything else on the left of an
// "=" is no key but a damaged line (binary junk, say).
bool isKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// A value as a message shows it: printable ASCII as it is, anything else as "?", and
// no more than 40 characters of it.
std::string shown(std::string_view value) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  for (std::size_t n = 0; n < value.size() && n < kShown; ++n) {
    const char c = value[n];
    out += c >= 0x20 && c < 0x7f ? c : '?';
  }
  if (value.size() > kShown) out += "...";
  return out + "\"";
}

// One side of a mode: decimal digits only, no sign, at most five of them (the largest
// side allowed has five), so that no number overflows.
bool parseSide(std::string_view digits, int& side) {
  if (digits.empty() || digits.size() > 5) return false;
  side = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    side = side * 10 + (c - '0');
  }
  return true;
}

// "<width>x<height>", as the options show a mode.
std::string parseMode(std::string_view value, Settings& settings) {
  const std::size_t x = value.find('x');
  int width = 0, height = 0;
  if (x == std::string_view::npos || !parseSide(value.substr(0, x), width) ||
      !parseSide(value.substr(x + 1), height)) {
    return std::string(kModeKey) + " is " + shown(value) + ", not a size such as 1024x768";
  }
  if (width < kMinPictureWidth || height < kMinPictureHeight) {
    return std::string(kModeKey) + " " + shown(value) + " is smaller than " +
           std::to_string(kMinPictureWidth) + "x" + std::to_string(kMinPictureHeight);
  }
  if (width > kMaxModeSide || height > kMaxModeSide) {
    return std::string(kModeKey) + " " + shown(value) + " is larger than " +
           std::to_string(kMaxModeSide) + "x" + std::to_string(kMaxModeSide);
  }
  settings.width = width;
  settings.height = height;
  return {};
}

std::string parseYesNo(std::string_view key, std::string_view value, bool& setting) {
  if (value == "yes" || value == "no") {
    setting = value == "yes";
    return {};
  }
  return std::string(key) + " is " + shown(value) + ", not yes or no";
}

// Why the line is no setting the game can use; empty when it is one (or a comment, or
// a key the game does not know).
std::string parseLine(std::string_view line, Settings& settings) {
  line = trimmed(line);
  if (line.empty() || line.front() == '#') return {};
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || !isKey(trimmed(line.substr(0, equals)))) {
    return "it is not \"key = value\"";
  }
  const std::string_view key = trimmed(line.substr(0, equals));
  const std::string_view value = trimmed(line.substr(equals + 1));
  if (key == kModeKey) return parseMode(value, settings);
  if (key == kFullScreenKey) return parseYesNo(key, value, settings.fullScreen);
  return {};
}

// Makes the directories on the way to `path` that are missing, each 0700.
void makeParentDirectories(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return;
  std::filesystem::path at;
  for (const std::filesystem::path& part : parent) {
    at /= part;
    if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return;  // the save says why
  }
}

}  // namespace

SettingsRead parseSettings(const std::string& text) {
  SettingsRead read;
  std::string_view rest = text;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string problem = parseLine(line, read.settings);
    if (!problem.empty()) {
      // A damaged file is not used at all: half of a player's choice (a window of
      // another size, say) would be no choice of theirs.
      return {Settings{}, "line " + std::to_string(number) + ": " + problem};
    }
  }
  return read;
}

SettingsRead readSettings(const std::string& path) {
  RegularFile file = RegularFile::openForReading(path);
  if (!file.isOpen()) return {Settings{}, file.missing() ? std::string() : file.error()};
  // One byte more than is allowed tells whether the file goes on past it.
  std::vector<char> bytes(kMaxSettingsBytes + 1);
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t got = ::read(file.fd(), bytes.data() + size, bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {Settings{}, std::strerror(errno)};
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  if (size > kMaxSettingsBytes) {
    return {Settings{}, "it is larger than " + std::to_string(kMaxSettingsBytes >> 10) + " KiB"};
  }
  return parseSettings(std::string(bytes.data(), size));
}

std::string settingsText(const Settings& settings) {
  return "# Inkfly's settings, written by its Options menu.\n" + std::string(kModeKey) + " = " +
         std::to_string(settings.width) + "x" + std::to_string(settings.height) + "\n" +
         std::string(kFullScreenKey) + " = " + (settings.fullScreen ? "yes" : "no") + "\n";
}

std::string writeSettings(const std::string& path, const Settings& settings) {
  makeParentDirectories(path);
  const std::string text = settingsText(settings);
  return replaceFile(path, std::vector<std::uint8_t>(text.begin(), text.end())).error;
}

}  // namespace inkfly
