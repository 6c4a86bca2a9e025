#pragma once

#include <string>

#include "app/menu/MenuItem.h"

namespace inkfly {

// The Options menu's display entry: shows "Full Screen" or "Window". Left and Right
// switch between the two, Return applies the one shown (setVideoMode, at the video
// mode the options show last applied) and saves the settings. The choice in use is
// written in positive ink, the other in negative ink, so the ink tells whether Return
// would change anything.
class FullScreenItem : public MenuItem {
 public:
  // Shows the choice in use (fullScreen).
  FullScreenItem();

  void activate(Menu& menu) override;
  void left(Menu& menu) override;
  void right(Menu& menu) override;
  bool positiveInk() const override;
  std::string label() const override;

  bool shownFullScreen;  // the choice shown
};

}  // namespace inkfly
