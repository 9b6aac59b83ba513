/*
 * Records a visit to a scene as its starting state plus the input of each frame, and replays it by
 * restoring that state and feeding the same input. On a scene load OnPhase calls Begin or Restore.
 * While recording, Fed and FrameTime add to visit_; in a replay, FrameTime and FeedNextFrame read
 * from replay_. At the end of a frame, runs marked by Keep are written, or in a replay only their
 * outcome is noted. Encode and Decode must handle the same fields in the same order.
 */
#include "host/run_recorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "host/ads.h"
#include "host/engine.h"
#include "host/interface_layout.h"
#include "host/pointer.h"
#include "host/process_state.h"
#include "host/random.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Kind = FedInput::Kind;

constexpr char kMagic[8] = {'D', 'R', 'I', 'V', 'E', 'R', 'U', 'N'};
// Decode refuses any other number, so a change to the layout of the bytes needs a new one here.
constexpr unsigned char kVersion = 1;

// The common CRC-32, as in zip and PNG, with a table built on the first call. The text 123456789
// gives 0xCBF43926.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  void Byte(unsigned char b) { out.push_back(static_cast<char>(b)); }
  // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  // Small numbers take one byte; a negative one cast to unsigned takes ten.
  void Var(std::uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<unsigned char>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<unsigned char>(v));
  }
  // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0,
  // 1, 2, 3.
  void Signed(std::int64_t v) { Var((static_cast<std::uint64_t>(v) << 1) ^ (v < 0 ? ~0ull : 0)); }
  // Copies the bytes as they lie in memory, so a float comes back to the last bit, provided the
  // reader has the same byte order.
  template <class T>
  void Raw(const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void Bytes(std::string_view s) {
    Var(s.size());
    out.append(s);
  }
  std::string out;
};

// Reads what Writer wrote. The first failure empties the input, and later reads give zero or empty
// values, so Decode can read many fields in a row and ask ok() afterwards.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool done() const { return in_.empty(); }
  unsigned char Byte() {
    if (in_.empty()) return Fail(), 0;
    unsigned char b = static_cast<unsigned char>(in_[0]);
    in_.remove_prefix(1);
    return b;
  }
  std::uint64_t Var() {
    std::uint64_t v = 0;
    // At most ten bytes, enough for 64 bits; a number that still goes on after them is a failure.
    for (int shift = 0; shift < 64 && ok_; shift += 7) {
      unsigned char b = Byte();
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail();
    return 0;
  }
  std::int64_t Signed() {
    std::uint64_t v = Var();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  template <class T>
  T Raw() {
    T v{};
    if (in_.size() < sizeof v) return Fail(), v;
    std::memcpy(&v, in_.data(), sizeof v);
    in_.remove_prefix(sizeof v);
    return v;
  }
  std::string Bytes() {
    std::uint64_t n = Var();
    // The length is compared with what is left before anything is allocated for it.
    if (!ok_ || n > in_.size()) return Fail(), std::string();
    std::string s(in_.substr(0, n));
    in_.remove_prefix(n);
    return s;
  }

 private:
  void Fail() {
    ok_ = false;
    in_ = {};
  }
  std::string_view in_;
  bool ok_ = true;
};

// These three tests decide which payload an event kind has. Encode and Decode both go by them, so
// a new kind must be sorted in here for its data to survive.
bool HasName(Kind k) {
  return k == Kind::kAnalog || k == Kind::kButtonDown || k == Kind::kButtonUp;
}
bool HasPosition(Kind k) {
  return k == Kind::kPressAt || k == Kind::kReleaseAt || k == Kind::kMoveTo;
}
// Kinds with a position pass this test too: their code is the pointer number.
bool HasCode(Kind k) {
  return k != Kind::kAnalog && k != Kind::kMouseMotion && k != Kind::kBack && !HasName(k);
}
// A device's pixel is a whole number: two small numbers instead of two floats.
bool Whole(float v) {
  return v == static_cast<float>(static_cast<int>(v)) && v > -1e6f && v < 1e6f;
}

// Makes the same call on Input or Pointers that the event was recorded from. Pointer events thus
// go through the queue again and are handled in the input phase.
void Send(Engine& engine, const FedInput& f) {
  Input& input = engine.Get<Input>();
  Pointers& pointers = engine.Get<Pointers>();
  switch (f.kind) {
    case Kind::kKeyDown:
      input.PressKey(static_cast<Key>(f.code));
      break;
    case Kind::kKeyUp:
      input.ReleaseKey(static_cast<Key>(f.code));
      break;
    case Kind::kAnalog:
      input.SetAnalogAxis(f.name, f.x);
      break;
    case Kind::kMouseMotion:
      input.AddMouseMotion(f.x);
      break;
    case Kind::kBack:
      input.RequestBack();
      break;
    case Kind::kPointerButtonDown:
      input.PressPointerButton(f.code);
      break;
    case Kind::kPointerButtonUp:
      input.ReleasePointerButton(f.code);
      break;
    case Kind::kButtonDown:
      input.PressButton(f.name);
      break;
    case Kind::kButtonUp:
      input.ReleaseButton(f.name);
      break;
    case Kind::kPressAt:
      pointers.PressAt(f.x, f.y, f.code);
      break;
    case Kind::kReleaseAt:
      pointers.ReleaseAt(f.x, f.y, f.code);
      break;
    case Kind::kMoveTo:
      pointers.MoveTo(f.x, f.y, f.code);
      break;
    case Kind::kPointerUp:
      pointers.Up(f.code);
      break;
    case Kind::kLeave:
      pointers.Leave(f.code);
      break;
    case Kind::kCount:
      break;
  }
}

}  // namespace

