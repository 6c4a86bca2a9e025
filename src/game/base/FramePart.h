#pragma once

namespace inkfly {

// Where a frame's time goes. The game marks the parts of its frames that matter for
// speed (the flow step, the ink, the menus' caption); the frame benchmark installs a
// hook and times each part. In the game no hook is installed: a mark then costs one
// test of a pointer, and nothing here reads a clock or changes what a frame does.
enum class FramePart {
  kLogic,    // events and the scene's update, less the flow step
  kFlow,     // the flow solver's velocity and ink steps
  kCaption,  // the text flow's fade, rasterising and stamping of the menu line
  kInk,      // drawInk: the grid, its border and the colour cycle
  kSprites,  // the rest of a frame's drawing: sprites, bitmap text, shapes
  kSwap,     // presenting the frame
};
constexpr int kFramePartCount = 6;

// Called at every change of part, with the part being left and the one entered.
using FramePartHook = void (*)(FramePart left, FramePart entered);
extern FramePartHook framePartHook;  // null in the game
extern FramePart currentFramePart;

// Makes `part` the current one, telling the hook if there is one.
inline void enterFramePart(FramePart part) {
  if (framePartHook != nullptr && part != currentFramePart) framePartHook(currentFramePart, part);
  currentFramePart = part;
}

// The enclosed statements are `part`; the part around them resumes at the end.
class FramePartScope {
 public:
  explicit FramePartScope(FramePart part) : outer_(currentFramePart) { enterFramePart(part); }
  ~FramePartScope() { enterFramePart(outer_); }
  FramePartScope(const FramePartScope&) = delete;
  FramePartScope& operator=(const FramePartScope&) = delete;

 private:
  FramePart outer_;
};

}  // namespace inkfly
