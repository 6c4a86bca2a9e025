/*
 * Decides which menu line a screenshot shows by drawing the line itself and correlating the
 * drawing with the brightness of the picture. The same measure, limited to the marker's columns,
 * tells an arrow from its mirror image. The two waiting functions repeat this on fresh screenshots
 * until one line clearly wins, and hand back the last state on a timeout, which the caller has to
 * check.
 */
#include "support/MenuLines.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "draw/TextFlow.h"

namespace inkfly::test {

Mask letterMask(const std::string& line) {
  Mask mask(300, std::vector<bool>(225, false));
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(INKFLY_SOURCE_DIR);  // where media/ is
  TextFlow flow;
  std::filesystem::current_path(saved);
  flow.line = line;
  flow.lineEndsInMarker = true;
  const TextFlow::Surface s = flow.rasteriseLine();
  EXPECT_TRUE(s) << SDL_GetError();
  if (!s) return mask;
  for (int y = 0; y < 225; ++y) {
    for (int x = 0; x < 300; ++x) {
      // Image rows run downwards and world y upwards, hence 225 - y. World x 150 falls on half the
      // image's width; y 0 gives py = s->h, so row 0 stays unlit.
      const int px = ((x - 20) * s->w) / 260, py = (s->h * (225 - y)) / 225;
      if (px < 0 || px >= s->w || py < 0 || py >= s->h) continue;
      mask[x][y] = static_cast<const Uint8*>(s->pixels)[py * s->pitch + px] != 0;
    }
  }
  return mask;
}

int markerLeft(const std::string& line) {
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(INKFLY_SOURCE_DIR);
  TextFlow flow;
  std::filesystem::current_path(saved);
  int label = 0, whole = 0, h = 0;
  TTF_SizeText(flow.font.get(), line.substr(0, line.size() - 2).c_str(), &label, &h);
  TTF_SizeText(flow.font.get(), line.c_str(), &whole, &h);
  return 20 + label * 260 / whole;
}

double resemblance(const Screenshot& shot, const std::string& line, int fromX) {
  const auto mask = letterMask(line);
  double n = 0, sumB = 0, sumM = 0, sumBB = 0, sumMM = 0, sumBM = 0;
  for (int x = fromX; x < 280; ++x) {
    // Starts at 1 because the mask has no lit sample in row 0.
    for (int y = 1; y < 225; ++y) {
      const double b = shot.atWorld(x + 0.5f, y + 0.5f).brightest();
      const double m = mask[x][y] ? 1 : 0;
      n += 1, sumB += b, sumM += m, sumBB += b * b, sumMM += m * m, sumBM += b * m;
    }
  }
  const double cov = sumBM / n - (sumB / n) * (sumM / n);
  const double varB = sumBB / n - (sumB / n) * (sumB / n);
  const double varM = sumMM / n - (sumM / n) * (sumM / n);
  // An evenly bright screen or a mask without variation has no correlation; 0 avoids the division
  // by zero.
  return varB > 0 && varM > 0 ? cov / std::sqrt(varB * varM) : 0;
}

ArrowMatch arrowMatch(const Screenshot& shot, const std::string& line, const std::string& flipped) {
  const int from = markerLeft(line);
  // Both are measured from the column of `line`, so the two values cover the same part of the
  // screen.
  return {resemblance(shot, line, from), resemblance(shot, flipped, from)};
}

ArrowMatch waitForArrow(GameProcess& game, const std::string& line, const std::string& flipped,
                        int timeoutMs) {
  ArrowMatch match{0, 0};
  for (int waited = 0; waited <= timeoutMs && game.running(); waited += 500) {
    match = arrowMatch(game.screenshot(), line, flipped);
    if (match.shown > 0.5 && match.shown > match.opposite + 0.2) break;
    sleepMs(500);
  }
  return match;
}

Screenshot waitForLine(GameProcess& game, const std::string& line, const std::string& other,
                       bool& shown, int timeoutMs, const std::optional<Picture>& picture) {
  Screenshot shot;
  shown = false;
  for (int waited = 0; waited <= timeoutMs && game.running(); waited += 1000) {
    sleepMs(1000);
    shot = game.screenshot();
    // Must come before the measurements, which look up world points through `picture`.
    if (picture) shot.picture = *picture;
    const double mine = resemblance(shot, line), theirs = resemblance(shot, other);
    // Bright letters fill at least a fortieth of the picture.
    const int letters = shot.picture.width * shot.picture.height / 40;
    if (mine > 0.5 && mine > theirs + 0.1 && litPixels(shot, 20, 280) > letters) {
      shown = true;
      break;
    }
  }
  return shot;
}

}  // namespace inkfly::test
