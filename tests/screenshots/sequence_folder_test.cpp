// Claiming a sequence folder: the first free index, the cap, and captures started together.
#include "screenshots/sequence_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "host/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs ClaimSequenceFolder against real directories and checks both the path or error it returns
// and what is then on disk. Each test gets its own fixture object, hence its own temporary folder,
// so indices claimed in one test cannot shift those of another. Base() only composes a path; a
// test that needs the folder beforehand creates it.
class SequenceFolderTest : public ::testing::Test {
 protected:
  std::string Base() const { return (folder_.path() / "BeautyShots" / "Scene").string(); }
  std::string At(int i) const { return Base() + "/" + std::to_string(i); }

 private:
  host::TemporaryFolder folder_{"sequence-folder-test"};
};

TEST_F(SequenceFolderTest, TakesTheSmallestIndexNotThereYetAndCreatesIt) {
  struct Case {
    std::vector<int> folders, files;  // already there
    int claimed;
  } cases[] = {
      {{}, {}, 0},
      {{0, 1}, {}, 2},
      {{0, 2}, {}, 1},
      {{0}, {1}, 2},  // a file in the way is taken too
  };
  for (const Case& c : cases) {
    // The cases share one base, so the folders of the previous case, including the claimed one,
    // must go first.
    fs::remove_all(Base());
    fs::create_directories(Base());
    for (int i : c.folders) fs::create_directory(At(i));
    for (int i : c.files) std::ofstream(At(i)) << "x";
    SequenceFolder got = ClaimSequenceFolder(Base(), kSequenceFolderLimit);
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.path, At(c.claimed));
    EXPECT_TRUE(fs::is_directory(At(c.claimed)));
    EXPECT_TRUE(fs::is_empty(At(c.claimed)));
  }
}

TEST_F(SequenceFolderTest, AtTheCapItStopsWithAnErrorAndTouchesNothing) {
  fs::create_directories(Base());
  for (int i = 0; i < 3; ++i) {
    fs::create_directory(At(i));
    std::ofstream(At(i) + "/1.png") << "frame of sequence " << i;
  }
  SequenceFolder got = ClaimSequenceFolder(Base(), 3);
  EXPECT_EQ(got.path, "");
  EXPECT_EQ(got.error, "every sequence folder from '" + Base() + "/0' to '" + Base() +
                           "/2' exists; move some away");
  EXPECT_FALSE(fs::exists(At(3)));
  for (int i = 0; i < 3; ++i) {
    // The 18 characters of "frame of sequence " plus one digit make 19, so a truncated or appended
    // frame would show here.
    EXPECT_EQ(fs::file_size(At(i) + "/1.png"), 19u);
    EXPECT_EQ(std::distance(fs::directory_iterator(At(i)), fs::directory_iterator()), 1);
  }
}

TEST_F(SequenceFolderTest, CapturesStartedTogetherNeverShareAFolder) {
  constexpr int kCaptures = 16;
  // Sized before the threads start: each writes only its own element, so no lock is needed and
  // nothing reallocates.
  std::vector<std::string> claimed(kCaptures);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kCaptures; ++t) {
    threads.emplace_back([&, t] {
      // Each thread spins until all 16 have arrived, so the claims overlap. The base does not
      // exist yet, so its creation is contended too.
      ++ready;
      while (ready < kCaptures) std::this_thread::yield();
      claimed[static_cast<size_t>(t)] = ClaimSequenceFolder(Base(), kSequenceFolderLimit).path;
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The set merges duplicates: two captures sharing a folder would leave fewer than the 16 paths
  // expected, 0 to 15.
  std::set<std::string> distinct(claimed.begin(), claimed.end());
  std::set<std::string> expected;
  for (int i = 0; i < kCaptures; ++i) expected.insert(At(i));
  EXPECT_EQ(distinct, expected);
}

TEST_F(SequenceFolderTest, AFolderThatCannotBeMadeIsNamedInTheError) {
  // Two levels above the base is the temporary folder; a plain file then takes the "BeautyShots"
  // name.
  fs::create_directories(fs::path(Base()).parent_path().parent_path());
  std::ofstream(fs::path(Base()).parent_path()) << "a file where the folder should be";
  SequenceFolder got = ClaimSequenceFolder(Base(), kSequenceFolderLimit);
  EXPECT_EQ(got.path, "");
  // Only the prefix is compared; the reason after it is left open.
  EXPECT_EQ(got.error.rfind("cannot create folder '" + Base() + "': ", 0), 0u) << got.error;
}

}  // namespace
