/*
 * Encodes generated images to PNG in memory and checks that the pixels come back unchanged through
 * decoders other than the code under test. The round trips are parameterized: a table of sizes is
 * crossed with a table of filter choices, and each pair becomes a named test whose output goes
 * through three decoders. Further tests cover the ends of the compression range and an encoder
 * reused across sizes. The rest check refusals, matching the text of the ImageError for bad image
 * sizes, buffer lengths and compression levels.
 */
#include "host/image/png_encoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/image/rgb_image.h"
#include "test_support.h"

namespace host {
namespace {

using image_test::DecodedImage;
using image_test::MakeTestImage;
using ::testing::HasSubstr;

struct Size {
  int width;
  int height;
};

// Widths put 3 * width below, at and past the 16-byte vector steps of the filters; heights
// cross the 64-row filter bands. 1280 x 960 is half noise, so its stream spans two IDAT chunks.
const Size kSizes[] = {{1, 1},   {2, 3},  {5, 4},   {6, 6},     {7, 1},     {1, 9},
                       {11, 70}, {17, 9}, {33, 65}, {100, 129}, {1280, 960}};

// A filter choice is tested only if it is listed here, and it needs a name in FilterName too.
const PngFilterChoice kFilters[] = {PngFilterChoice::kAdaptive, PngFilterChoice::kNone,
                                    PngFilterChoice::kSub, PngFilterChoice::kUp,
                                    PngFilterChoice::kPaeth};

// The result becomes part of a gtest parameter name, so each name must be distinct and use only
// letters, digits or underscores.
std::string FilterName(PngFilterChoice filter) {
  switch (filter) {
    case PngFilterChoice::kAdaptive:
      return "Adaptive";
    case PngFilterChoice::kNone:
      return "None";
    case PngFilterChoice::kSub:
      return "Sub";
    case PngFilterChoice::kUp:
      return "Up";
    case PngFilterChoice::kPaeth:
      return "Paeth";
  }
  return "?";
}

// Width and height are checked apart from the pixels because the buffer alone cannot tell shapes
// apart: 2 x 3 and 3 x 2 both take 18 bytes.
void ExpectSameImage(const DecodedImage& decoded, const RgbImage& image, const char* decoder) {
  EXPECT_EQ(decoded.width, image.width()) << decoder;
  EXPECT_EQ(decoded.height, image.height()) << decoder;
  // Compared as one buffer so a failure prints once, not per pixel.
  EXPECT_TRUE(decoded.pixels ==
              std::vector<std::uint8_t>(image.pixels().begin(), image.pixels().end()))
      << decoder << " decoded other pixels";
}

struct RoundTripCase {
  Size size;
  PngFilterChoice filter;
};

// Every size with every filter choice.
std::vector<RoundTripCase> RoundTripCases() {
  // 11 sizes times 5 filters give 55 cases.
  std::vector<RoundTripCase> cases;
  for (const Size size : kSizes) {
    for (const PngFilterChoice filter : kFilters) cases.push_back({size, filter});
  }
  return cases;
}

// Size {11, 70} with kUp gives "11x70Up". Names stay unique as long as no size is listed twice.
std::string CaseName(const RoundTripCase& c) {
  return std::to_string(c.size.width) + "x" + std::to_string(c.size.height) + FilterName(c.filter);
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundTripCase.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << CaseName(c); }

class PngRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PngRoundTripTest, ThreeDecodersGetTheSamePixels) {
  const RoundTripCase& c = GetParam();
  const RgbImage image = MakeTestImage(c.size.width, c.size.height, 7);
  const std::vector<std::uint8_t> png = EncodePng(image, {.filter = c.filter});
  ExpectSameImage(image_test::DecodeWithLibpng(png), image, "libpng");
  ExpectSameImage(image_test::DecodeWithSpng(png), image, "libspng");
  ExpectSameImage(image_test::DecodeWithStb(png), image, "stb_image");
}

INSTANTIATE_TEST_SUITE_P(SizesAndFilters, PngRoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return CaseName(info.param); });

