/*
 * Keeps a record of each ad object the game creates and lets the test's calls change those records
 * and raise the matching events. The network and its ad objects share one State, so an ad may
 * outlive the network, and a record remains readable after its ad is gone. Game calls such as
 * LoadAd and Show update the record; the test's Finish, Fail, Reward and Close calls then act only
 * if the record is in the fitting state, and return false otherwise.
 */
#include "host_ads/scripted_ad_network.h"

#include <algorithm>

namespace host {

namespace {
class ScriptedInterstitial;
}

struct ScriptedAdNetwork::State {
  std::string applicationId;
  int initializations = 0;
  // Records are only appended, so an interstitial's index stays valid for its whole life.
  std::vector<std::shared_ptr<Record>> banners, interstitials;
  // The live interstitial objects, in the order of `interstitials` (null once released).
  std::vector<ScriptedInterstitial*> objects;
  Record video;
  Answer interstitialAnswer = Answer::kWait;
  Answer videoAnswer = Answer::kWait;
};

namespace {

class ScriptedBanner final : public BannerView {
 public:
  explicit ScriptedBanner(std::shared_ptr<ScriptedAdNetwork::Record> record)
      : record_(std::move(record)) {}
  ~ScriptedBanner() override { Destroy(); }
  // A banner load succeeds within the call and never becomes pending; the scripted answers do not
  // apply to it.
  void LoadAd(const AdRequest&) override {
    if (!record_->destroyed) ++record_->loads, record_->loaded = true;
  }
  void Show() override {
    // No load is needed first, and each call counts as a show even if the banner is already up.
    if (!record_->destroyed) record_->onScreen = true, ++record_->shows;
  }
  void Hide() override { record_->onScreen = false; }
  // May run twice, once from the game and once from the destructor, with the same result.
  void Destroy() override {
    record_->destroyed = true;
    record_->onScreen = false;
  }

 private:
  std::shared_ptr<ScriptedAdNetwork::Record> record_;
};

class ScriptedInterstitial final : public InterstitialAd {
 public:
  ScriptedInterstitial(std::shared_ptr<ScriptedAdNetwork::State> state, size_t index)
      : state_(std::move(state)), index_(index) {}
  // The record stays for the test to read, but the pointer is cleared so that NewestPending and
  // CloseInterstitial cannot reach a freed object.
  ~ScriptedInterstitial() override {
    Destroy();
    state_->objects[index_] = nullptr;
  }
  ScriptedAdNetwork::Record& record() { return *state_->interstitials[index_]; }

  void LoadAd(const AdRequest&) override {
    ScriptedAdNetwork::Record& r = record();
    if (r.destroyed) return;
    ++r.loads;
    r.pending = true;
    switch (state_->interstitialAnswer) {
      case ScriptedAdNetwork::Answer::kWait:
        break;
      case ScriptedAdNetwork::Answer::kLoadAtOnce:
        r.pending = false;
        r.loaded = true;
        break;
      case ScriptedAdNetwork::Answer::kFailAtOnce:
        // Cleared before the event, so that a handler which loads again does not have its new
        // request wiped out afterwards.
        r.pending = false;
        failedToLoad.Raise("no fill");
        break;
    }
  }
  bool IsLoaded() const override {
    return state_->interstitials[index_]->loaded && !state_->interstitials[index_]->destroyed;
  }
  void Show() override {
    ScriptedAdNetwork::Record& r = record();
    if (!IsLoaded() || r.onScreen) return;
    // Showing uses up the load: another show needs another LoadAd that succeeds.
    r.loaded = false;
    r.onScreen = true;
    ++r.shows;
    opening.Raise();  // may free this object: nothing may follow
  }
  // Leaves onScreen as it is: a card that is already up still appears in screen() and can still be
  // closed.
  void Destroy() override { record().destroyed = true; }

 private:
  std::shared_ptr<ScriptedAdNetwork::State> state_;
  size_t index_;
};

}  // namespace

// The network has a single video, so its one record is reused by each load and its counts add up
// over the whole test.
class ScriptedAdNetwork::Video final : public RewardedVideo {
 public:
  explicit Video(std::shared_ptr<State> state) : state_(std::move(state)) {}
  void LoadAd(const AdRequest&, const std::string& unitId) override {
    Record& r = state_->video;
    r.unitId = unitId;
    ++r.loads;
    r.pending = true;
    // With kWait neither branch runs and the request stays pending for FinishVideoLoad or
    // FailVideoLoad.
    if (state_->videoAnswer == Answer::kLoadAtOnce) {
      r.pending = false;
      r.loaded = true;
    } else if (state_->videoAnswer == Answer::kFailAtOnce) {
      r.pending = false;
      failedToLoad.Raise("no fill");
    }
  }
  bool IsLoaded() const override { return state_->video.loaded; }
  void Show() override {
    Record& r = state_->video;
    if (!r.loaded || r.onScreen) return;
    r.loaded = false;
    r.onScreen = true;
    ++r.shows;
  }

