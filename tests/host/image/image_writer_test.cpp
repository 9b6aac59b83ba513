#include "host/image/image_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

fs::path FramePath(const fs::path& folder, int i) {
  return folder / ("frame_" + std::to_string(i) + ".png");
}

// Sizes and contents differ per frame, so a file holding another frame's image shows.
RgbImage Frame(int i) {
  return image_test::MakeTestImage(8 + i % 5, 3 + i % 4, static_cast<std::uint32_t>(i));
}

void ExpectFrameOnDisk(const fs::path& folder, int i) {
  const RgbImage expected = Frame(i);
  const image_test::DecodedImage decoded =
      image_test::DecodeWithSpng(image_test::ReadFile(FramePath(folder, i)));
  EXPECT_EQ(decoded.width, expected.width()) << "frame " << i;
  EXPECT_TRUE(decoded.pixels ==
              std::vector<std::uint8_t>(expected.pixels().begin(), expected.pixels().end()))
      << "frame " << i;
}

void WaitUntil(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::yield();
}

TEST(ImageWriterTest, WritesEveryFrame) {
  image_test::TempFolder folder;
  ImageWriter writer({.workers = 4, .queue_capacity = 2});
  EXPECT_EQ(writer.workers(), 4);
  EXPECT_EQ(writer.queue_capacity(), 2);
  constexpr int kFrames = 40;
  for (int i = 0; i < kFrames; ++i) writer.Submit(FramePath(folder.path(), i), Frame(i));
  writer.Finish();
  EXPECT_EQ(image_test::ListFolder(folder.path()).size(), static_cast<std::size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i) ExpectFrameOnDisk(folder.path(), i);
}

TEST(ImageWriterTest, DestructorWritesWhatIsQueued) {
  image_test::TempFolder folder;
  {
    ImageWriter writer({.workers = 2, .queue_capacity = 8});
    for (int i = 0; i < 10; ++i) writer.Submit(FramePath(folder.path(), i), Frame(i));
  }
  for (int i = 0; i < 10; ++i) ExpectFrameOnDisk(folder.path(), i);
}

TEST(ImageWriterTest, FailureReachesFinishAndRefusesLaterFrames) {
  image_test::TempFolder folder;
  std::ofstream(folder.path() / "file") << "x";
  const fs::path bad = folder.path() / "file" / "frame.png";
  ImageWriter writer({.workers = 2});
  writer.Submit(FramePath(folder.path(), 0), Frame(0));
  writer.Submit(bad, Frame(1));
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      writer.Finish();
      FAIL() << "Finish reported no failure";
    } catch (const ImageError& error) {
      EXPECT_THAT(error.what(), HasSubstr(bad.string()));
    }
  }
  try {
    writer.Submit(FramePath(folder.path(), 2), Frame(2));
    FAIL() << "Submit accepted a frame after a failure";
  } catch (const ImageError& error) {
    EXPECT_THAT(error.what(), HasSubstr(bad.string()));
  }
  EXPECT_FALSE(fs::exists(FramePath(folder.path(), 2)));
}

TEST(ImageWriterTest, FailureDropsWaitingFrames) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::mutex mutex;
  std::vector<std::string> written;
  ImageWriter writer(
      {.workers = 1, .queue_capacity = 4, .write = [&](const fs::path& path, const RgbImage&) {
         if (path == "a") {
           released.wait();
           throw std::runtime_error("disk full");
         }
         std::lock_guard lock(mutex);
         written.push_back(path.string());
       }});
  writer.Submit("a", Frame(0));
  writer.Submit("b", Frame(1));  // waits behind "a", which is held
  writer.Submit("c", Frame(2));
  release.set_value();
  try {
    writer.Finish();
    FAIL() << "Finish reported no failure";
  } catch (const ImageError& error) {
    EXPECT_THAT(error.what(), HasSubstr("cannot write 'a': disk full"));
  }
  EXPECT_TRUE(written.empty());
}

