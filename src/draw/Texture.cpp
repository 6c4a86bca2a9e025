#include "draw/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <iostream>

#include "draw/GraphicsContext.h"
#include "draw/MediaFile.h"

namespace inkfly {

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::cerr << message;
  std::exit(1);
}

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Byte order of a surface whose pixels read R, G, B(, A) in memory on this host.
constexpr Uint32 kRedMask = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x000000ff : 0xff000000;
constexpr Uint32 kGreenMask = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x0000ff00 : 0x00ff0000;
constexpr Uint32 kBlueMask = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x00ff0000 : 0x0000ff00;
constexpr Uint32 kAlphaMask = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xff000000 : 0x000000ff;

// The byte alignment (1, 2, 4 or 8) at which OpenGL's row stride equals the surface's
// pitch, so rows are read exactly as SDL stores them (SDL pads rows to 4 bytes);
// 0 if none does.
int rowAlignment(const SDL_Surface* s) {
  const int rowBytes = s->w * s->format->BytesPerPixel;
  for (int alignment : {1, 2, 4, 8}) {
    if (s->pitch == (rowBytes + alignment - 1) / alignment * alignment) return alignment;
  }
  return 0;
}

// Pixels that OpenGL can take as they are: R, G, B (A) bytes in that order in memory.
bool isRgb(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  // 24-bit masks are given for the first three bytes in memory.
  const Uint32 r = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x0000ff : 0xff0000;
  const Uint32 b = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xff0000 : 0x0000ff;
  return f->BytesPerPixel == 3 && f->Rmask == r && f->Gmask == 0x00ff00 && f->Bmask == b &&
         rowAlignment(s) != 0;
}

bool isRgba(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rmask == kRedMask && f->Gmask == kGreenMask &&
         f->Bmask == kBlueMask && f->Amask == kAlphaMask && rowAlignment(s) != 0;
}

// Whether an image carries transparency: 32-bit images always count as having alpha
// (the game's sprites are RGBA), others when they have an alpha channel or a colour
// key (a palettised PNG with a transparent entry).
bool carriesAlpha(const SDL_Surface* s) {
  return s->format->BytesPerPixel == 4 || s->format->Amask != 0 ||
         (s->flags & SDL_SRCCOLORKEY) != 0;
}

// Any other layout (palettised, 16-bit, other channel orders, odd row padding) is
// converted: to RGBA when it carries transparency, to RGB otherwise, so that an
// opaque image stays opaque (drawn unblended) and the upload never misreads a
// channel or reads past a row.
SDL_Surface* convert(SDL_Surface* source) {
  const Uint32 rgbRed = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x0000ff : 0xff0000;
  const Uint32 rgbBlue = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xff0000 : 0x0000ff;
  SDL_Surface* target =
      carriesAlpha(source)
          ? SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, kRedMask, kGreenMask, kBlueMask,
                                 kAlphaMask)
          : SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, rgbRed, 0x00ff00, rgbBlue, 0);
  if (target == nullptr) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurface(source, target->format, SDL_SWSURFACE);
  SDL_FreeSurface(target);
  return converted;
}

}  // namespace

std::map<std::string, Texture*>& TextureCache::textures() {
  // Never destroyed, like the textures in it: they stay reachable until the process
  // ends instead of being dropped by static destruction (where leak checkers would
  // report them), and nothing can use a destroyed cache during exit.
  static auto* all = new std::map<std::string, Texture*>;
  return *all;
}

Texture* TextureCache::get(const std::string& name) {
  auto found = textures().find(name);
  if (found != textures().end()) return found->second;
  static bool listening = false;
  if (!listening) {
    addContextListener(&TextureCache::reloadAll);
    listening = true;
  }
  Texture* texture = new Texture(name);  // lives until the process ends
  textures().emplace(name, texture);
  return texture;
}

void TextureCache::reloadAll() {
  for (auto& [name, texture] : textures()) {
    // If the context survived the mode change the old object is freed; if it was
    // recreated, the old name means nothing and is ignored.
    glDeleteTextures(1, &texture->id);
    texture->upload();
  }
}

Texture::Texture(const std::string& name) : name(name) {
  if (TextureCache::textures().count(name) != 0) {
    fail("Attempt to load already-loaded texture " + name + "\n");
  }
  upload();
}

void Texture::upload() {
  const MediaFile file = readMediaFile(name);
  if (!file.error.empty()) fail("Couldn't load " + name + ": " + file.error + "\n");
  // Decoded from memory, with the file's extension as the hint of its format, as
  // IMG_Load would take it from the name (a TGA has no signature of its own).
  SDL_RWops* stream = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  const std::string::size_type dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  SDL_Surface* surface =
      stream == nullptr ? nullptr
                        : IMG_LoadTyped_RW(stream, 1, const_cast<char*>(extension.c_str()));
  if (surface == nullptr) fail("Couldn't load " + name + ": " + SDL_GetError() + "\n");
  // Height first, then width; each must be a power of two (0 is not).
  if (!isPowerOfTwo(surface->h) || !isPowerOfTwo(surface->w)) {
    fail("Image " + name + " does not have height and width powers of 2\n");
  }
  SDL_Surface* pixels = surface;
  if (!isRgb(surface) && !isRgba(surface)) {
    pixels = convert(surface);
    if (pixels == nullptr || rowAlignment(pixels) == 0) {
      fail("Couldn't load " + name + ": " + SDL_GetError() + "\n");
    }
  }
  hasAlpha = pixels->format->BytesPerPixel == 4;

  glPushAttrib(GL_TEXTURE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, rowAlignment(pixels));
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  SDL_LockSurface(pixels);
  glTexImage2D(GL_TEXTURE_2D, 0, hasAlpha ? 4 : 3, pixels->w, pixels->h, 0,
               hasAlpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels->pixels);
  SDL_UnlockSurface(pixels);
  glPopClientAttrib();
  glPopAttrib();

  if (pixels != surface) SDL_FreeSurface(pixels);
  SDL_FreeSurface(surface);
}

TextureBinding Texture::bind() {
  glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (hasAlpha) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
  }
  glBindTexture(GL_TEXTURE_2D, id);
  return TextureBinding(this);
}

TextureBinding::TextureBinding(Texture* texture) : texture_(texture) {}

TextureBinding::~TextureBinding() { glPopAttrib(); }

void drawTexturedQuad(float x0, float y0, float x1, float y1) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex2f(x0, y0);
  glTexCoord2f(1, 1);
  glVertex2f(x1, y0);
  glTexCoord2f(1, 0);
  glVertex2f(x1, y1);
  glTexCoord2f(0, 0);
  glVertex2f(x0, y1);
  glEnd();
}

}  // namespace inkfly
