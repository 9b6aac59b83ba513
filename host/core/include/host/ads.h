#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/service.h"

namespace host {

// An event of an ad object. Whoever subscribes holds the Subscription; the handler leaves with
// it, so a behaviour's handlers go when the behaviour goes.
template <class... Args>
class AdEvent {
  using Handler = std::function<void(Args...)>;
  struct Entry {
    int id;
    Handler handler;
  };
  using List = std::vector<Entry>;

 public:
  class Subscription {
   public:
    Subscription() = default;
    Subscription(std::weak_ptr<List> list, int id) : list_(std::move(list)), id_(id) {}
    Subscription(Subscription&& o) noexcept
        : list_(std::move(o.list_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        Cancel();
        list_ = std::move(o.list_);
        id_ = std::exchange(o.id_, 0);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }
    void Cancel() {
      if (auto list = list_.lock())
        std::erase_if(*list, [&](const Entry& e) { return e.id == id_; });
      list_.reset();
      id_ = 0;
    }
    bool active() const { return id_ != 0 && !list_.expired(); }

   private:
    std::weak_ptr<List> list_;
    int id_ = 0;
  };

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    int id = next_id_++;
    list_->push_back({id, std::move(handler)});
    return Subscription(list_, id);
  }
  // Calls every handler subscribed now; one that unsubscribes meanwhile is not called.
  void Raise(Args... args) {
    std::vector<int> ids;
    for (const Entry& e : *list_) ids.push_back(e.id);
    for (int id : ids) {
      auto it =
          std::find_if(list_->begin(), list_->end(), [&](const Entry& e) { return e.id == id; });
      if (it == list_->end()) continue;
      Handler h = it->handler;  // the handler may unsubscribe itself
      h(args...);
    }
  }
  size_t subscriberCount() const { return list_->size(); }

 private:
  std::shared_ptr<List> list_ = std::make_shared<List>();
  int next_id_ = 1;
};

// An ad request. The game asks without targeting, so every request is alike.
struct AdRequest {};

enum class AdSize { kSmartBanner };  // the screen's width, a height that suits the device
enum class AdPosition { kTop, kBottom };

// What a watched rewarded video pays, as the network reports it.
struct AdReward {
  std::string type;
  double amount = 0;
};

// A banner: a strip that stays on screen while it is shown and exists.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Takes the banner off the screen and frees it; nothing else happens to it afterwards.
  virtual void Destroy() = 0;
};

// A full-screen ad shown at a moment of play.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  AdEvent<const std::string&> failedToLoad;  // the network's reason
  AdEvent<> opening;                         // it went on screen
  AdEvent<> closed;                          // the player closed it

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows it if it is loaded; a shown ad is used up.
  virtual void Show() = 0;
  // Frees it. An ad already on screen stays until the player closes it.
  virtual void Destroy() = 0;
};

// The network's one rewarded-video object.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  AdEvent<const AdReward&> rewarded;         // watched to the end
  AdEvent<> closed;                          // the player closed it, watched or not
  AdEvent<const std::string&> failedToLoad;  // the network's reason

  virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

// What the ads put over the game: host state that the interface draws.
struct AdScreen {
  enum class Card { kNone, kInterstitial, kRewardedVideo };
  bool banner = false;  // a banner strip is up
  AdPosition bannerPosition = AdPosition::kBottom;
  Card card = Card::kNone;   // the full-screen card up, if any
  float countdown = 0;       // seconds left of a rewarded video
  bool closeButton = false;  // the card can be closed now
};

// An advertising network: what the game's ad manager talks to.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(const std::string& applicationId) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual RewardedVideo& rewardedVideo() = 0;
  // Real time passes (seconds, unscaled): loads finish, countdowns run, events are raised.
  virtual void Update(float /*seconds*/) {}
  virtual AdScreen screen() const { return {}; }
  // The player pressed the close button of the card on screen.
  virtual void PressClose() {}
  // Restarts the network's luck (which loads fill, how long they take), so that a recorded run
  // meets the same ads when it is played again. A network without luck ignores it.
  virtual void Reseed(std::uint32_t /*seed*/) {}
};

// The host's ad service: engine.Get<host::Ads>().network(). Without an installed backend the
// network is offline: nothing ever loads and nothing is shown.
class Ads : public Service {
 public:
  Ads();
  ~Ads() override;
  AdNetwork& network() { return *network_; }
  // Installs the backend (the scripted network of tests, the simulated one of the game).
  void Install(std::unique_ptr<AdNetwork> network);
  AdScreen screen() const { return network_->screen(); }
  void PressClose() { network_->PressClose(); }
  void OnPhase(FramePhase phase, Engine& engine) override;

 private:
  std::unique_ptr<AdNetwork> network_;
};

}  // namespace host
