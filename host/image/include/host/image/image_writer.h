#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/image/png_encoder.h"
#include "host/image/rgb_image.h"

namespace host {

struct ImageWriterOptions {
  // Worker threads, each with its own PngEncoder. 0: as many as the images need: one at first,
  // and one more each time an image would have to wait for a worker, up to max_workers. A
  // sequence then holds as many frames as it takes to keep up with the drawing, and no more
  // (each worker holds a frame and a little over one frame of scratch).
  int workers = 0;
  // The most workers a writer of 0 workers grows to; 0 = DefaultWorkerCount().
  int max_workers = 0;
  // Images waiting for a worker before Submit blocks; 0 = as many as there are workers (one for
  // a writer that grows). Memory stays flat: at most queue_capacity + workers images in
  // flight, as many spare buffers kept for NewImage, and the workers' scratch.
  int queue_capacity = 0;
  PngOptions png = {};
  // Replaces "encode as PNG and write atomically" when set (tests use it to hold workers).
  // Called on the worker threads, several at once; a throw counts as a failed write.
  std::function<void(const std::filesystem::path&, const RgbImage&)> write = nullptr;
};

// Encodes and writes images on a bounded pool of threads, for screenshots and frame captures:
//
//   ImageWriter writer;                       // as many workers as keep up, at most 8
//   for (...) writer.Submit(path, frame);     // blocks while the queue is full
//   writer.Finish();                          // throws the first failure
//
// Guarantees: every accepted image is written with WritePng's guarantees (whole file under
// its final name or none), unless a write failed first. Jobs start in submission order; with
// more than one worker they may finish in any order, with one worker in order. The first
// failure (first to happen, not first submitted) is sticky: waiting jobs are dropped, jobs in
// progress run to their end, and every later Submit and Finish throws ImageError with that
// failure's message, which names the path. Submit and Finish may be called from several
// threads.
class ImageWriter {
 public:
  // Starts the workers; throws ImageError for a negative count or capacity or a bad PNG level.
  explicit ImageWriter(ImageWriterOptions options = {});
  // Writes what is still queued (unless a write failed), then joins the workers. Failures are
  // not reported here: call Finish to see them.
  ~ImageWriter();
  ImageWriter(const ImageWriter&) = delete;
  ImageWriter& operator=(const ImageWriter&) = delete;

  // Queues "encode `image` and write it to `path`", blocking while queue_capacity() jobs wait
  // (a writer that grows adds a worker instead, while it may).
  // Throws ImageError at once for an empty image or path (the writer stays usable), or with the
  // first earlier failure (the image is not queued).
  void Submit(std::filesystem::path path, RgbImage image);
  // Waits until every accepted job is done; throws ImageError with the first failure, if any.
  void Finish();
  // A width x height image to fill and Submit. It reuses the buffer of a written frame when one
  // is free, which spares a 4K frame ~15 ms of page faults; its pixels are then an old frame's,
  // so overwrite them all. Throws ImageError unless both sizes are positive.
  RgbImage NewImage(int width, int height);

  // Number of worker threads so far, e.g. 3.
  int workers() const { return workers_; }
  // Jobs that may wait for a worker before Submit blocks.
  int queue_capacity() const { return capacity_; }
  // hardware_concurrency, at least 1 and at most 8: each 4K worker holds ~60 MB and the game
  // needs cores of its own.
  static int DefaultWorkerCount();

 private:
  struct Job {
    std::filesystem::path path;
    RgbImage image;
  };
  void Run(PngEncoder encoder);
  // Starts one more worker; with mutex_ held once the writer is running.
  void StartWorker();

  const std::function<void(const std::filesystem::path&, const RgbImage&)> write_;
  PngOptions png_;
  bool grows_ = false;
  int max_workers_ = 0;
  std::atomic<int> workers_ = 0;
  int capacity_ = 0;
  std::mutex mutex_;
  std::condition_variable job_ready_;  // a job was queued, or the writer stops
  std::condition_variable slot_free_;  // the queue shrank, or a write failed
  std::condition_variable idle_;       // no job waiting or running
  std::deque<Job> queue_;
  int running_ = 0;
  bool stopping_ = false;
  std::string failure_;  // the first failure's message; empty while all went well
  // Pixel buffers of written frames, for NewImage; at most queue_capacity() + workers().
  std::vector<std::vector<std::uint8_t>> free_buffers_;
  std::vector<std::thread> threads_;
};

}  // namespace host
