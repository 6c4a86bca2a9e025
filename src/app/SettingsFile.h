#pragma once

// What the game remembers from one run to the next: the video mode and whether it plays
// full screen or in a window, as the player last chose them under Options. They are
// kept in a plain text file of "key = value" lines, which a player may read and edit:
//
//     # Inkfly's settings, written by its Options menu.
//     video_mode = 1024x768
//     full_screen = yes
//
// Spaces around the key and the value do not matter; blank lines and lines starting
// with "#" are skipped, and so are keys the game does not know (a later version's). A
// key given twice takes its last value. Anything else makes the file damaged: the game
// then starts with the default settings and says once why.

#include <cstddef>
#include <string>

#include "app/Video.h"

namespace inkfly {

struct Settings {
  int width = 1024;  // the video mode, in pixels
  int height = 768;
  bool fullScreen = true;
  bool operator==(const Settings&) const = default;
};

// The largest side of a video mode a settings file may name: it bounds what a damaged
// file can make the game allocate. The smallest mode is one whose picture holds the
// game's text (kMinPictureWidth x kMinPictureHeight, Video.h).
inline constexpr int kMaxModeSide = 16384;

// A settings file larger than this is damaged (the game writes a few dozen bytes).
inline constexpr std::size_t kMaxSettingsBytes = std::size_t{64} << 10;

// What reading settings gave: the settings, the defaults where nothing usable was read,
// and why the file could not be used ("line 2: full_screen is \"maybe\", not yes or
// no", "Permission denied"). The problem is empty when the file was read, and when
// there is none yet (before the player first changes something under Options).
struct SettingsRead {
  Settings settings;
  std::string problem;
};

// Reads settings out of a file's text; never reads outside it, whatever it holds.
SettingsRead parseSettings(const std::string& text);

// Reads the file at `path`: only a regular file, opened without blocking (a FIFO or a
// device there is refused, never waited on), and at most kMaxSettingsBytes of it.
SettingsRead readSettings(const std::string& path);

// The text of a settings file holding `settings`.
std::string settingsText(const Settings& settings);

// Saves `settings` at `path` as a whole (ReplaceFile.h: written beside it and renamed
// over it, so that no moment leaves half a file; a link there stays a link). Missing
// directories on the way are made, private to the player (0700), as the XDG base
// directory rules ask. Returns why the save failed; empty when it succeeded.
std::string writeSettings(const std::string& path, const Settings& settings);

}  // namespace inkfly
