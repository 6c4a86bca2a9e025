#pragma once

#include <GL/gl.h>

#include <map>
#include <string>

namespace inkfly {

class TextureBinding;

// An image file loaded once into an OpenGL texture, kept for the rest of the run
// under the name it was requested by. Only the TextureCache constructs textures.
class Texture {
 public:
  // Makes this texture current until the returned binding ends: blended by its alpha
  // (with depth writes off) when it has alpha, opaque otherwise. The binding
  // restores the previous state, texture 0 (no image) everywhere outside bindings.
  TextureBinding bind();

  const std::string name;  // the file name exactly as requested
  GLuint id = 0;           // the OpenGL texture name
  bool hasAlpha = false;   // uploaded with an alpha channel (4 bytes per pixel)

 private:
  friend class TextureCache;
  explicit Texture(const std::string& name);
  void upload();  // loads the file and uploads it; exits with a message on failure
};

// Holds a texture bound; ending it restores the OpenGL state saved when it began.
class TextureBinding {
 public:
  explicit TextureBinding(Texture* texture);
  ~TextureBinding();
  TextureBinding(const TextureBinding&) = delete;
  TextureBinding& operator=(const TextureBinding&) = delete;

 private:
  Texture* texture_;  // not owned: textures belong to the cache
};

// The process-wide cache: one texture per file name, loaded on first request and
// kept until the process ends. Names are compared as exact strings
// ("./media/a.png" and "media/a.png" are two entries).
class TextureCache {
 public:
  // The texture for `name`, loading it first if needed. Never null: a load failure
  // ends the process with a message and status 1.
  static Texture* get(const std::string& name);

  // Uploads every cached texture again from its file, keeping names and pointers.
  // A video mode change may recreate the OpenGL context, which takes every texture
  // object with it; the cache listens for that (draw/GraphicsContext.h).
  static void reloadAll();

 private:
  friend class Texture;
  static std::map<std::string, Texture*>& textures();
};

// One quad in the current colour: texture coordinates (0,1) at (x0,y0), (1,1) at
// (x1,y0), (1,0) at (x1,y1), (0,0) at (x0,y1), so an image's first stored row is drawn
// at the top (y1). With no texture bound it is a plain rectangle.
void drawTexturedQuad(float x0, float y0, float x1, float y1);

}  // namespace inkfly
