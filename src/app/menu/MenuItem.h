#pragma once

#include <string>

namespace inkfly {

class Menu;

// One entry of a menu. The menu shows only its current entry: every frame it asks
// for the entry's label and ink sign and writes the label into the text flow. The
// base class is a valid, inert entry: a caption and these defaults.
class MenuItem {
 public:
  explicit MenuItem(std::string caption);
  // The owning menu deletes its entries when it is destroyed.
  virtual ~MenuItem() = default;

  // The menu calls this on Return, Space, keypad Enter, a mouse button or a joystick
  // button while this entry is current. May run a whole scene or another menu.
  virtual void activate(Menu& menu);
  // The menu calls this on the Left arrow key while this entry is current.
  virtual void left(Menu& menu);
  // The menu calls this on the Right arrow key while this entry is current.
  virtual void right(Menu& menu);
  // The menu asks every frame: true pours the label in positive (red side) ink and
  // pushes it up and right, false in negative ink, pushed down and left.
  virtual bool positiveInk() const;
  // The menu asks every frame for the text to write (the caption by default).
  virtual std::string label() const;

  std::string caption;
};

}  // namespace inkfly