TEST(PngEncoderTest, StoredAndStrongestLevelsDecode) {
  const RgbImage image = MakeTestImage(45, 70, 3);
  // These are the two ends of the accepted range; RejectsEmptyImageAndBadLevel tries the values
  // just outside it.
  for (int level : {0, 12}) {
    const std::vector<std::uint8_t> png = EncodePng(image, {.compression_level = level});
    ExpectSameImage(image_test::DecodeWithSpng(png), image, "libspng");
  }
}

// One encoder keeps its scratch buffers between frames; a size change must not leak rows of
// the previous frame into the next.
TEST(PngEncoderTest, EncoderReusedAcrossSizes) {
  PngEncoder encoder;
  std::vector<std::uint8_t> png;
  // The sizes shrink, grow and shrink again. The output vector is reused as well, so Encode must
  // replace the longer stream of the previous frame, not append to it.
  for (const Size size : {Size{300, 200}, Size{7, 3}, Size{301, 201}, Size{1, 1}}) {
    const RgbImage image = MakeTestImage(size.width, size.height, size.width);
    encoder.Encode(image, png);
    ExpectSameImage(image_test::DecodeWithLibpng(png), image, "libpng");
  }
}

struct BadImageCase {
  const char* name;
  int width;
  int height;
  std::optional<std::size_t> buffer_bytes;  // nullopt: the constructor without a buffer
  const char* message;
};

// A buffer must hold 3 * width * height bytes, so 2 x 2 needs 12. NegativeHeight passes 6 bytes,
// yet the message expected is the one about the size.
const BadImageCase kBadImages[] = {
    {"ZeroWidth", 0, 5, std::nullopt, "image size must be positive, got 0 x 5"},
    {"ZeroHeight", 5, 0, std::nullopt, "image size must be positive, got 5 x 0"},
    {"NegativeWidth", -3, 2, std::nullopt, "image size must be positive, got -3 x 2"},
    {"NegativeHeight", 2, -1, 6, "image size must be positive, got 2 x -1"},
    {"ZeroBothWithEmptyBuffer", 0, 0, 0, "image size must be positive, got 0 x 0"},
    {"BufferShort", 2, 2, 11, "must hold 12 bytes, got 11"},
    {"BufferLong", 2, 2, 13, "must hold 12 bytes, got 13"},
    {"BufferSizedForRgba", 2, 2, 16, "must hold 12 bytes, got 16"},
    {"BufferEmpty", 3, 1, 0, "must hold 9 bytes, got 0"},
};

void PrintTo(const BadImageCase& c, std::ostream* os) { *os << c.name; }

class BadImageTest : public ::testing::TestWithParam<BadImageCase> {};

TEST_P(BadImageTest, ThrowsNamingTheProblem) {
  const BadImageCase& c = GetParam();
  try {
    // Tests whether a length is present, not its value: a length of 0 still goes to the
    // constructor that takes a buffer.
    if (c.buffer_bytes) {
      [[maybe_unused]] RgbImage image(c.width, c.height,
                                      std::vector<std::uint8_t>(*c.buffer_bytes));
    } else {
      [[maybe_unused]] RgbImage image(c.width, c.height);
    }
    FAIL() << "no ImageError";
  } catch (const ImageError& error) {
    EXPECT_THAT(error.what(), HasSubstr(c.message));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadImageTest, ::testing::ValuesIn(kBadImages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngEncoderTest, RejectsEmptyImageAndBadLevel) {
  // A default-constructed RgbImage is allowed to exist, so the refusal has to come from encoding
  // it.
  EXPECT_THROW(EncodePng(RgbImage()), ImageError);
  for (int level : {-1, 13}) {
    try {
      // The level must be refused on construction, before there is any image to encode.
      PngEncoder encoder({.compression_level = level});
      FAIL() << "level " << level << " accepted";
    } catch (const ImageError& error) {
      EXPECT_THAT(error.what(),
                  HasSubstr("compression level must be in [0, 12], got " + std::to_string(level)));
    }
  }
}

}  // namespace
}  // namespace host
