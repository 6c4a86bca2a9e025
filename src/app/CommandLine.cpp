/*
 * Reads the arguments left to right and stops at the first one it cannot follow, returning the
 * reason in error beside whatever was already set.
 */
#include "app/CommandLine.h"

namespace inkfly {

const char* const kUsage =
    "Usage: inkfly [--window | --fullscreen] [--settings FILE]\n"
    "  --window         play in a window\n"
    "  --fullscreen     play full screen\n"
    "  --settings FILE  keep the settings in FILE (default: settings)\n";

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int n = 1; n < argc; ++n) {
    const std::string argument = argv[n];
    if (argument == "--window" || argument == "--fullscreen") {
      const bool full = argument == "--fullscreen";
      // Repeating one flag is accepted; only its opposite, as in --window --fullscreen, is
      // refused.
      if (line.fullScreen && *line.fullScreen != full) {
        line.error = "--window and --fullscreen cannot both be given";
        return line;
      }
      line.fullScreen = full;
    } else if (argument == "--settings" && n + 1 < argc && argv[n + 1][0] != '\0') {
      // Takes the next argument whatever it looks like, so --settings --help names a file
      // "--help"; the increment keeps the loop from reading it again.
      line.settingsPath = argv[++n];
    } else if (argument == "--settings") {
      line.error = "--settings needs a file name";
      return line;
    } else if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else {
      line.error = "unexpected argument: " + argument;
      return line;
    }
  }
  return line;
}

}  // namespace inkfly
