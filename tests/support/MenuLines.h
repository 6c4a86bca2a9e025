#pragma once

// How the end-to-end tests read the menus' ink on the screen: which line the letters
// follow, and which way its marker's arrow points.

#include <optional>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace inkfly::test {

// Where a menu line's letters are poured: the line as the game rasterises it (the menu
// font, its marker drawn as an arrow), stretched over the band x 20..280 and the whole
// height, one sample per world unit (the rule the text flow stamps by). mask[x][y] is
// true for a lit sample.
using Mask = std::vector<std::vector<bool>>;
Mask letterMask(const std::string& line);

// The world column where a line's marker begins: where its label ends in the band.
int markerLeft(const std::string& line);

// How well the picture's brightness in the band (from world column `fromX` to 280)
// follows a line's letters: the correlation, over the world points there, between a
// point's brightness and whether the line lights it. Letters of that line score high;
// another line's low.
double resemblance(const Screenshot& shot, const std::string& line, int fromX = 20);

// How well the picture's marker columns follow the arrow of `line`, and how well they
// follow the arrow pointing the other way (the same label with the other marker).
struct ArrowMatch {
  double shown, opposite;
};
ArrowMatch arrowMatch(const Screenshot& shot, const std::string& line, const std::string& flipped);

// Waits until the screen shows the arrow of `line` clearly (over half matched, and
// clearly better than the flipped one): the marker's ink, like the letters', swirls
// and builds up again, so one screenshot may catch it between two pourings. Returns
// the match of the last screenshot taken.
ArrowMatch waitForArrow(GameProcess& game, const std::string& line, const std::string& flipped,
                        int timeoutMs = 30000);

// Waits until the screen shows `line` more clearly than `other`, in bright ink (the
// ink builds up over a few seconds at the menu's frame rate, which a loaded machine
// lowers a lot; it returns as soon as the line shows); returns the last screenshot.
// `picture` says where the game's picture lies on the screen, when not the whole of it.
Screenshot waitForLine(GameProcess& game, const std::string& line, const std::string& other,
                       bool& shown, int timeoutMs = 45000,
                       const std::optional<Picture>& picture = std::nullopt);

}  // namespace inkfly::test
