/*
 * Simulates loads and full-screen cards with a clock that only Update moves. LoadAd queues a load
 * with a random time and outcome, and Update answers it once its time has run out. Show and
 * PressClose change the card at once but leave their events in a queue for the next Update. One
 * State holds all this; banners and interstitials share its ownership, while the video belongs to
 * the network. Only one card can be up at a time, and Show does nothing while another is.
 */
#include "host_ads/simulated_ad_network.h"

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace host {

namespace {
class SimInterstitial;
class SimVideo;
}  // namespace

struct SimulatedAdNetwork::State {
  Settings settings;
  std::mt19937 random;
  std::string applicationId;
  int liveBanners = 0;  // banners shown and not released
  // Loads under way: when each answers, and whether it finds an ad.
  struct Load {
    int id;  // the ad object's id
    float secondsLeft;
    bool fills;
  };
  std::vector<Load> loads;
  // Events to raise in the next Update, so that none comes inside the call that caused it.
  std::vector<std::function<void()>> due;
  // Each interstitial adds itself when built and removes itself when destroyed, so a lookup by id
  // never returns a freed object.
  std::vector<SimInterstitial*> interstitials;  // live objects
  SimVideo* video = nullptr;
  // Ids start at 1 and are shared by the video and the interstitials, which leaves 0 in cardOwner
  // to mean no owner.
  int nextId = 1;

  AdScreen::Card card = AdScreen::Card::kNone;
  int cardOwner = 0;      // id of the interstitial on screen
  float cardSeconds = 0;  // seconds the card has been up
  bool rewardPaid = false;

  // With a fillRate of 0.8 a draw of 0.35 finds an ad and one of 0.93 does not.
  bool Fills() { return std::uniform_real_distribution<float>(0, 1)(random) < settings.fillRate; }
  float LoadTime() {
    return std::uniform_real_distribution<float>(settings.minLoadSeconds,
                                                 settings.maxLoadSeconds)(random);
  }
  void StartLoad(int id) {
    // A new request replaces the one under way, so an ad has at most one load and one answer to
    // come.
    std::erase_if(loads, [&](const Load& l) { return l.id == id; });
    // The braces fix the order of the draws, time before fill; swapping them would change what a
    // given seed produces.
    loads.push_back({id, LoadTime(), Fills()});
  }
  SimInterstitial* Interstitial(int id);
};

namespace {

class SimBanner final : public BannerView {
 public:
  explicit SimBanner(std::shared_ptr<SimulatedAdNetwork::State> state) : state_(std::move(state)) {}
  ~SimBanner() override { Destroy(); }
  void LoadAd(const AdRequest&) override { loaded_ = !destroyed_; }
  void Show() override {
    // The guards count each banner once however often it is shown, so the matching Hide brings the
    // count back exactly.
    if (destroyed_ || shown_) return;
    shown_ = true;
    ++state_->liveBanners;
  }
  void Hide() override {
    if (!shown_) return;
    shown_ = false;
    --state_->liveBanners;
  }
  void Destroy() override {
    Hide();
    destroyed_ = true;
  }

 private:
  std::shared_ptr<SimulatedAdNetwork::State> state_;
  bool loaded_ = false, shown_ = false, destroyed_ = false;
};

class SimInterstitial final : public InterstitialAd {
 public:
  SimInterstitial(std::shared_ptr<SimulatedAdNetwork::State> state)
      : state_(std::move(state)), id_(state_->nextId++) {
    state_->interstitials.push_back(this);
  }
  ~SimInterstitial() override {
    std::erase(state_->interstitials, this);
    std::erase_if(state_->loads, [&](const auto& l) { return l.id == id_; });
  }
  int id() const { return id_; }
  void LoadAd(const AdRequest&) override {
    if (destroyed_) return;
    // Asking again gives up an ad that was ready, and the new load may find none.
    loaded_ = false;
    state_->StartLoad(id_);
  }
  bool IsLoaded() const override { return loaded_ && !destroyed_; }
  void Show() override {
    if (!IsLoaded() || state_->card != AdScreen::Card::kNone) return;
    loaded_ = false;
    state_->card = AdScreen::Card::kInterstitial;
    state_->cardOwner = id_;
    state_->cardSeconds = 0;
    int id = id_;
    // A shared pointer here would sit in a queue that State itself owns and keep State alive in a
    // circle. The id is captured instead of this because the ad may be gone by the next Update.
    SimulatedAdNetwork::State* state = state_.get();  // the network runs what is due
    state_->due.push_back([state, id] {
      if (SimInterstitial* ad = state->Interstitial(id)) ad->opening.Raise();
    });
  }
  // Cancels a load under way, but a card already on screen stays until PressClose.
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
    std::erase_if(state_->loads, [&](const auto& l) { return l.id == id_; });
  }
  void Answer(bool fills) {
    if (fills)
      loaded_ = true;
    else
      failedToLoad.Raise("no fill");
  }

 private:
  std::shared_ptr<SimulatedAdNetwork::State> state_;
  int id_;
  bool loaded_ = false, destroyed_ = false;
};

class SimVideo final : public RewardedVideo {
 public:
  // Holds a plain reference because the network deletes the video before it lets go of State.
  explicit SimVideo(SimulatedAdNetwork::State& state) : state_(state), id_(state.nextId++) {}
  int id() const { return id_; }
  void LoadAd(const AdRequest&, const std::string&) override {
    if (loaded_) return;  // one video is kept ready at a time
    state_.StartLoad(id_);
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_ || state_.card != AdScreen::Card::kNone) return;
    loaded_ = false;
    state_.card = AdScreen::Card::kRewardedVideo;
    state_.cardSeconds = 0;
    // Each showing can earn its own reward.
    state_.rewardPaid = false;
  }
  void Answer(bool fills) {
    if (fills)
      loaded_ = true;
    else
      failedToLoad.Raise("no fill");
  }

 private:
  SimulatedAdNetwork::State& state_;
  int id_;
  bool loaded_ = false;
};

}  // namespace

