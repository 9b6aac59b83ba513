#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/ads.h"

namespace host {

// The game's stand-in for a real ad network: no traffic leaves the machine. Loads take a
// moment and a share of them find no ad; an interstitial is a full-screen card with a close
// button, a rewarded video a card with a countdown that pays only when it has run out, a banner
// a strip at the bottom. Events are raised as real time passes (Update), never inside the call
// that asked.
class SimulatedAdNetwork final : public AdNetwork {
 public:
  struct Settings {
    float minLoadSeconds = 0.5f;
    float maxLoadSeconds = 1.5f;
    float fillRate = 0.8f;           // share of loads that find an ad
    std::uint32_t seed = 20240601;   // the same seed gives the same fills and load times
    float videoSeconds = 15;         // length of a rewarded video
    float closeDelaySeconds = 1.5f;  // an interstitial's close button appears after this
    std::string rewardType = "coins";
    double rewardAmount = 5000;  // what the garage's video button promises
  };

  SimulatedAdNetwork();
  explicit SimulatedAdNetwork(Settings settings);
  ~SimulatedAdNetwork() override;

  void Initialize(const std::string& applicationId) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  RewardedVideo& rewardedVideo() override;
  void Update(float seconds) override;
  AdScreen screen() const override;
  void PressClose() override;
  void Reseed(std::uint32_t seed) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace host
