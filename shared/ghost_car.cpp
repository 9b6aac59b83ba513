/*
 * Samples the car's pose at fixed time steps during a run and replays the poses of the best run on
 * a model. Begin loads and checks the kept file, Step both records and moves the ghost, and Finish
 * writes the recording for a new best, then stops. A file holds a tag, a count, seven floats a
 * pose and a checksum; one that fails its checks leaves the run without a ghost. An empty key_
 * means that no run is being followed.
 */
#include "shared/ghost_car.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/run_recorder.h"
#include "shared/best_time.h"

namespace shared {
namespace {

// Eight bytes without a terminator, so sizeof is exactly the length written and compared.
constexpr char kMagic[8] = {'D', 'R', 'I', 'V', 'E', 'G', 'H', 'O'};

// A small checksum, enough to tell a damaged or cut file from a whole one.
std::uint32_t Fnv(std::string_view bytes) {
  // FNV-1a, whose product wraps at 32 bits as intended. Changing either constant would make ghosts
  // already kept fail their check.
  std::uint32_t h = 2166136261u;
  for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

std::string GhostFile(const std::string& key) { return key + ".ghost"; }

}  // namespace

std::string EncodeGhost(const std::vector<GhostPose>& poses) {
  std::string out(kMagic, sizeof kMagic);
  const auto count = static_cast<std::uint32_t>(poses.size());
  // The count and the floats are copied as they lie in memory, so the file has the machine's own
  // byte order.
  out.append(reinterpret_cast<const char*>(&count), sizeof count);
  for (const GhostPose& p : poses) {
    const float v[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                        p.rotation.y, p.rotation.z, p.rotation.w};
    out.append(reinterpret_cast<const char*>(v), sizeof v);
  }
  // Covers the tag, count and poses, so it is taken before the sum itself is appended.
  const std::uint32_t sum = Fnv(out);
  out.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  return out;
}

std::optional<std::vector<GhostPose>> DecodeGhost(std::string_view bytes) {
  constexpr size_t kHead = sizeof kMagic + 4, kPose = 7 * sizeof(float);
  if (bytes.size() < kHead + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  std::uint32_t count = 0, sum = 0;
  std::memcpy(&count, bytes.data() + sizeof kMagic, 4);
  // Two poses need 12 + 2 * 28 + 4 = 72 bytes; another size is refused before count sizes the
  // vector.
  if (bytes.size() != kHead + count * kPose + 4) return std::nullopt;
  std::memcpy(&sum, bytes.data() + bytes.size() - 4, 4);
  if (Fnv(bytes.substr(0, bytes.size() - 4)) != sum) return std::nullopt;
  std::vector<GhostPose> poses(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    float v[7];
    std::memcpy(v, bytes.data() + kHead + i * kPose, kPose);
    poses[i] = {{v[0], v[1], v[2]}, {v[3], v[4], v[5], v[6]}};
  }
  return poses;
}

void GhostCar::Begin(const std::string& key) {
  key_ = key;
  recorded_.clear();
  ghost_.clear();
  host::RunRecorder& recorder = engine().Get<host::RunRecorder>();
  if (auto bytes = recorder.ReadBeside(GhostFile(key))) {
    // A file that decodes to zero poses takes the error branch too, as there is nothing to replay.
    if (auto poses = DecodeGhost(*bytes); poses && !poses->empty()) {
      ghost_ = std::move(*poses);
      const int best = engine().preferences().GetInt(key);
      engine().log().Info("ghost: racing the best run of " + key +
                          (best > 0 ? " (" + RunTimeText(best) + ")" : std::string()));
    } else {
      engine().log().Error("ghost: the kept ghost of " + key + " is damaged; racing without it");
    }
  }
  model->SetActiveFlag(!ghost_.empty());
}

void GhostCar::Step(double seconds, const host::SceneObject& car) {
  if (key_.empty()) return;
  // Takes a sample at time 0 and one per step after it. A frame spanning several steps repeats the
  // current pose, so a sample's index times the step remains its time.
  while (static_cast<double>(recorded_.size()) * kGhostSampleSeconds <= seconds)
    recorded_.push_back({car.position(), car.rotation()});
  if (ghost_.empty()) return;
  const double at = seconds / kGhostSampleSeconds;
  const size_t i = static_cast<size_t>(std::floor(at));
  host::SceneObject& o = object();
  // No later pose to blend towards: the ghost waits at its last one.
  if (i + 1 >= ghost_.size()) {
    o.SetPosition(ghost_.back().position + offset);
    o.SetRotation(ghost_.back().rotation);
    return;
  }
  // With at = 4.25, the ghost stands a quarter of the way from pose 4 to pose 5.
  const auto f = static_cast<float>(at - static_cast<double>(i));
  const GhostPose& a = ghost_[i];
  const GhostPose& b = ghost_[i + 1];
  o.SetPosition(a.position + (b.position - a.position) * f + offset);
  o.SetRotation(host::Lerp(a.rotation, b.rotation, f));
}

void GhostCar::Finish(bool newBest) {
  // Must come before Stop, which clears the key that names the file.
  if (newBest && !key_.empty() && !recorded_.empty())
    engine().Get<host::RunRecorder>().WriteBeside(GhostFile(key_), EncodeGhost(recorded_));
  Stop();
}

void GhostCar::Stop() {
  // The empty key makes later Step calls return at once.
  key_.clear();
  ghost_.clear();
  model->SetActiveFlag(false);
}

}  // namespace shared
