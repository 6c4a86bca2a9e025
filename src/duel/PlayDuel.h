#pragma once

namespace inkfly {

// The Two Players action: red gets the letter keys and the joystick, blue the arrow
// keys and the mouse; the duel runs until it ends or Escape is pressed, and is then
// deleted with its controllers. The caller clears the menu's text flow afterwards.
void playDuel();

}  // namespace inkfly
