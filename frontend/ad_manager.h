#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/ads.h"
#include "host/engine.h"
#include "host/process_state.h"

// Wraps the ad network. One lives in each scene that carries ads and makes itself reachable
// through `instance`; others ask it for an interstitial with GameOver().
class AdManager : public host::Behaviour {
 public:
  std::unique_ptr<host::BannerView> bannerView;
  std::unique_ptr<host::InterstitialAd> interstitial;
  host::RewardedVideo* reward = nullptr;  // the network's one rewarded video

  // The most recently started manager. A manager that is gone (its scene unloaded) reads as
  // empty, and callers skip their ad.
  static inline host::Static<host::Ref<AdManager>> instance{host::Ref<AdManager>{"instance"}};

  AdManager() = default;
  AdManager(const AdManager&) = delete;
  ~AdManager() override;

  void onStart() override;
  void onFrame() override;
  void onAppQuit() override;

  // Shows the loaded interstitial, if one is loaded; otherwise does nothing.
  void GameOver();
  // Shows the rewarded video, if one is loaded; otherwise does nothing.
  void preis_function();
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();

  void HandleOnAdOpened();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoRewarded(const host::AdReward& args);
  void HandleRewardBasedVideoClosed();

  // GameOver() on the current manager; nothing when there is none.
  static void GameOverOnInstance();
  // The current manager, or nullptr when none has started or it is gone.
  static AdManager* Current();

  // Seconds until the next retry of a failed interstitial, growing with each failure in a row.
  static float RetryDelay(int failures_in_a_row);

 private:
  void ReleaseRetired();
  template <class F>
  auto Handler(const char* name, F f);

  host::AdEvent<>::Subscription opened_;
  host::AdEvent<const std::string&>::Subscription failed_;
  host::AdEvent<const host::AdReward&>::Subscription rewarded_;
  host::AdEvent<>::Subscription closed_;
  // An interstitial replaced by a newer one. Released in a later frame, never inside its own
  // event, and never while it is on screen: some networks free an ad that shows under the
  // player's finger.
  struct Retired {
    std::unique_ptr<host::InterstitialAd> ad;
    std::shared_ptr<bool> showing;  // opened and not closed yet
    host::AdEvent<>::Subscription closed;
  };
  std::vector<Retired> retired_;
  // Whether the current interstitial is on screen: it opened and has not closed.
  std::shared_ptr<bool> showing_;
  host::AdEvent<>::Subscription interstitial_closed_;
  int failures_ = 0;  // failed interstitial loads in a row
  bool retry_pending_ = false;
  long failed_frame_ = 0;  // a retry waits at least for the frame after the failure
  double retry_at_ = 0;    // unscaled seconds
};
