#include "frontend/ad_manager.h"

#include <algorithm>
#include <cstdio>

#include "frontend/ad_build_settings.h"
#include "shared/state.h"

namespace {

// The reward's amount as "%.15g" writes it: 10, 2.5.
std::string AmountText(double amount) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", amount);
  return buffer;
}

constexpr float kFirstRetrySeconds = 1.0f;
constexpr float kLongestRetrySeconds = 60.0f;

}  // namespace

AdManager::~AdManager() {
  // The banner and the interstitials leave with their manager.
  if (bannerView) bannerView->Destroy();
  if (interstitial) interstitial->Destroy();
  for (auto& old : retired_) old.ad->Destroy();
}

template <class F>
auto AdManager::Handler(const char* name, F f) {
  return [this, name, f](auto&&... args) {
    engine().RunHook(*this, name, [&] { (this->*f)(args...); });
  };
}

float AdManager::RetryDelay(int failures_in_a_row) {
  if (failures_in_a_row <= 1) return 0;  // the next frame
  float delay = kFirstRetrySeconds;
  for (int i = 2; i < failures_in_a_row && delay < kLongestRetrySeconds; ++i) delay *= 2;
  return std::min(delay, kLongestRetrySeconds);
}

void AdManager::onStart() {
  instance = *this;
  host::AdNetwork& network = engine().Get<host::Ads>().network();
  network.Initialize(ad_build_settings::kApplicationId);
  reward = &network.rewardedVideo();
  // Held by this manager: they leave with it, so handlers never pile up across scenes.
  rewarded_ = reward->rewarded.Subscribe(
      Handler("HandleRewardBasedVideoRewarded", &AdManager::HandleRewardBasedVideoRewarded));
  closed_ = reward->closed.Subscribe(
      Handler("HandleRewardBasedVideoClosed", &AdManager::HandleRewardBasedVideoClosed));
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdManager::onFrame() {
  ReleaseRetired();
  if (interstitial && interstitial->IsLoaded()) failures_ = 0;
  const host::Time& time = engine().time();
  if (retry_pending_ && time.frameCount > failed_frame_ && time.unscaledTime >= retry_at_) {
    retry_pending_ = false;
    RequestInterstitial();
  }
}

void AdManager::ReleaseRetired() {
  // A network that shows no interstitial card shows none of ours, whatever it told us.
  const bool card_up = engine().Get<host::Ads>().network().screen().card ==
                       host::AdScreen::Card::kInterstitial;
  std::erase_if(retired_, [card_up](Retired& old) {
    if (card_up && *old.showing) return false;
    old.ad->Destroy();
    return true;
  });
}

void AdManager::onAppQuit() {
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
}

void AdManager::GameOver() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdManager::preis_function() {
  if (reward != nullptr && reward->IsLoaded()) reward->Show();
}

void AdManager::RequestBanner() {
  if (bannerView) bannerView->Destroy();
  bannerView = engine().Get<host::Ads>().network().CreateBanner(
      ad_build_settings::kBannerUnit, host::AdSize::kSmartBanner, host::AdPosition::kBottom);
  bannerView->LoadAd(host::AdRequest{});
  bannerView->Show();
}

void AdManager::RequestInterstitial() {
  retry_pending_ = false;
  // The one replaced may be on screen or inside its own event: it goes in a later frame, once
  // it is off screen.
  if (interstitial) {
    retired_.push_back({std::move(interstitial), showing_, std::move(interstitial_closed_)});
  }
  interstitial =
      engine().Get<host::Ads>().network().CreateInterstitial(ad_build_settings::kInterstitialUnit);
  showing_ = std::make_shared<bool>(false);
  interstitial_closed_ = interstitial->closed.Subscribe([showing = showing_] { *showing = false; });
  failed_ = interstitial->failedToLoad.Subscribe(
      Handler("HandleOnAdFailedToLoad", &AdManager::HandleOnAdFailedToLoad));
  opened_ =
      interstitial->opening.Subscribe(Handler("HandleOnAdOpened", &AdManager::HandleOnAdOpened));
  interstitial->LoadAd(host::AdRequest{});
}

void AdManager::RequestRewardBasedVideo() {
  if (reward == nullptr) return;
  reward->LoadAd(host::AdRequest{}, ad_build_settings::kRewardedVideoUnit);
}

void AdManager::HandleOnAdOpened() {
  *showing_ = true;
  failures_ = 0;
  RequestInterstitial();
}

void AdManager::HandleOnAdFailedToLoad(const std::string&) {
  // Asking again from inside the failing call could recurse without end, and an ad network
  // without fill wants time: retry from a later frame, waiting longer after each failure.
  ++failures_;
  retry_pending_ = true;
  failed_frame_ = engine().time().frameCount;
  retry_at_ = engine().time().unscaledTime + RetryDelay(failures_);
}

void AdManager::HandleRewardBasedVideoRewarded(const host::AdReward& args) {
  shared::coin_gameobject::challange1 = true;
  RequestRewardBasedVideo();
  engine().log().Info("User rewarded with: " + AmountText(args.amount) + " " + args.type);
}

void AdManager::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

AdManager* AdManager::Current() {
  AdManager* manager = instance->get();
  if (manager == nullptr || manager->object().destroyed()) return nullptr;
  return manager;
}

void AdManager::GameOverOnInstance() {
  if (AdManager* manager = Current()) manager->GameOver();
}
