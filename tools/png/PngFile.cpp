#include "png/PngFile.h"

#include <png.h>

namespace inkfly {

bool writePng(const std::string& path, int width, int height, int channels,
              const std::uint8_t* pixels, std::string* error) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
    if (error != nullptr) *error = "unsupported image shape";
    return false;
  }
  // libpng's simplified interface: it handles its own errors without longjmp
  // reaching our frames, and compresses with zlib's default level.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const png_int_32 rowBytes = width * channels;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, pixels, rowBytes, nullptr) != 0;
  if (!written && error != nullptr) *error = image.message;
  png_image_free(&image);
  return written;
}

}  // namespace inkfly
