/*
 * Decodes PNG bytes with three separate libraries, so that PNG output can be judged by readers
 * other than its own encoder, and supplies the input images and folder listings such checks need.
 * The decoders share one contract: they take the whole file in memory, throw std::runtime_error
 * with the library's name in front, and return rows packed at three bytes per pixel. That common
 * layout lets a result be compared byte for byte with the source pixels. The test image is
 * computed from its size and seed, with no random device.
 */
#include "test_support.h"

#include <png.h>
#include <spng.h>
#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace host::image_test {

DecodedImage DecodeWithLibpng(std::span<const std::uint8_t> png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    throw std::runtime_error(std::string("libpng: ") + image.message);
  }
  // Grey, alpha and 16-bit files report another format and are turned away here. The read has
  // begun but not finished, so its state must be released by hand; when a libpng call itself
  // fails, it has already done so.
  if (image.format != PNG_FORMAT_RGB) {
    png_image_free(&image);
    throw std::runtime_error("libpng: not 8-bit RGB");
  }
  DecodedImage out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means packed rows, matching PNG_IMAGE_SIZE: 20 x 10 pixels take 20 * 3 * 10
  // = 600 bytes.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("libpng: ") + image.message);
  }
  return out;
}

DecodedImage DecodeWithSpng(std::span<const std::uint8_t> png) {
  // The deleter also frees the context when `check` throws halfway through.
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
  auto check = [](int error) {
    if (error != 0) throw std::runtime_error(std::string("spng: ") + spng_strerror(error));
  };
  check(spng_set_png_buffer(ctx.get(), png.data(), png.size()));
  spng_ihdr ihdr{};
  check(spng_get_ihdr(ctx.get(), &ihdr));
  if (ihdr.bit_depth != 8 || ihdr.color_type != SPNG_COLOR_TYPE_TRUECOLOR ||
      ihdr.interlace_method != 0) {
    throw std::runtime_error("spng: not 8-bit RGB without interlace");
  }
  std::size_t size = 0;
  check(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size));
  DecodedImage out{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), {}};
  out.pixels.resize(size);
  check(spng_decode_image(ctx.get(), out.pixels.data(), size, SPNG_FMT_RGB8, 0));
  return out;
}

DecodedImage DecodeWithStb(std::span<const std::uint8_t> png) {
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels,
                            3),
      &stbi_image_free);
  if (!pixels) throw std::runtime_error(std::string("stb_image: ") + stbi_failure_reason());
  // The pixels are converted to the 3 channels asked for, but `channels` still holds the file's
  // own count, so an RGBA file is caught here.
  if (channels != 3) throw std::runtime_error("stb_image: not RGB");
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  return DecodedImage{width, height, std::vector<std::uint8_t>(pixels.get(), pixels.get() + size)};
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RgbImage MakeTestImage(int width, int height, std::uint32_t seed) {
  RgbImage image(width, height);
  std::uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the top byte is taken.
    return static_cast<std::uint8_t>(state >> 24);
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x < width / 2) {
        image.Set(x, y, next(), next(), next());
      } else if ((x / 8 + y / 8) % 3 == 0) {
        // At 20 x 10 the right half starts at x = 10, and the only flat block is x 16 to 19, y 8
        // to 9, where 2 + 1 = 3.
        image.Set(x, y, 200, 40, static_cast<std::uint8_t>(seed));
      } else {
        image.Set(x, y, static_cast<std::uint8_t>(x * 3 + y), static_cast<std::uint8_t>(y * 2),
                  static_cast<std::uint8_t>(255 - x));
      }
    }
  }
  return image;
}

std::vector<std::string> ListFolder(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order; sorting lets tests compare exact lists.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace host::image_test