std::string RunRecording::Encode() const {
  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  w.Byte(kVersion);
  w.Signed(scene);
  w.Var(static_cast<std::uint64_t>(frameRate));
  w.Var(static_cast<std::uint64_t>(screenWidth));
  w.Var(static_cast<std::uint64_t>(screenHeight));
  w.Raw(seed);
  w.Bytes(statics);
  w.Bytes(input);
  w.Raw(time);
  w.Raw(unscaledTime);
  w.Signed(frameCount);
  w.Raw(timeScale);
  w.Raw(physicsStep);
  w.Raw(maxPhysicsCatchUp);
  w.Var(frames);
  w.Bytes(outcome);
  // Names of axes and buttons once each; the events point at them.
  std::vector<std::string> names;
  for (const auto& [frame, f] : fed)
    if (HasName(f.kind) && std::find(names.begin(), names.end(), f.name) == names.end())
      names.push_back(f.name);
  w.Var(names.size());
  for (const std::string& n : names) w.Bytes(n);
  // Each event: frames since the one before, its kind (the top bit: whole pixels), its payload.
  w.Var(frameTimes.size());
  // Frame times are stored as runs of equal length: three frames of 16 units and one of 17 become
  // (3, 16), (1, 17).
  for (const auto& [count, units] : frameTimes) {
    w.Var(count);
    w.Var(units);
  }
  w.Var(fed.size());
  std::uint32_t last_frame = 0;
  float last_x = 0, last_y = 0;
  for (const auto& [frame, f] : fed) {
    // Relies on fed being in order of frames: events in frames 5, 5 and 9 are written as 5, 0 and
    // 4.
    w.Var(frame - last_frame);
    last_frame = frame;
    const bool whole = HasPosition(f.kind) && Whole(f.x) && Whole(f.y);
    w.Byte(static_cast<unsigned char>(static_cast<unsigned char>(f.kind) | (whole ? 0x80 : 0)));
    if (HasCode(f.kind)) w.Var(static_cast<std::uint64_t>(f.code));
    if (HasName(f.kind))
      w.Var(static_cast<std::uint64_t>(std::find(names.begin(), names.end(), f.name) -
                                       names.begin()));
    if (f.kind == Kind::kAnalog || f.kind == Kind::kMouseMotion) w.Raw(f.x);
    if (HasPosition(f.kind)) {
      if (whole) {
        // Whole positions are written as steps from the last one: from (100, 200) to (103, 198) is
        // 3 and -2, one byte each.
        w.Signed(static_cast<std::int64_t>(f.x) - static_cast<std::int64_t>(last_x));
        w.Signed(static_cast<std::int64_t>(f.y) - static_cast<std::int64_t>(last_y));
      } else {
        w.Raw(f.x);
        w.Raw(f.y);
      }
      // Decode moves its last position by the same rule, or each later step would land elsewhere.
      // After a position that is not whole, both count from 0, 0 again.
      last_x = Whole(f.x) ? f.x : 0;
      last_y = Whole(f.y) ? f.y : 0;
      if (!whole) last_x = last_y = 0;
    }
  }
  // Covers all bytes before it, so it has to be written last.
  w.Raw(Crc32(w.out));
  return w.out;
}