 private:
  std::shared_ptr<State> state_;
};

// The video copies state_, so state_ must be built first; the declaration order in the class
// ensures that.
ScriptedAdNetwork::ScriptedAdNetwork()
    : state_(std::make_shared<State>()), rewarded_video_(std::make_unique<Video>(state_)) {}
// Defined here because destroying the unique_ptr needs the complete Video type, which the header
// only declares.
ScriptedAdNetwork::~ScriptedAdNetwork() = default;

const std::string& ScriptedAdNetwork::applicationId() const { return state_->applicationId; }
int ScriptedAdNetwork::initializations() const { return state_->initializations; }
const std::vector<std::shared_ptr<ScriptedAdNetwork::Record>>& ScriptedAdNetwork::banners() const {
  return state_->banners;
}
const std::vector<std::shared_ptr<ScriptedAdNetwork::Record>>& ScriptedAdNetwork::interstitials()
    const {
  return state_->interstitials;
}
const ScriptedAdNetwork::Record& ScriptedAdNetwork::video() const { return state_->video; }

int ScriptedAdNetwork::liveBanners() const {
  return static_cast<int>(std::count_if(state_->banners.begin(), state_->banners.end(),
                                        [](const auto& r) { return !r->destroyed; }));
}
int ScriptedAdNetwork::liveInterstitials() const {
  return static_cast<int>(std::count_if(state_->interstitials.begin(), state_->interstitials.end(),
                                        [](const auto& r) { return !r->destroyed; }));
}

size_t ScriptedAdNetwork::videoRewardedSubscribers() const {
  return rewarded_video_->rewarded.subscriberCount();
}
size_t ScriptedAdNetwork::videoClosedSubscribers() const {
  return rewarded_video_->closed.subscriberCount();
}

void ScriptedAdNetwork::SetInterstitialAnswer(Answer a) { state_->interstitialAnswer = a; }
void ScriptedAdNetwork::SetVideoAnswer(Answer a) { state_->videoAnswer = a; }

namespace {
// Walks from the back, so with the second and third ads pending the third is answered first.
// Testing i before the decrement lets the unsigned index stop after 0 without wrapping.
ScriptedInterstitial* NewestPending(ScriptedAdNetwork::State& s) {
  for (size_t i = s.interstitials.size(); i-- > 0;)
    if (s.objects[i] && s.interstitials[i]->pending && !s.interstitials[i]->destroyed)
      return s.objects[i];
  return nullptr;
}
}  // namespace

// Raises no event; the game learns of the finished load through IsLoaded.
bool ScriptedAdNetwork::FinishInterstitialLoad() {
  ScriptedInterstitial* ad = NewestPending(*state_);
  if (ad == nullptr) return false;
  ad->record().pending = false;
  ad->record().loaded = true;
  return true;
}

bool ScriptedAdNetwork::FailInterstitialLoad(const std::string& reason) {
  ScriptedInterstitial* ad = NewestPending(*state_);
  if (ad == nullptr) return false;
  ad->record().pending = false;
  // The handler may release the ad, so ad is not used after this.
  ad->failedToLoad.Raise(reason);
  return true;
}

bool ScriptedAdNetwork::FinishVideoLoad() {
  if (!state_->video.pending) return false;
  state_->video.pending = false;
  state_->video.loaded = true;
  return true;
}

bool ScriptedAdNetwork::FailVideoLoad(const std::string& reason) {
  if (!state_->video.pending) return false;
  state_->video.pending = false;
  rewarded_video_->failedToLoad.Raise(reason);
  return true;
}

// Neither closes the video nor limits the number of payments, so the test decides how often the
// reward comes and whether it comes before the close.
bool ScriptedAdNetwork::RewardVideo(const std::string& type, double amount) {
  if (!state_->video.onScreen) return false;
  rewarded_video_->rewarded.Raise(AdReward{type, amount});
  return true;
}

bool ScriptedAdNetwork::CloseVideo() {
  if (!state_->video.onScreen) return false;
  // Taken off screen before the event, so that a handler sees the video closed and can show one
  // again if it is loaded.
  state_->video.onScreen = false;
  rewarded_video_->closed.Raise();
  return true;
}

// Closes the oldest card on screen. If its object has been released the card still goes and the
// result is true, but there is nobody to raise the event on.
bool ScriptedAdNetwork::CloseInterstitial() {
  for (size_t i = 0; i < state_->interstitials.size(); ++i) {
    Record& r = *state_->interstitials[i];
    if (!r.onScreen) continue;
    r.onScreen = false;
    if (ScriptedInterstitial* ad = state_->objects[i]) ad->closed.Raise();
    return true;
  }
  return false;
}

void ScriptedAdNetwork::Initialize(const std::string& applicationId) {
  state_->applicationId = applicationId;
  ++state_->initializations;
}

std::unique_ptr<BannerView> ScriptedAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                            AdPosition position) {
  auto record = std::make_shared<Record>();
  record->unitId = unitId;
  record->size = size;
  record->position = position;
  state_->banners.push_back(record);
  return std::make_unique<ScriptedBanner>(record);
}

std::unique_ptr<InterstitialAd> ScriptedAdNetwork::CreateInterstitial(const std::string& unitId) {
  auto record = std::make_shared<Record>();
  record->unitId = unitId;
  state_->interstitials.push_back(record);
  // The placeholder keeps both lists the same length, so the last index, 0 for the first ad, fits
  // the record and the object alike.
  state_->objects.push_back(nullptr);
  auto ad = std::make_unique<ScriptedInterstitial>(state_, state_->interstitials.size() - 1);
  state_->objects.back() = ad.get();
  return ad;
}

RewardedVideo& ScriptedAdNetwork::rewardedVideo() { return *rewarded_video_; }

// The video is looked at last and so wins over an interstitial, matching the order in which
// PressClose closes them.
AdScreen ScriptedAdNetwork::screen() const {
  AdScreen s;
  for (const auto& b : state_->banners)
    if (b->onScreen && !b->destroyed) s.banner = true;
  for (const auto& i : state_->interstitials)
    if (i->onScreen) s.card = AdScreen::Card::kInterstitial, s.closeButton = true;
  if (state_->video.onScreen) s.card = AdScreen::Card::kRewardedVideo, s.closeButton = true;
  return s;
}

void ScriptedAdNetwork::PressClose() {
  if (!CloseVideo()) CloseInterstitial();
}

}  // namespace host
