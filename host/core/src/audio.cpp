/*
 * Collects what should be heard and passes it to a backend. Sources and ears are listed while
 * attached, and one-shots wait in a list until the engine's update late in the frame, which places
 * the listener and hands the whole batch over. A silent backend fills in when none is set, so
 * `backend_` is not null.
 */
#include "host/audio.h"

#include <algorithm>

#include "host/engine.h"
#include "host/scene_object.h"

namespace host {
namespace {

class SilentBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  void Update(AudioSystem&, std::vector<OneShot>) override {}
};

// A one-shot is a burst of a few sounds at most; this many waiting means nobody hands them on.
constexpr size_t kMaxWaitingOneShots = 64;

}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetListenerVolume(float volume) {
  listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetInterfaceVolume(float volume) {
  interface_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::PlayOneShot(const AudioClip& clip, Vec3 position, float volume, long frame) {
  // When the list is full the oldest sound makes room: a 65th request drops the first and keeps
  // the newest.
  if (one_shots_.size() >= kMaxWaitingOneShots) one_shots_.erase(one_shots_.begin());
  one_shots_.push_back({clip, position, std::clamp(volume, 0.0f, 1.0f), frame});
}

void AudioSystem::PlayInterfaceSound(const AudioClip& clip, float volume, long frame) {
  if (one_shots_.size() >= kMaxWaitingOneShots) one_shots_.erase(one_shots_.begin());
  one_shots_.push_back({clip, {}, std::clamp(volume, 0.0f, 1.0f), frame, true});
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
}

// The active ears with the lowest rank win, and among equals the first in the list. With none
// active the listener stays where it last was.
void AudioSystem::PlaceListener() {
  const Ears* heard = nullptr;
  for (const Ears* e : ears_)
    if (e->object().activeInScene() && (heard == nullptr || e->rank < heard->rank)) heard = e;
  if (heard != nullptr) listener_ = {heard->object().position(), heard->object().rotation()};
}

void AudioSystem::Update(double clock) {
  // The clock does not run backwards, even if a smaller value is passed.
  clock_ = std::max(clock_, clock);
  PlaceListener();
  std::vector<OneShot> shots;
  // Emptied before the backend runs, so each one-shot is handed over once and any requested during
  // the call waits for the next update.
  shots.swap(one_shots_);
  backend_->Update(*this, std::move(shots));
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::Remove(Ears& ears) { std::erase(ears_, &ears); }

void Ears::OnAttached() { engine().audio().Add(*this); }

void Ears::OnDetached() { engine().audio().Remove(*this); }

}  // namespace host
