// The capture's sequence on the headless renderer: folders, file names, skipped frames,
// progress lines, the quit at the end and a capture stopped by a failed write.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture_fixture.h"
#include "host/image/png_encoder.h"
#include "screenshots/beauty_shot.h"

namespace {

namespace fs = std::filesystem;

using CaptureSequence = test::CaptureTest;

TEST_F(CaptureSequence, WritesIntoTheFirstSequenceFolderThatDoesNotExistYet) {
  fs::create_directories("BeautyShots/Scene/0");
  fs::create_directories("BeautyShots/Scene/1");
  std::ofstream("BeautyShots/Scene/1/1.png") << "an earlier sequence";
  BeautyShotExtraFine& shot = Load([](BeautyShotExtraFine& s) { s.duration = 0.05f; });
  RunUntilQuit(10);
  EXPECT_EQ(shot._folder, "BeautyShots/Scene/2");
  EXPECT_EQ(Files("BeautyShots/Scene/2"), Numbered(1, 3));
  EXPECT_TRUE(Files("BeautyShots/Scene/0").empty());
  EXPECT_EQ(Files("BeautyShots/Scene/1"), std::set<std::string>{"1.png"});
  std::ifstream earlier("BeautyShots/Scene/1/1.png");
  std::string text;
  std::getline(earlier, text);
  EXPECT_EQ(text, "an earlier sequence");
}

TEST_F(CaptureSequence, DefaultSettingsWriteFrames1To600AndQuitRightAfterTheLast) {
  BeautyShotExtraFine& shot = Load();
  Frames(599);
  EXPECT_FALSE(engine->quitRequested());
  EXPECT_FALSE(fs::exists("BeautyShots/Scene/0/600.png"));
  Frames(1);
  // Every file is there, complete, the moment the application is asked to quit.
  ASSERT_TRUE(engine->quitRequested());
  EXPECT_EQ(Files("BeautyShots/Scene/0"), Numbered(1, 600));
  EXPECT_EQ(engine->time().captureFrameRate, 60);
  EXPECT_EQ(shot.numFrames, 600);
  EXPECT_EQ(shot.framesCaptured(), 600);
  std::vector<std::string> progress;
  for (int s = 1; s <= 10; ++s)
    progress.push_back(std::to_string(s) + " second rendered, " + std::to_string(60 * s) +
                       " total frames.");
  EXPECT_EQ(Infos(), progress);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(shot.failure().empty());
}

TEST_F(CaptureSequence, EveryFileIsWrittenBeforeTheQuitEvenWhenWritingLagsBehind) {
  BeautyShotExtraFine& shot = Load([](BeautyShotExtraFine& s) {
    s.duration = 10.0f / 60.0f;
    s.writerOptions.workers = 2;
    s.writerOptions.write = [](const fs::path& path, const host::RgbImage& image) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a slow disk
      host::WritePng(path, image);
    };
  });
  RunUntilQuit(20);
  ASSERT_TRUE(engine->quitRequested());
  EXPECT_EQ(Files(shot._folder), Numbered(1, 10));
}

TEST_F(CaptureSequence, FileNamesFollowTheFrameCountWithItsOffsetAfterTheSkippedFrames) {
  struct Case {
    int offset, skip;
    long first, last;  // names written
  } cases[] = {
      {0, 0, 1, 10},
      {1000, 0, 1001, 1010},
      {0, 3, 4, 10},
      {1000, 3, 1004, 1010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + ", skip " + std::to_string(c.skip));
    FreshHost();
    fs::remove_all("BeautyShots");
    BeautyShotExtraFine& shot = Load([&c](BeautyShotExtraFine& s) {
      s.frameRate = 10;
      s.duration = 1;
      s.frameOffset = c.offset;
      s.framesToSkip = c.skip;
    });
    RunUntilQuit(20);
    EXPECT_EQ(engine->time().frameCount, 10);
    EXPECT_EQ(Files("BeautyShots/Scene/0"), Numbered(c.first, c.last));
    EXPECT_EQ(shot.framesToSkip, 0);
    EXPECT_EQ(engine->time().frameTime, 0.1f);
    EXPECT_EQ(Infos(), std::vector<std::string>{"1 second rendered, 10 total frames."});
  }
}

TEST_F(CaptureSequence, AFirstStepPastTheFrameCountQuitsAtOnceWithoutAFile) {
  Frames(9);
  BeautyShotExtraFine& shot = Load([](BeautyShotExtraFine& s) { s.duration = 0.05f; });
  Frames(1);
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_EQ(shot.numFrames, 3);
  EXPECT_TRUE(Files("BeautyShots/Scene/0").empty());
  EXPECT_TRUE(Errors().empty());
}