// Gives a recording only if everything in it adds up; otherwise error says why, worded to follow
// the word "is" in ReadRunRecording.
std::optional<RunRecording> RunRecording::Decode(std::string_view bytes, std::string& error) {
  // Eight bytes of magic, one of version and four of checksum: fewer than 13 cannot be a
  // recording, and the reads below count on them.
  if (bytes.size() < sizeof kMagic + 1 + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic)) {
    error = "not a recorded run";
    return std::nullopt;
  }
  std::uint32_t stored = 0;
  std::memcpy(&stored, bytes.data() + bytes.size() - 4, 4);
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  // Compared before any field is read, so a truncated file is reported as such and not as odd
  // contents.
  if (Crc32(body) != stored) {
    error = "damaged or cut short (its checksum does not match)";
    return std::nullopt;
  }
  Reader r(body.substr(sizeof kMagic));
  if (r.Byte() != kVersion) {
    error = "made by another version of the game";
    return std::nullopt;
  }
  RunRecording rec;
  rec.scene = static_cast<int>(r.Signed());
  rec.frameRate = static_cast<int>(r.Var());
  rec.screenWidth = static_cast<int>(r.Var());
  rec.screenHeight = static_cast<int>(r.Var());
  rec.seed = r.Raw<std::uint64_t>();
  rec.statics = r.Bytes();
  rec.input = r.Bytes();
  rec.time = r.Raw<double>();
  rec.unscaledTime = r.Raw<double>();
  rec.frameCount = static_cast<long>(r.Signed());
  rec.timeScale = r.Raw<float>();
  rec.physicsStep = r.Raw<float>();
  rec.maxPhysicsCatchUp = r.Raw<float>();
  rec.frames = static_cast<std::uint32_t>(r.Var());
  rec.outcome = r.Bytes();
  // A name takes at least one byte, so no true count exceeds the size of the body. The limit keeps
  // a wrong count from allocating a huge list.
  std::vector<std::string> names(r.ok() ? std::min<std::uint64_t>(r.Var(), body.size()) : 0);
  for (std::string& n : names) n = r.Bytes();
  const std::uint64_t runs = r.ok() ? std::min<std::uint64_t>(r.Var(), body.size()) : 0;
  std::uint64_t timed = 0;
  for (std::uint64_t i = 0; i < runs && r.ok(); ++i) {
    const auto n = static_cast<std::uint32_t>(r.Var());
    const auto units = static_cast<std::uint32_t>(r.Var());
    if (n == 0 || units == 0) break;
    rec.frameTimes.emplace_back(n, units);
    timed += n;
  }
  // Needs no limit: the list grows only as events are read, and the loop stops when the input runs
  // out.
  const std::uint64_t count = r.ok() ? r.Var() : 0;
  std::uint32_t frame = 0;
  float last_x = 0, last_y = 0;
  for (std::uint64_t i = 0; i < count && r.ok(); ++i) {
    frame += static_cast<std::uint32_t>(r.Var());
    const unsigned char k = r.Byte();
    const bool whole = (k & 0x80) != 0;
    FedInput f;
    // An unknown kind, like a name index out of range below, leaves fed shorter than count, which
    // the final check refuses.
    if ((k & 0x7F) >= static_cast<unsigned char>(Kind::kCount)) break;
    f.kind = static_cast<Kind>(k & 0x7F);
    if (HasCode(f.kind)) f.code = static_cast<int>(r.Var());
    if (HasName(f.kind)) {
      const std::uint64_t n = r.Var();
      if (n >= names.size()) break;
      f.name = names[n];
    }
    if (f.kind == Kind::kAnalog || f.kind == Kind::kMouseMotion) f.x = r.Raw<float>();
    if (HasPosition(f.kind)) {
      if (whole) {
        f.x = static_cast<float>(static_cast<std::int64_t>(last_x) + r.Signed());
        f.y = static_cast<float>(static_cast<std::int64_t>(last_y) + r.Signed());
        last_x = f.x;
        last_y = f.y;
      } else {
        f.x = r.Raw<float>();
        f.y = r.Raw<float>();
        last_x = Whole(f.x) ? f.x : 0;
        last_y = Whole(f.y) ? f.y : 0;
        last_x = last_y = 0;
      }
    }
    rec.fed.emplace_back(frame, std::move(f));
  }
  // With a fixed frame rate there are no frame times; without one they must cover the run exactly,
  // so (3, 16), (1, 17) needs 4 frames.
  const bool timed_right = rec.frameRate > 0 ? runs == 0 : timed == rec.frames;
  // Bytes left over are refused as well, and so is a last event that lies at or after the end of
  // the run.
  if (!r.ok() || rec.fed.size() != count || !r.done() || rec.frameRate < 0 || !timed_right ||
      (!rec.fed.empty() && rec.fed.back().first >= rec.frames)) {
    error = "damaged (its contents do not add up)";
    return std::nullopt;
  }
  return rec;
}

