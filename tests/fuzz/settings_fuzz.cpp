// Reads arbitrary bytes as a settings file. Beyond not crashing (ASan, UBSan): a file
// that is used gives a mode inside the bounds the game allows, a damaged one gives
// exactly the defaults, and what the game would write for the settings read reads
// back as the same settings.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/SettingsFile.h"

using namespace inkfly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const SettingsRead read = parseSettings(text);
  const Settings& s = read.settings;
  if (!read.problem.empty() && !(s == Settings{})) std::abort();
  if (s.width < kMinPictureWidth || s.height < kMinPictureHeight || s.width > kMaxModeSide ||
      s.height > kMaxModeSide) {
    std::abort();
  }
  const SettingsRead again = parseSettings(settingsText(s));
  if (!again.problem.empty() || !(again.settings == s)) std::abort();
  return 0;
}
