#include "host/audio.h"

#include <algorithm>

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

void AudioSystem::PlayOneShot(const AudioClip& clip, Vec3 position, float volume, long frame) {
  if (one_shots_.size() >= kMaxWaitingOneShots) one_shots_.erase(one_shots_.begin());
  one_shots_.push_back({clip, position, std::clamp(volume, 0.0f, 1.0f), frame});
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
}

void AudioSystem::Update() {
  std::vector<OneShot> shots;
  shots.swap(one_shots_);
  backend_->Update(*this, std::move(shots));
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

}  // namespace host