// With one worker held and the queue full, Submit must wait until the worker frees a slot.
TEST(ImageWriterTest, SubmitBlocksWhileTheQueueIsFull) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  ImageWriter writer(
      {.workers = 1, .queue_capacity = 2, .write = [&](const fs::path&, const RgbImage&) {
         ++started;
         released.wait();
         ++finished;
       }});
  writer.Submit("1", Frame(1));
  WaitUntil([&] { return started == 1; });
  writer.Submit("2", Frame(2));
  writer.Submit("3", Frame(3));  // the queue is now full

  std::atomic<int> finished_when_accepted{-1};
  std::thread late([&] {
    writer.Submit("4", Frame(4));
    finished_when_accepted = finished.load();
  });
  // Not a timing assertion: a correct writer passes however long this takes; the pause only
  // gives a writer that fails to block the chance to show it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  release.set_value();
  late.join();
  EXPECT_GE(finished_when_accepted, 1);
  writer.Finish();
  EXPECT_EQ(finished, 4);
}

// A writer of 0 workers starts with one and adds one only when a frame would have to wait for
// a worker, up to its limit; there Submit waits as a fixed writer's does.
TEST(ImageWriterTest, AGrowingWriterAddsAWorkerOnlyWhenAFrameWouldWait) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  ImageWriter writer(
      {.workers = 0, .max_workers = 3, .write = [&](const fs::path&, const RgbImage&) {
         ++started;
         released.wait();
         ++finished;
       }});
  EXPECT_EQ(writer.queue_capacity(), 1);
  // Frames submitted one by one, each worker held once it starts: the workers after each, and
  // how many have started by then.
  struct Step {
    int workers, started;
  };
  const Step steps[] = {
      {1, 1},  // the first worker takes it
      {1, 1},  // waits in the queue's one place
      {2, 2},  // would wait: a second worker takes the waiting one
      {3, 3},  // again, up to the limit
  };
  int frame = 0;
  for (const Step& step : steps) {
    writer.Submit(std::to_string(frame), Frame(frame));
    ++frame;
    WaitUntil([&] { return started == step.started; });
    EXPECT_EQ(writer.workers(), step.workers) << "after frame " << frame;
  }
  std::atomic<bool> accepted{false};
  std::thread late([&] {
    writer.Submit("late", Frame(frame));  // the queue is full and the limit reached: it waits
    accepted = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a chance to show a bug, no more
  EXPECT_FALSE(accepted);
  release.set_value();
  late.join();
  writer.Finish();
  EXPECT_EQ(finished, 5);
  EXPECT_EQ(writer.workers(), 3);
}

TEST(ImageWriterTest, NewImageReusesTheBufferOfAWrittenFrame) {
  image_test::TempFolder folder;
  ImageWriter writer({.workers = 1});
  RgbImage first = writer.NewImage(64, 32);
  const std::uint8_t* buffer = first.pixels().data();
  writer.Submit(FramePath(folder.path(), 0), std::move(first));
  writer.Finish();
  const RgbImage smaller = writer.NewImage(10, 3);
  EXPECT_EQ(smaller.pixels().data(), buffer);
  EXPECT_EQ(smaller.pixels().size(), 10u * 3u * 3u);
  EXPECT_THROW(writer.NewImage(0, 3), ImageError);
}

TEST(ImageWriterTest, RejectsBadArgumentsAndStaysUsable) {
  EXPECT_THROW(ImageWriter({.workers = -1}), ImageError);
  EXPECT_THROW(ImageWriter({.max_workers = -1}), ImageError);
  EXPECT_THROW(ImageWriter({.queue_capacity = -1}), ImageError);
  EXPECT_THROW(ImageWriter({.png = {.compression_level = 20}}), ImageError);

  image_test::TempFolder folder;
  ImageWriter writer({.workers = 1});
  EXPECT_THROW(writer.Submit(FramePath(folder.path(), 0), RgbImage()), ImageError);
  EXPECT_THROW(writer.Submit("", Frame(0)), ImageError);
  writer.Submit(FramePath(folder.path(), 1), Frame(1));
  writer.Finish();
  ExpectFrameOnDisk(folder.path(), 1);
}

}  // namespace
}  // namespace host