// Writes that wait at a gate the test opens: the test knows which frames are on disk, and none
// is half-way, when it changes the disk under the capture.
class WriteGate {
 public:
  // Lets the first `free` writes through at once; the others wait for Open().
  explicit WriteGate(int free) : free_(free) {}
  // The writer's workers may outlive the test's body: they share the gate.
  static std::function<void(const fs::path&, const host::RgbImage&)> Write(
      std::shared_ptr<WriteGate> gate) {
    return [gate](const fs::path& path, const host::RgbImage& image) {
      {
        std::unique_lock<std::mutex> lock(gate->mutex_);
        if (gate->started_++ >= gate->free_)
          gate->opened_.wait(lock, [&] { return gate->open_; });
      }
      host::WritePng(path, image);
      std::lock_guard<std::mutex> lock(gate->mutex_);
      ++gate->written_;
      gate->wrote_.notify_all();
    };
  }
  // Waits until `count` writes have finished.
  bool WaitForWritten(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only a guard against a writer that never writes: the test waits for the event.
    return wrote_.wait_for(lock, std::chrono::seconds(60), [&] { return written_ >= count; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_, wrote_;
  int free_;
  int started_ = 0, written_ = 0;
  bool open_ = false;
};

TEST_F(CaptureSequence, AFailedWriteStopsTheCaptureWithOneLineNamingTheFileAndQuits) {
  auto gate = std::make_shared<WriteGate>(1);
  // However the test leaves, no worker is left waiting at the gate for the writer to join.
  struct OpenOnExit {
    std::shared_ptr<WriteGate> gate;
    ~OpenOnExit() { gate->Open(); }
  } open_on_exit{gate};
  BeautyShotExtraFine& shot = Load([&gate](BeautyShotExtraFine& s) {
    s.writerOptions.workers = 2;
    s.writerOptions.write = WriteGate::Write(gate);
  });
  Frames(3);
  ASSERT_TRUE(gate->WaitForWritten(1));
  // The sequence folder goes away and a file takes its name: no later frame can be written.
  // Every step is checked: a step that silently failed would let the capture write on.
  std::error_code error;
  fs::rename("BeautyShots/Scene/0", "moved away", error);
  ASSERT_FALSE(error) << error.message();
  ASSERT_TRUE(std::ofstream("BeautyShots/Scene/0") << "in the way");
  ASSERT_TRUE(fs::is_regular_file("BeautyShots/Scene/0"));
  gate->Open();
  const int frames = RunUntilQuit(600);
  // At most the queue and the workers' frames are in flight when the failure comes.
  EXPECT_LT(frames, 10);
  ASSERT_TRUE(engine->quitRequested());
  ASSERT_EQ(Errors().size(), 1u);
  // The file is named whole: absolute, wherever the game was started.
  const std::string folder = (fs::current_path() / "BeautyShots/Scene/0").string();
  EXPECT_EQ(Errors()[0].rfind("beauty shots stopped: cannot write '" + folder + "/", 0), 0u)
      << Errors()[0];
  EXPECT_EQ("beauty shots stopped: " + shot.failure(), Errors()[0]);
  // Nothing is retried: the frames after the failure are not captured.
  const long captured = shot.framesCaptured();
  Frames(5);
  EXPECT_EQ(shot.framesCaptured(), captured);
  EXPECT_EQ(Errors().size(), 1u);
  // What did reach a final name is whole: a PNG from its signature to its end chunk.
  // The one write let through (whichever worker came first) is all that reached the disk.
  EXPECT_EQ(Files("moved away").size(), 1u);
  for (const std::string& name : Files("moved away")) {
    std::ifstream in(fs::path("moved away") / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 20u) << name;
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND") << name;
  }
}

TEST_F(CaptureSequence, AFolderThatCannotBeMadeStopsTheCaptureBeforeAnyFrame) {
  std::ofstream("BeautyShots") << "a file where the folder should be";
  BeautyShotExtraFine& shot = Load();
  Frames(1);
  EXPECT_TRUE(engine->quitRequested());
  ASSERT_EQ(Errors().size(), 1u);
  const std::string base = (fs::current_path() / "BeautyShots/Scene").string();
  EXPECT_EQ(Errors()[0].rfind("beauty shots stopped: cannot create folder '" + base + "': ", 0), 0u)
      << Errors()[0];
  EXPECT_EQ(shot._folder, "");
  EXPECT_EQ(shot.framesCaptured(), 0);
}

TEST_F(CaptureSequence, TheCameraKeepsItsOwnLayersAndTargetAfterACapture) {
  auto own = std::make_shared<host::RenderTarget>(8, 8);
  BeautyShotExtraFine& shot = Load([](BeautyShotExtraFine& s) {
    s.duration = 0.05f;
    s.layerMask = host::LayerBit(host::kCarLayer);
  });
  host::Camera& camera = *shot.object().Get<host::Camera>();
  camera.drawnLayers = host::LayerBit(3);
  camera.target = own;
  RunUntilQuit(10);
  EXPECT_EQ(camera.drawnLayers, host::LayerBit(3));
  EXPECT_EQ(camera.target, own);
  EXPECT_EQ(shot._result.width(), 16);
  EXPECT_EQ(shot._result.height(), 10);
}

using BeautyShotSettings = test::CaptureTest;

TEST_F(BeautyShotSettings, NamesFilesByTheSameRuleAndRecordsNothing) {
  BeautyShot* shot = nullptr;
  engine->RegisterScene(0, "Scene", [&](host::Engine& e) {
    host::SceneObject& o = e.CreateObject("Camera");
    o.Add<host::Camera>();
    shot = &o.Add<BeautyShot>();
    shot->frameOffset = 1000;
  });
  engine->LoadScene(0);
  Frames(5);
  EXPECT_EQ(shot->generateFilename(), "/1005.png");
  EXPECT_EQ(shot->supersampleScreenshot, BeautyShot::Supersample::None);
  EXPECT_EQ(static_cast<int>(BeautyShot::Supersample::Wtf), 32);
  EXPECT_EQ(engine->time().captureFrameRate, 0);
  EXPECT_FALSE(engine->quitRequested());
  EXPECT_FALSE(fs::exists("BeautyShots"));
}

}  // namespace
