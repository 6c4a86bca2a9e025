#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/FlowSolver.h"

namespace inkfly {

// The menus' picture: one line of text poured into a flow of its own. The line is
// rasterised with the menu font (once for as long as it stays the same) and every
// frame each lit pixel becomes a source of ink and force, so the letters form out of
// swirling ink while earlier lines drift and fade. There is one text flow in the game (the
// program-wide `textFlow`); every menu writes into it.
class TextFlow {
 public:
  // Opens the menu font "media/tellorim.ttf" at 48 points. If SDL_ttf cannot start or
  // the font cannot be opened, prints why on standard output and exits with status 1.
  TextFlow();
  TextFlow(const TextFlow&) = delete;
  TextFlow& operator=(const TextFlow&) = delete;

  // One frame: fade the ink, stamp `line` into the flow, step the flow. If the line
  // cannot be rasterised, nothing is stamped or stepped and draw() falls back to
  // bitmap text.
  void advance();
  // Draws the flow's ink with its border (or the fallback text) into the current
  // frame; the caller clears before and swaps after.
  void draw();
  // Stills and empties the flow after a scene has run; the ink's running total is
  // kept.
  void clear();

  // The steps of advance() that need no font, public so that tests can stamp a
  // surface of their own.
  // Multiplies every ink cell by 0.6^(1/30), keeping the total in step.
  void fade();
  // Adds ink and force at every world point whose sampled pixel of `surface` is lit
  // (not 0). The surface's first row lies at the top of the world and its width is
  // stretched or squeezed over the band x 20..280, whatever the text's length.
  void stamp(const SDL_Surface& surface);

  // Closes the font with TTF_CloseFont; SDL_ttf itself stays initialised.
  struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
  };
  struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  using Surface = std::unique_ptr<SDL_Surface, SurfaceFreer>;

  // `line` as advance() stamps it: the menu font's shaded rendering (8-bit, 0 the
  // background), with the marker drawn as an arrow when lineEndsInMarker. Null when
  // SDL_ttf cannot render it.
  Surface rasteriseLine() const;

  FlowSolver solver;
  // The menu font file's bytes, which the open font reads from; declared before the
  // font, so that they outlive it.
  std::vector<std::uint8_t> fontBytes;
  std::unique_ptr<TTF_Font, FontCloser> font;
  // What the menu writes: set before every advance().
  std::string line;
  float forceX = 0.0f;  // force added per lit pixel per frame
  float forceY = 0.0f;
  float inkAmount = 1.0f;  // ink added per lit pixel per frame (negative: blue)
  // Set by the menus: the line ends in a direction marker (draw/DirectionMarker.h), whose
  // glyph is drawn as an arrow. The line's characters, and so its size and stretch, are
  // the same either way.
  bool lineEndsInMarker = false;
  bool renderFailed = false;  // the last rasterisation failed; draw() shows bitmap text

 private:
  struct LitPoint {
    float x, y;  // the world point stamped: the centre of its unit square
  };
  // Lists the world points whose sampled pixel of `surface` is lit, rows upwards and
  // each row from the left, the order in which they are stamped.
  void findLitPoints(const SDL_Surface& surface);
  // Adds ink and force at each listed point.
  void stampLitPoints();
  // Rasterises `line` and lists its lit points; false (after saying so once in the
  // run) if SDL_ttf cannot.
  bool rasteriseCaption();

  // The line whose lit points are listed, when captionReady_, and whether its marker
  // was drawn as an arrow.
  std::string captionLine_;
  bool captionMarked_ = false;
  bool captionReady_ = false;
  std::vector<LitPoint> litPoints_;  // reused from line to line
};

}  // namespace inkfly
