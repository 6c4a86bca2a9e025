#pragma once

#include <SDL.h>

#include <list>
#include <memory>
#include <string>

#include "app/menu/MenuItem.h"

namespace inkfly {

class TextFlow;

// An ordered list of entries of which one is current. Only the current entry is
// shown: its label and a two-character marker (are there entries before it, after
// it?) are poured every frame into the text flow in the entry's ink sign. Up and
// Down move through the list without wrapping; the other keys go to the current
// entry. A menu runs its own loop, not the scenes' frame loop, until Escape, or until
// the quit event (a signal, the window closed) ends it and every menu around it.
class Menu {
 public:
  explicit Menu(TextFlow* textFlow);
  // Deletes the entries in list order.
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Adds an entry at the end; the first entry becomes current.
  void append(std::unique_ptr<MenuItem> item);

  // Runs the menu loop until Escape or shutdownRequested: events, then one frame of
  // the text flow, at most 60 frames a second (the display's pace where swaps wait for
  // it; a sleep after the swap where they do not) and at most half a processor core's
  // worth. May be entered again later; the current entry stays. Only called on a menu
  // with at least one entry.
  void run();

  // The parts of one pass of run(), public so that tests can drive a menu without a
  // window.
  // Takes every pending SDL event in arrival order and acts on it, up to the quit
  // event: the events after it are left unhandled.
  void handleEvents();
  void handleEvent(const SDL_Event& event);
  // The current entry's label followed by its marker.
  std::string text() const;
  // Sets the text flow's line, ink and force from the current entry.
  void writeLine();
  // One frame after the events: writes the line, advances the text flow, draws it and
  // swaps buffers.
  void showFrame();

  MenuItem& currentItem() const { return **current; }

  TextFlow* textFlow;  // not owned: the program-wide text flow; actions use it too
  bool done = false;   // set by Escape; run() returns after the frame in progress

 private:
  using Items = std::list<std::unique_ptr<MenuItem>>;
  Items items;
  Items::iterator current;  // always one of `items` once an entry is appended
};

}  // namespace inkfly
