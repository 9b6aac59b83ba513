/*
 * Checks that writing a PNG to a path either leaves one complete file under the final name or
 * throws an ImageError and leaves nothing extra behind. The tests work in a fresh temporary folder
 * with the same small image, write to a path inside it, and then look at the result from outside:
 * they decode the file with a separate library or list the folder. The listing is what would
 * reveal a leftover temporary file, since it must match exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/image/atomic_file.h"
#include "host/image/png_encoder.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class WritePngTest : public ::testing::Test {
 protected:
  // Expects WritePng(path) to throw an ImageError whose message has every one of `fragments`.
  void ExpectWriteFails(const fs::path& path, const std::vector<std::string>& fragments) {
    try {
      WritePng(path, image_);
      // FAIL() returns from this helper only, so the calling test goes on to its later checks. An
      // exception of another type is not caught here and fails the test.
      FAIL() << "wrote " << path;
    } catch (const ImageError& error) {
      for (const std::string& fragment : fragments) EXPECT_THAT(error.what(), HasSubstr(fragment));
    }
  }

  image_test::TempFolder folder_;
  const RgbImage image_ = image_test::MakeTestImage(20, 10, 1);
};

TEST_F(WritePngTest, CreatesMissingFoldersAndLeavesOnlyTheFile) {
  const fs::path path = folder_.path() / "capture" / "run 1" / "frame_0001.png";
  WritePng(path, image_);
  const image_test::DecodedImage decoded = image_test::DecodeWithSpng(image_test::ReadFile(path));
  // Both sides are packed RGB, 20 * 10 * 3 = 600 bytes, so size and content are compared together.
  EXPECT_TRUE(decoded.pixels ==
              std::vector<std::uint8_t>(image_.pixels().begin(), image_.pixels().end()));
  EXPECT_THAT(image_test::ListFolder(path.parent_path()), ElementsAre("frame_0001.png"));
}

TEST_F(WritePngTest, ReplacesAnExistingFileWhole) {
  const fs::path path = folder_.path() / "shot.png";
  // The unnamed stream closes at the end of this statement, so the old text is on disk before
  // WritePng runs.
  std::ofstream(path) << "an older, longer file that must not survive in part";
  WritePng(path, image_);
  EXPECT_EQ(image_test::DecodeWithLibpng(image_test::ReadFile(path)).width, 20);
  EXPECT_THAT(image_test::ListFolder(folder_.path()), ElementsAre("shot.png"));
}

// Permission bits do not stop root, so the unwritable folder is one below a regular file.
TEST_F(WritePngTest, FolderUnderARegularFileFailsNamingThePath) {
  std::ofstream(folder_.path() / "notes.txt") << "x";
  const fs::path path = folder_.path() / "notes.txt" / "shots" / "a.png";
  ExpectWriteFails(path, {path.string(), "cannot create folder", "notes.txt/shots"});
  // A path that runs through a regular file counts as not found, so this returns false instead of
  // throwing.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_THAT(image_test::ListFolder(folder_.path()), ElementsAre("notes.txt"));
}

// The temporary file is complete before the rename fails here: it must not be left behind.
TEST_F(WritePngTest, FinalNameTakenByAFolderFailsAndCleansUp) {
  const fs::path path = folder_.path() / "frame.png";
  fs::create_directory(path);
  ExpectWriteFails(path, {path.string(), "rename"});
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_THAT(image_test::ListFolder(folder_.path()), ElementsAre("frame.png"));
}

TEST_F(WritePngTest, RejectsPathWithoutFileNameAndEmptyImage) {
  // Appending "" leaves a trailing separator, so the path's filename() is empty.
  ExpectWriteFails(folder_.path() / "", {"names no file"});
  // ExpectWriteFails writes the fixture's image_, so the empty image needs a try block of its own.
  try {
    WritePng(folder_.path() / "empty.png", RgbImage());
    FAIL();
  } catch (const ImageError& error) {
    EXPECT_THAT(error.what(), HasSubstr("empty.png': the image is empty"));
  }
  EXPECT_TRUE(image_test::ListFolder(folder_.path()).empty());
}

}  // namespace
}  // namespace host
