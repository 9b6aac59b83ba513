/*
 * Drives the two ad networks by hand and checks when their events arrive. The simulated one runs
 * on the time passed to Update: a load answers in a later Update, Show puts a card on screen(),
 * and PressClose takes it away once the close button is there. The scripted one has no clock here;
 * a load ends when the test says so, and its records outlive the ads. Subscriptions are kept in
 * local variables throughout, because a handler goes when its subscription does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/ads.h"
#include "host_ads/scripted_ad_network.h"
#include "host_ads/simulated_ad_network.h"

namespace {

using host::AdScreen;
using host::SimulatedAdNetwork;

TEST(AdEventTest, AHandlerLeavesWithItsSubscription) {
  host::AdEvent<int> event;
  std::vector<int> seen;
  {
    // The returned subscription has to be kept in a variable; dropped, it would take the handler
    // with it before Raise.
    auto first = event.Subscribe([&](int v) { seen.push_back(v); });
    auto second = event.Subscribe([&](int v) { seen.push_back(10 * v); });
    event.Raise(1);
  }
  // Both subscriptions ended with the block, so the 2 reaches nobody and only 1 and 10 * 1 were
  // recorded, in the order of subscribing.
  event.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10}));
  EXPECT_EQ(event.subscriberCount(), 0u);
}

// Equal minimum and maximum pin the load delay to 1 second, so tests can step just short of it or
// past it. A fill of 0 makes the loads fail and 1 makes them succeed.
SimulatedAdNetwork::Settings Always(float fill) {
  SimulatedAdNetwork::Settings s;
  s.minLoadSeconds = s.maxLoadSeconds = 1;
  s.fillRate = fill;
  s.videoSeconds = 3;
  s.closeDelaySeconds = 0.5f;
  return s;
}

TEST(SimulatedAdNetworkTest, LoadsAnswerAfterTheirDelayNeverInsideTheCall) {
  SimulatedAdNetwork network(Always(0));
  auto ad = network.CreateInterstitial("unit");
  int failures = 0;
  auto watch = ad->failedToLoad.Subscribe([&](const std::string&) { ++failures; });
  ad->LoadAd({});
  EXPECT_EQ(failures, 0);
  network.Update(0.5f);
  EXPECT_EQ(failures, 0);
  // 0.5 + 0.6 = 1.1 s is past the 1 s delay, while the first 0.5 s was not.
  network.Update(0.6f);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(ad->IsLoaded());
}

TEST(SimulatedAdNetworkTest, AnInterstitialIsACardWhoseCloseButtonComesAfterAMoment) {
  SimulatedAdNetwork network(Always(1));
  auto ad = network.CreateInterstitial("unit");
  int opened = 0, closed = 0;
  auto o = ad->opening.Subscribe([&] { ++opened; });
  auto c = ad->closed.Subscribe([&] { ++closed; });
  ad->LoadAd({});
  network.Update(1.1f);
  ASSERT_TRUE(ad->IsLoaded());
  // Show changes the screen at once, but the event waits for an Update, so handlers do not run
  // inside the call.
  ad->Show();
  EXPECT_EQ(network.screen().card, AdScreen::Card::kInterstitial);
  EXPECT_FALSE(network.screen().closeButton);
  EXPECT_EQ(opened, 0) << "the opening event comes with the next update";
  // A press without a button is dropped, not remembered: the card is still up after the next
  // Update.
  network.PressClose();
  EXPECT_EQ(network.screen().card, AdScreen::Card::kInterstitial) << "no close button yet";
  // 0.6 s exceeds the 0.5 s close delay, so this one update both raises opening and brings the
  // button.
  network.Update(0.6f);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(network.screen().closeButton);
  network.PressClose();
  network.Update(0.01f);
  EXPECT_EQ(network.screen().card, AdScreen::Card::kNone);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
}

struct VideoCase {
  const char* name;
  float watched;  // seconds before the close button is pressed
  // How often the reward event must be raised, 0 or 1, however long the video is left open.
  int rewards;
};

class SimulatedVideoTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(SimulatedVideoTest, AVideoPaysOnlyWhenWatchedToTheEnd) {
  SimulatedAdNetwork network(Always(1));
  host::RewardedVideo& video = network.rewardedVideo();
  int rewards = 0, closes = 0;
  auto r = video.rewarded.Subscribe([&](const host::AdReward& reward) {
    ++rewards;
    EXPECT_EQ(reward.type, "coins");
  });
  auto c = video.closed.Subscribe([&] { ++closes; });
  video.LoadAd({}, "video");
  network.Update(1.1f);
  video.Show();
  // Steps of 0.1 s: rounding may add one step, which still keeps 2.5 s short of the 3 s video and
  // 3.2 s past its end.
  for (float t = 0; t < GetParam().watched; t += 0.1f) network.Update(0.1f);
  network.PressClose();
  network.Update(0.1f);
  EXPECT_EQ(rewards, GetParam().rewards);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(network.screen().card, AdScreen::Card::kNone);
}

// The last argument names each case after its `name`, which must hold no spaces because gtest
// rejects them in test names.
INSTANTIATE_TEST_SUITE_P(Cases, SimulatedVideoTest,
                         ::testing::Values(VideoCase{"ClosedEarly", 2.5f, 0},
                                           VideoCase{"WatchedToTheEnd", 3.2f, 1},
                                           VideoCase{"LeftRunningLong", 9, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(SimulatedAdNetworkTest, ABannerStaysUpWhileItExists) {
  SimulatedAdNetwork network;
  {
    auto banner =
        network.CreateBanner("banner", host::AdSize::kSmartBanner, host::AdPosition::kBottom);
    banner->LoadAd({});
    banner->Show();
    EXPECT_TRUE(network.screen().banner);
  }
  // Destroying the banner object is what takes it off the screen; there is no hide call and no
  // Update here.
  EXPECT_FALSE(network.screen().banner);
}

TEST(SimulatedAdNetworkTest, AShareOfLoadsFindsNoAd) {
  SimulatedAdNetwork::Settings s = Always(0.8f);
  SimulatedAdNetwork network(s);
  int failures = 0, loaded = 0;
  for (int i = 0; i < 200; ++i) {
    auto ad = network.CreateInterstitial("unit");
    auto watch = ad->failedToLoad.Subscribe([&](const std::string&) { ++failures; });
    ad->LoadAd({});
    // Each load gets its full delay before `ad` and `watch` go out of scope, so each of the 200 is
    // counted once, as failed or loaded.
    network.Update(1.1f);
    loaded += ad->IsLoaded() ? 1 : 0;
  }
  EXPECT_EQ(failures + loaded, 200);
  // A fill rate of 0.8 leaves about 40 failures in 200 loads; the wide bounds allow for chance.
  EXPECT_GT(failures, 20);
  EXPECT_LT(failures, 70);
}

TEST(ScriptedAdNetworkTest, ATestSaysWhenLoadsFinishAndReadsWhatWasAsked) {
  host::ScriptedAdNetwork network;
  auto ad = network.CreateInterstitial("unit");
  ad->LoadAd({});
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(network.FinishInterstitialLoad());
  EXPECT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_EQ(network.interstitials()[0]->shows, 1);
  ad.reset();
  // The network's record of the ad stays readable after the ad itself is gone, so index 0 is still
  // valid.
  EXPECT_TRUE(network.interstitials()[0]->destroyed);
  EXPECT_EQ(network.liveInterstitials(), 0);
}

}  // namespace
