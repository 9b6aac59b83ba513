/*
 * Writes images to files on background threads. Submit puts a job in a bounded queue; a worker in
 * Run takes it, encodes and writes it without holding the lock, then returns the pixel buffer to a
 * free list that NewImage draws from. The first failure is kept, empties the queue and is thrown
 * by later Submit and Finish calls. The queue, the running count, the failure and the free buffers
 * are shared under mutex_.
 */
#include "host/image/image_writer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "host/image/atomic_file.h"

namespace host {
namespace {

constexpr int kMaxDefaultWorkers = 8;

PngOptions CheckedOptions(const ImageWriterOptions& options) {
  if (options.workers < 0) {
    throw ImageError("image writer needs a worker count >= 0, got " +
                     std::to_string(options.workers));
  }
  if (options.max_workers < 0) {
    throw ImageError("image writer needs a worker limit >= 0, got " +
                     std::to_string(options.max_workers));
  }
  if (options.queue_capacity < 0) {
    throw ImageError("image writer needs a queue capacity >= 0, got " +
                     std::to_string(options.queue_capacity));
  }
  return options.png;
}

}  // namespace

int ImageWriter::DefaultWorkerCount() {
  // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1,
  // and 32 into 8.
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hardware, 1, kMaxDefaultWorkers);
}

ImageWriter::ImageWriter(ImageWriterOptions options)
    : write_(std::move(options.write)), png_(CheckedOptions(options)) {
  grows_ = options.workers == 0;
  const int workers = grows_ ? 1 : options.workers;
  // The limit matters only for a writer that grows: workers 0 with max_workers 6 starts one thread
  // and allows six, while workers 3 stays at three whatever the limit.
  max_workers_ =
      grows_ ? std::max(options.max_workers > 0 ? options.max_workers : DefaultWorkerCount(), 1)
             : workers;
  capacity_ = options.queue_capacity > 0 ? options.queue_capacity : grows_ ? 1 : workers;
  // Encoders are made here so a bad PNG option throws to the caller, not on a worker.
  std::vector<PngEncoder> encoders;
  for (int i = 0; i < workers; ++i) encoders.emplace_back(png_);
  threads_.reserve(static_cast<std::size_t>(max_workers_));
  try {
    for (PngEncoder& encoder : encoders) {
      threads_.emplace_back(&ImageWriter::Run, this, std::move(encoder));
      ++workers_;
    }
  } catch (...) {
    // No destructor runs for a half-built writer: stop the threads that did start.
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    job_ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    throw;
  }
}

ImageWriter::~ImageWriter() {
  {
    // Set under the lock, or a worker that has just found nothing to do could fall asleep after
    // the notification and never wake. Workers still drain the queue before they leave, but a
    // failure now reaches nobody; call Finish first to learn of it.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  job_ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ImageWriter::Submit(std::filesystem::path path, RgbImage image) {
  if (path.empty()) throw ImageError("image writer got an image without a path");
  if (image.empty()) {
    throw ImageError("image writer got an empty image for '" + path.string() + "'");
  }
  {
    std::unique_lock lock(mutex_);
    // A full queue adds a thread instead of blocking, until the limit is reached; the queue then
    // briefly holds one job more than capacity_.
    if (grows_ && failure_.empty() && queue_.size() >= static_cast<std::size_t>(capacity_) &&
        workers_ < max_workers_) {
      StartWorker();  // it takes the front job at once, so the queue is back within bounds
    } else {
      slot_free_.wait(lock, [this] {
        return !failure_.empty() || queue_.size() < static_cast<std::size_t>(capacity_);
      });
    }
    if (!failure_.empty()) throw ImageError(failure_);
    queue_.push_back(Job{std::move(path), std::move(image)});
  }
  job_ready_.notify_one();
}

// The caller must hold mutex_. The count rises only once the thread has started, so a failed start
// is not counted.
void ImageWriter::StartWorker() {
  threads_.emplace_back(&ImageWriter::Run, this, PngEncoder(png_));
  ++workers_;
}

void ImageWriter::Finish() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as the last job may still be on its way to disk. Run pops a job
  // and raises running_ under one lock, so no job goes unseen between the two.
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
  if (!failure_.empty()) throw ImageError(failure_);
}

RgbImage ImageWriter::NewImage(int width, int height) {
  if (width <= 0 || height <= 0) return RgbImage(width, height);  // throws, naming the sizes
  const std::size_t bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * RgbImage::kBytesPerPixel;
  std::vector<std::uint8_t> buffer;
  {
    std::lock_guard lock(mutex_);
    const auto fits = std::find_if(free_buffers_.begin(), free_buffers_.end(),
                                   [bytes](const auto& b) { return b.capacity() >= bytes; });
    if (fits != free_buffers_.end()) {
      std::iter_swap(fits, free_buffers_.end() - 1);
      buffer = std::move(free_buffers_.back());
      free_buffers_.pop_back();
    }
  }
  if (buffer.capacity() < bytes) return RgbImage(width, height);
  // Stays within the capacity, so nothing is allocated. Recycled bytes keep old values, unlike the
  // black of a fresh image, so the caller must set every pixel.
  buffer.resize(bytes);
  return RgbImage(width, height, std::move(buffer));
}

void ImageWriter::Run(PngEncoder encoder) {
  std::vector<std::uint8_t> png;  // reused: the file of the previous frame is a good size
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      job_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to write
      job = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    slot_free_.notify_one();

    std::string failure;
    // An exception leaving a thread function would end the process, so each one is turned into
    // text.
    try {
      if (write_) {
        write_(job.path, job.image);
      } else {
        encoder.Encode(job.image, png);
        WriteFileAtomically(job.path, png);
      }
    } catch (const ImageError& error) {
      failure = error.what();
    } catch (const std::exception& error) {
      failure = "cannot write '" + job.path.string() + "': " + error.what();
    } catch (...) {
      failure = "cannot write '" + job.path.string() + "': unknown error";
    }
    std::vector<std::uint8_t> buffer = job.image.Release();
    job.path.clear();

    bool now_idle = false;
    {
      std::lock_guard lock(mutex_);
      --running_;
      // Caps the spare buffers at one for each queue slot and worker, e.g. 1 + 3 = 4; a surplus
      // one is freed.
      if (free_buffers_.size() < static_cast<std::size_t>(capacity_ + workers_.load())) {
        free_buffers_.push_back(std::move(buffer));
      }
      if (!failure.empty() && failure_.empty()) {
        failure_ = std::move(failure);
        queue_.clear();  // the capture stops: waiting frames would only fail or be orphans
        // Wakes every blocked Submit, not just one, since all of them must now throw.
        slot_free_.notify_all();
      }
      now_idle = queue_.empty() && running_ == 0;
    }
    if (now_idle) idle_.notify_all();
  }
}

}  // namespace host
