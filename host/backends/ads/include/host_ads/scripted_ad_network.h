#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/ads.h"

namespace host {

// An ad network that a test drives: nothing happens on its own. The test says when a load
// finishes or fails, when a video pays and when the player closes what is on screen, and reads
// back what the game asked for.
class ScriptedAdNetwork final : public AdNetwork {
 public:
  // What a load does at the moment it is asked for: wait for the test (the default), or
  // finish or fail inside the load call itself, as some networks do.
  enum class Answer { kWait, kLoadAtOnce, kFailAtOnce };

  // One ad object the game made, as the network saw it.
  struct Record {
    std::string unitId;
    AdSize size = AdSize::kSmartBanner;
    AdPosition position = AdPosition::kBottom;
    int loads = 0;         // load requests
    bool pending = false;  // a load waits for the test's answer
    bool loaded = false;
    int shows = 0;  // times it went on screen
    bool onScreen = false;
    bool destroyed = false;  // released by the game
  };

  ScriptedAdNetwork();
  ~ScriptedAdNetwork() override;

  // What the game asked for.
  const std::string& applicationId() const;
  int initializations() const;
  const std::vector<std::shared_ptr<Record>>& banners() const;
  const std::vector<std::shared_ptr<Record>>& interstitials() const;
  const Record& video() const;
  // Ad objects not yet released.
  int liveBanners() const;
  int liveInterstitials() const;
  // Subscribers of the rewarded video's events.
  size_t videoRewardedSubscribers() const;
  size_t videoClosedSubscribers() const;

  void SetInterstitialAnswer(Answer a);
  void SetVideoAnswer(Answer a);

  // The newest interstitial (or the video) with a load pending finishes loading, or fails
  // with `reason` (its failed-to-load event). False when no load is pending.
  bool FinishInterstitialLoad();
  bool FailInterstitialLoad(const std::string& reason = "no fill");
  bool FinishVideoLoad();
  bool FailVideoLoad(const std::string& reason = "no fill");
  // The video on screen pays `amount` of `type` (its rewarded event).
  bool RewardVideo(const std::string& type, double amount);
  // The player closes the interstitial / the video on screen (its closed event).
  bool CloseInterstitial();
  bool CloseVideo();

  void Initialize(const std::string& applicationId) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  RewardedVideo& rewardedVideo() override;
  AdScreen screen() const override;
  void PressClose() override;

  struct State;
  class Video;

 private:
  std::shared_ptr<State> state_;
  std::unique_ptr<Video> rewarded_video_;
};

}  // namespace host
