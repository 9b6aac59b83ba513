#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "host/image/rgb_image.h"
#include "host/temporary_folder.h"

namespace host::image_test {

// What a decoder made of a PNG file. Decoders throw std::runtime_error if the file is
// broken or is not 8-bit RGB.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGB, rows top to bottom
};
DecodedImage DecodeWithLibpng(std::span<const std::uint8_t> png);
DecodedImage DecodeWithSpng(std::span<const std::uint8_t> png);
DecodedImage DecodeWithStb(std::span<const std::uint8_t> png);

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

// Half noise, half smooth gradient with flat blocks, so the adaptive filter has real choices.
RgbImage MakeTestImage(int width, int height, std::uint32_t seed);

// Names of the entries of `folder`, sorted.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

// A fresh folder under the system temporary folder, removed with everything in it.
using TempFolder = host::TemporaryFolder;

}  // namespace host::image_test
