#pragma once

#include <optional>
#include <string>

namespace inkfly {

// What the game program is told when it starts. It takes
//   --window          play in a window of the video mode's size (1024 x 768 unless the
//                     settings say otherwise), for this run
//   --fullscreen      play full screen, for this run
//   --settings FILE   keep the settings in FILE instead of "settings" in the working
//                     directory (the launcher names the player's own file)
//   --help            say so and leave
// Neither flag changes the settings file: only the Options menu writes it.
struct CommandLine {
  std::optional<bool> fullScreen;  // from --window or --fullscreen; otherwise the settings'
  std::string settingsPath = "settings";
  bool help = false;
  std::string error;  // why the arguments cannot be followed; empty when they can
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage lines --help prints, and an unexpected argument prints on standard error.
extern const char* const kUsage;

}  // namespace inkfly
