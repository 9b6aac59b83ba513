/*
 * Keeps one ad network as a frame service and gives it its update in the input phase. Until a real
 * network is installed, an offline one answers: its load calls do nothing and its loaded checks
 * return false, so callers need no special case for having no network.
 */
#include "host/ads.h"

#include "host/engine.h"

namespace host {

namespace {

// No network at all: loads never finish, so nothing is ever shown.
class OfflineBanner final : public BannerView {
 public:
  void LoadAd(const AdRequest&) override {}
  void Show() override {}
  void Hide() override {}
  void Destroy() override {}
};

class OfflineInterstitial final : public InterstitialAd {
 public:
  void LoadAd(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
};

class OfflineVideo final : public RewardedVideo {
 public:
  void LoadAd(const AdRequest&, const std::string&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class OfflineNetwork final : public AdNetwork {
 public:
  void Initialize(const std::string&) override {}
  std::unique_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
    return std::make_unique<OfflineBanner>();
  }
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
    return std::make_unique<OfflineInterstitial>();
  }
  RewardedVideo& rewardedVideo() override { return video_; }

 private:
  OfflineVideo video_;
};

}  // namespace

Ads::Ads() : Service(ServiceOrder::kAds), network_(std::make_unique<OfflineNetwork>()) {}
Ads::~Ads() = default;

// Null is ignored, so `network_` stays set and OnPhase can call through it unchecked. Replacing
// frees the previous network; the offline one takes with it the video that rewardedVideo()
// returned by reference.
void Ads::Install(std::unique_ptr<AdNetwork> network) {
  if (network) network_ = std::move(network);
}

void Ads::OnPhase(FramePhase phase, Engine& engine) {
  if (phase == FramePhase::kInput) network_->Update(engine.time().unscaledFrameTime);
}

}  // namespace host