// Whole or not at all: written under a hidden temporary name beside it, then renamed over it.
bool WriteWhole(const fs::path& path, const std::string& bytes, std::string& error) {
  // Beside the target, so the rename stays within one folder: best.run is first written as
  // .best.run.part.
  std::string hidden(".");
  hidden += path.filename().string();
  hidden += ".part";
  const fs::path temporary = path.parent_path() / hidden;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Tested after the flush, so that a failure to write out buffered bytes, such as on a full
    // disk, shows here and not after the rename.
    if (!out) {
      error = "cannot write '" + temporary.string() + "'";
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  // The stream was closed at the end of the block above; the rename replaces an older file in one
  // step, and if it fails the old one stays.
  fs::rename(temporary, path, ec);
  if (ec) {
    error = "cannot write '" + path.string() + "': " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool WriteRunRecording(const fs::path& path, const RunRecording& recording, std::string& error) {
  return WriteWhole(path, recording.Encode(), error);
}

std::optional<RunRecording> ReadRunRecording(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path.string() + "'";
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string why;
  auto recording = RunRecording::Decode(bytes.str(), why);
  if (!recording) error = "'" + path.string() + "' is " + why;
  return recording;
}

RunRecorder::RunRecorder(Engine& engine) : Service(ServiceOrder::kUnordered), engine_(engine) {}

// The input services go with the engine as the recorder does; nothing feeds them by then.
RunRecorder::~RunRecorder() = default;

// Scenes and frame rate count from the next scene load, while the folder is used from now on. A
// frame rate of 0 means that each frame's own time is recorded.
void RunRecorder::RecordScenes(std::set<int> scenes, int frameRate, fs::path folder) {
  scenes_ = std::move(scenes);
  frame_rate_ = frameRate;
  folder_ = std::move(folder);
}

// Frames since the visit began, counted from the frameCount that Begin or Restore put into visit_.
// Recording and replay both go by this number.
std::uint32_t RunRecorder::framesPlayed() const {
  const long frames = engine_.time().frameCount - visit_.frameCount;
  return frames > 0 ? static_cast<std::uint32_t>(frames) : 0;
}

void RunRecorder::Fed(const FedInput& input) {
  if (recording_) visit_.fed.emplace_back(framesPlayed(), input);
}

void RunRecorder::OnPhase(FramePhase phase, Engine& engine) {
  if (phase == FramePhase::kSceneLoad) {
    // A replay begins at the first load of its own scene and only once; loading that scene again
    // does not rewind it.
    if (replay_ && !replay_started_ && engine.activeSceneIndex() == replay_->scene) {
      Restore();
      return;
    }
    const bool was = recording_;
    recording_ = false;
    // Runs marked but not yet written when a scene loads are dropped, as they belonged to the
    // visit before.
    keep_.clear();
    // Once a replay has been set, no new visit is recorded.
    if (scenes_.count(engine.activeSceneIndex()) && !replay_) {
      // The frame rate outside recorded visits is the one before the first of them.
      if (!was) rate_before_ = engine.time().captureFrameRate;
      Begin(engine.activeSceneIndex());
    } else if (was) {
      // Leaving the recorded scenes gives back the earlier frame rate and stops the listening.
      // Going from one recorded scene to another just begins a new visit.
      engine.time().captureFrameRate = rate_before_;
      engine.Get<Input>().SetFeedListener(nullptr);
      engine.Get<Pointers>().SetFeedListener(nullptr);
    }
    return;
  }
  if (phase != FramePhase::kFrameEnd || keep_.empty()) return;
  // The run ended in this frame: kept with the frame, the pose where the frame left the car.
  std::vector<Pending> keep;
  // Taken out before the loop, so keep_ is empty again for the next frame.
  keep.swap(keep_);
  for (const Pending& p : keep) {
    const SceneObject* object = p.object.get();
    if (object == nullptr) continue;
    const std::string outcome = Outcome(p.summary, *object);
    // A replay writes no file; the outcome is kept to be compared with the recorded one.
    if (replay_) {
      replayed_outcome_ = outcome;
      continue;
    }
    if (!recording_ || folder_.empty()) continue;
    // A copy, because the visit goes on: a later run kept in the same visit again holds all input
    // from its beginning.
    RunRecording run = visit_;
    run.frames = framesPlayed();
    if (run.frameRate == 0) {
      // The frames of the run only: a frame time may have been noted for a frame not played.
      std::uint32_t left = run.frames;
      std::vector<std::pair<std::uint32_t, std::uint32_t>> times;
      // Cuts the runs to the frames played: with 4 frames, (3, 16), (2, 17) becomes (3, 16), (1,
      // 17). Decode refuses times that do not add up to the frames.
      for (auto [n, units] : run.frameTimes) {
        if (left == 0) break;
        times.emplace_back(std::min(n, left), units);
        left -= times.back().first;
      }
      run.frameTimes = std::move(times);
    }
    run.outcome = outcome;
    std::string error;
    if (!WriteRunRecording(folder_ / (p.name + ".run"), run, error))
      engine.log().Error("the best run was not kept: " + error);
  }
}

// Takes down all that Restore puts back, then reseeds the random numbers, so both start from the
// same point. Anything else that affects the game's course has to be added in both.
void RunRecorder::Begin(int scene) {
  Engine& e = engine_;
  recording_ = true;
  visit_ = RunRecording();
  visit_.scene = scene;
  visit_.frameRate = frame_rate_;
  if (frame_rate_ > 0) e.time().captureFrameRate = frame_rate_;
  const Interface& ui = e.Get<Interface>();
  visit_.screenWidth = ui.screenWidth;
  visit_.screenHeight = ui.screenHeight;
  // Each call gives 32 bits, so two make up the 64-bit seed.
  visit_.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
  visit_.statics = SnapshotProcessState();
  visit_.input = e.Get<Input>().SaveState();
  const Time& t = e.time();
  visit_.time = t.time;
  visit_.unscaledTime = t.unscaledTime;
  visit_.frameCount = t.frameCount;
  visit_.timeScale = t.timeScale;
  visit_.physicsStep = t.physicsStep;
  visit_.maxPhysicsCatchUp = t.maxPhysicsCatchUp;
  e.Get<Random>().Seed(visit_.seed);
  e.Get<Ads>().network().Reseed(static_cast<std::uint32_t>(visit_.seed));
  e.Get<Input>().SetFeedListener(this);
  e.Get<Pointers>().SetFeedListener(this);
}

// Returns the time the frame should take. Recording rounds to 1/960 of a second and returns the
// rounded value, so that the recorded game runs on the very times a replay will use: 0.02 s is
// 19.2 units, stored as 19 and played as about 0.0198 s.
float RunRecorder::FrameTime(float seconds) {
  constexpr float kUnits = 960;
  if (replay_ && replay_started_ && replay_->frameRate == 0) {
    // Moves on once the current run is used up; replay_time_used_ counts the frames taken from it.
    while (replay_time_run_ < replay_->frameTimes.size() &&
           replay_time_used_ >= replay_->frameTimes[replay_time_run_].first) {
      ++replay_time_run_;
      replay_time_used_ = 0;
    }
    // After the last recorded time the game goes on with real ones.
    if (replay_time_run_ >= replay_->frameTimes.size()) return seconds;
    ++replay_time_used_;
    return static_cast<float>(replay_->frameTimes[replay_time_run_].second) / kUnits;
  }
  // With a fixed rate nothing is noted here, since captureFrameRate was set for the visit.
  if (!recording_ || visit_.frameRate != 0) return seconds;
  // At least 1 unit, because Decode does not accept a frame time of 0.
  const auto units =
      static_cast<std::uint32_t>(std::clamp(std::lround(seconds * kUnits), 1L, 65535L));
  if (!visit_.frameTimes.empty() && visit_.frameTimes.back().second == units)
    ++visit_.frameTimes.back().first;
  else
    visit_.frameTimes.emplace_back(1, units);
  return static_cast<float>(units) / kUnits;
}

// Only sets the replay up; it starts in OnPhase when the recorded scene loads. A replay set before
// is replaced and all reading positions go back to the start.
void RunRecorder::Replay(RunRecording recording) {
  replay_ = std::move(recording);
  replay_started_ = false;
  replay_next_ = 0;
  replay_time_run_ = 0;
  replay_time_used_ = 0;
  replayed_outcome_.clear();
}

void RunRecorder::Restore() {
  Engine& e = engine_;
  const RunRecording& r = *replay_;
  replay_started_ = true;
  // A mismatch in the statics or the input is logged and the replay goes on, though its outcome
  // may then differ.
  if (!RestoreProcessState(r.statics))
    e.log().Error("replay: the recording's game state is from another build; playing on");
  if (!e.Get<Input>().RestoreState(r.input))
    e.log().Error("replay: the recorded input is unreadable");
  Time& t = e.time();
  t.time = r.time;
  t.unscaledTime = r.unscaledTime;
  t.frameCount = r.frameCount;
  t.timeScale = r.timeScale;
  t.physicsStep = r.physicsStep;
  t.maxPhysicsCatchUp = r.maxPhysicsCatchUp;
  t.captureFrameRate = r.frameRate;  // 0: each frame takes its recorded time
  Interface& ui = e.Get<Interface>();
  ui.screenWidth = r.screenWidth;
  ui.screenHeight = r.screenHeight;
  e.Get<Random>().Seed(r.seed);
  e.Get<Ads>().network().Reseed(static_cast<std::uint32_t>(r.seed));
  // framesPlayed counts from here, which lines up the frame numbers of the recorded events.
  visit_.frameCount = r.frameCount;
}

void RunRecorder::FeedNextFrame() {
  if (!replay_ || !replay_started_) return;
  const std::uint32_t frame = framesPlayed();
  // Sends all events due by this frame in their recorded order; any from frames passed over go out
  // now instead of being lost.
  while (replay_next_ < replay_->fed.size() && replay_->fed[replay_next_].first <= frame)
    Send(engine_, replay_->fed[replay_next_++].second);
}

void RunRecorder::Keep(const std::string& name, const std::string& summary, SceneObject& object) {
  // Only a mark; the work waits for the end of the frame. Outside a recording or replay it is
  // ignored.
  if (recording_ || replay_) keep_.push_back({name, summary, ObjectRef(object)});
}

bool RunRecorder::WriteBeside(const std::string& file, const std::string& bytes) {
  // A replay must not change the files kept by real play; reading them below stays possible.
  if (replay_ || folder_.empty()) return false;
  std::string error;
  if (WriteWhole(folder_ / file, bytes, error)) return true;
  engine_.log().Error(error);
  return false;
}

std::optional<std::string> RunRecorder::ReadBeside(const std::string& file) const {
  // No folder and no readable file give the same answer, nothing, and neither is logged.
  if (folder_.empty()) return std::nullopt;
  std::ifstream in(folder_ / file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string RunRecorder::Outcome(const std::string& summary, const SceneObject& object) const {
  // The pose to the last bit: each float's bits in hexadecimal after the readable numbers.
  const Vec3 p = object.position();
  const Quat q = object.rotation();
  const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
  std::string out = summary + ", " + object.name() + " at";
  char part[48];
  for (float v : values) {
    // The value 1 is written as 1.0000/3f800000, so two poses that look alike in four decimals
    // still differ in the text.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    std::snprintf(part, sizeof part, " %.4f/%08x", static_cast<double>(v), bits);
    out += part;
  }
  return out;
}

}  // namespace host