SimInterstitial* SimulatedAdNetwork::State::Interstitial(int id) {
  for (SimInterstitial* ad : interstitials)
    if (ad->id() == id) return ad;
  return nullptr;
}

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Settings{}) {}

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings) : state_(std::make_shared<State>()) {
  state_->settings = std::move(settings);
  // Reads the stored copy, since the parameter has been moved from.
  state_->random.seed(state_->settings.seed);
  state_->video = new SimVideo(*state_);
}

// State can live on through ads the game still holds, so the video is deleted here and not left to
// State.
SimulatedAdNetwork::~SimulatedAdNetwork() { delete state_->video; }

void SimulatedAdNetwork::Initialize(const std::string& applicationId) {
  state_->applicationId = applicationId;
}

std::unique_ptr<BannerView> SimulatedAdNetwork::CreateBanner(const std::string&, AdSize,
                                                             AdPosition) {
  return std::make_unique<SimBanner>(state_);
}

std::unique_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string&) {
  return std::make_unique<SimInterstitial>(state_);
}

RewardedVideo& SimulatedAdNetwork::rewardedVideo() { return *state_->video; }

void SimulatedAdNetwork::Update(float seconds) {
  State& s = *state_;
  std::vector<std::function<void()>> due;
  // The queue is emptied before anything is raised, so events queued by a handler wait for the
  // next Update and do not disturb this loop.
  due.swap(s.due);
  for (auto& raise : due) raise();

  // Finished loads are moved out first because a failure handler may call LoadAd, which changes
  // s.loads. Such a new load loses no time to this call.
  std::vector<State::Load> answered;
  for (auto& l : s.loads) l.secondsLeft -= seconds;
  for (auto it = s.loads.begin(); it != s.loads.end();) {
    if (it->secondsLeft <= 0) {
      answered.push_back(*it);
      it = s.loads.erase(it);
    } else {
      ++it;
    }
  }
  for (const State::Load& l : answered) {
    if (l.id == s.video->id())
      s.video->Answer(l.fills);
    else if (SimInterstitial* ad = s.Interstitial(l.id))
      ad->Answer(l.fills);
  }

  if (s.card == AdScreen::Card::kNone) return;
  s.cardSeconds += seconds;
  if (s.card == AdScreen::Card::kRewardedVideo && !s.rewardPaid &&
      s.cardSeconds >= s.settings.videoSeconds) {
    // Set before the event, so the reward is paid once per showing: with a 15-second video, one
    // step of 20 seconds pays once and later steps pay nothing.
    s.rewardPaid = true;
    s.video->rewarded.Raise(AdReward{s.settings.rewardType, s.settings.rewardAmount});
  }
}

AdScreen SimulatedAdNetwork::screen() const {
  const State& s = *state_;
  AdScreen out;
  out.banner = s.liveBanners > 0;
  out.card = s.card;
  if (s.card == AdScreen::Card::kRewardedVideo) {
    // Four seconds into a 15-second video this gives 11, and it stays at 0 once the video has run
    // out.
    out.countdown = std::max(0.0f, s.settings.videoSeconds - s.cardSeconds);
    out.closeButton = true;  // closing early forfeits the reward
  } else if (s.card == AdScreen::Card::kInterstitial) {
    out.closeButton = s.cardSeconds >= s.settings.closeDelaySeconds;
  }
  return out;
}

// Loads under way keep the time and outcome already drawn; only later draws follow the new seed.
void SimulatedAdNetwork::Reseed(std::uint32_t seed) { state_->random.seed(seed); }

void SimulatedAdNetwork::PressClose() {
  State& s = *state_;
  AdScreen now = screen();
  if (s.card == AdScreen::Card::kNone || !now.closeButton) return;
  // The card and its owner are copied before the screen is cleared, since the queued event still
  // needs them. A new card can therefore be shown before the closed event of this one is raised.
  AdScreen::Card card = s.card;
  int owner = s.cardOwner;
  s.card = AdScreen::Card::kNone;
  s.cardOwner = 0;
  State* state = &s;
  if (card == AdScreen::Card::kRewardedVideo)
    s.due.push_back([state] { state->video->closed.Raise(); });
  else
    s.due.push_back([state, owner] {
      if (SimInterstitial* ad = state->Interstitial(owner)) ad->closed.Raise();
    });
}

}  // namespace host
