#pragma once

namespace inkfly {

// Whoever keeps OpenGL objects (the texture cache, the ink's texture) registers here to
// make them again when the program sets a new video mode: a mode change may recreate
// the OpenGL context, which takes every object with it. Not owned.
using ContextListener = void (*)();
void addContextListener(ContextListener listener);

// Called by the program after every successful video mode change, once the
// projection is set again: tells every listener, in the order they registered.
void contextRecreated();

}  // namespace inkfly
