/*
 * Runs AdManager against a scripted network that loads, fails, closes or rewards an ad only when
 * the test says so. The tests follow an ad from its request at start through showing to its
 * replacement, and count requests, shows and live objects on the network's side. They also cover
 * the retry delays after a failed load, the release of ads and handlers when a manager goes, and
 * two components that react to ads from other scenes. Frames matter throughout, because retries
 * and releases happen in a later frame than the event that caused them.
 */
#include <gtest/gtest.h>

#include <string>

#include "front_end_fixture.h"
#include "frontend/ad_build_settings.h"
#include "frontend/ads_werbung.h"
#include "frontend/free_mode_loading.h"
#include "shared/state.h"

namespace {

using Answer = host::ScriptedAdNetwork::Answer;

class AdManagerTest : public test::FrontEndTest {};

TEST_F(AdManagerTest, StartingInitializesAndRequestsBannerInterstitialAndVideo) {
  AdManager& ads = StartAdManager();
  EXPECT_EQ(AdManager::Current(), &ads);
  EXPECT_EQ(network->applicationId(), ad_build_settings::kApplicationId);
  ASSERT_EQ(network->banners().size(), 1u);
  const auto& banner = *network->banners()[0];
  EXPECT_EQ(banner.unitId, ad_build_settings::kBannerUnit);
  EXPECT_EQ(banner.position, host::AdPosition::kBottom);
  EXPECT_EQ(banner.size, host::AdSize::kSmartBanner);
  EXPECT_TRUE(banner.onScreen);
  ASSERT_EQ(network->interstitials().size(), 1u);
  EXPECT_EQ(network->interstitials()[0]->unitId, ad_build_settings::kInterstitialUnit);
  EXPECT_EQ(network->interstitials()[0]->loads, 1);
  EXPECT_EQ(network->video().loads, 1);
  EXPECT_EQ(network->video().unitId, ad_build_settings::kRewardedVideoUnit);
}

TEST_F(AdManagerTest, GameOverShowsOnlyALoadedInterstitialAndAtMostOnce) {
  AdManager& ads = StartAdManager();
  ads.GameOver();  // still loading: nothing, and not remembered
  network->FinishInterstitialLoad();
  ads.GameOver();
  ads.GameOver();
  int shows = 0;
  // Shows are summed over all requests, because the second GameOver meets the replacement and not
  // the ad already on screen. The replacement is still loading, so the sum stays at one.
  for (const auto& r : network->interstitials()) shows += r->shows;
  EXPECT_EQ(shows, 1);
  // Its opening asked for the next one at once.
  EXPECT_EQ(network->interstitials().size(), 2u);
  EXPECT_EQ(network->interstitials()[1]->loads, 1);
}

TEST_F(AdManagerTest, AReplacedInterstitialIsReleasedOnlyOnceItIsOffScreen) {
  AdManager& ads = StartAdManager();
  network->FinishInterstitialLoad();
  ads.GameOver();
  EXPECT_FALSE(network->interstitials()[0]->destroyed) << "it is on screen, inside its own event";
  Frames(3);
  EXPECT_TRUE(network->interstitials()[0]->onScreen);
  EXPECT_FALSE(network->interstitials()[0]->destroyed) << "the player has not closed it";
  ASSERT_TRUE(network->CloseInterstitial());
  EXPECT_FALSE(network->interstitials()[0]->destroyed) << "inside its closed event";
  // The release waits for a frame so that the ad is not destroyed while its own closed event is
  // still running. The one interstitial left alive is the replacement requested when this one
  // opened.
  Frames(1);
  EXPECT_TRUE(network->interstitials()[0]->destroyed);
  EXPECT_EQ(network->liveInterstitials(), 1);
}

TEST_F(AdManagerTest, AReplacedInterstitialThatNeverShowedGoesInTheNextFrame) {
  AdManager& ads = StartAdManager();
  network->FailInterstitialLoad();
  // The first retry has no delay, so two frames are enough to request the new ad and release the
  // failed one, which has no closed event to wait for.
  Frames(2);  // the retry replaces the one that failed
  ASSERT_EQ(network->interstitials().size(), 2u);
  EXPECT_TRUE(network->interstitials()[0]->destroyed);
  // The newer one shows and is replaced in turn; closed, it goes too.
  network->FinishInterstitialLoad();
  ads.GameOver();
  network->CloseInterstitial();
  Frames(1);
  EXPECT_TRUE(network->interstitials()[1]->destroyed);
  EXPECT_EQ(network->liveInterstitials(), 1);
}

TEST_F(AdManagerTest, AVideoWatchedToTheEndPaysTheBonusAndSaysSo) {
  struct Case {
    double amount;
    const char* type;
    const char* line;
  };
  // The amounts check the number format in the log line: 10 has no decimal point, and 2.5 and 0.1
  // have no trailing zeros.
  for (const Case& c : {Case{10, "coins", "User rewarded with: 10 coins"},
                        Case{2.5, "Gems", "User rewarded with: 2.5 Gems"},
                        Case{0.1, "x", "User rewarded with: 0.1 x"}}) {
    AdManager& ads = StartAdManager();
    // The flag is static and outlives each pass, so it is cleared here. Otherwise the first pass's
    // bonus would make the later ones succeed.
    shared::coin_gameobject::challange1 = false;
    network->FinishVideoLoad();
    ads.preis_function();
    // Read after the video is shown and before the reward, so the extra load counted below can
    // only come from the reward.
    int loads = network->video().loads;
    network->RewardVideo(c.type, c.amount);
    EXPECT_TRUE(shared::coin_gameobject::challange1);
    EXPECT_EQ(network->video().loads, loads + 1) << "the next video is asked for";
    EXPECT_EQ(log->Count(c.line), 1) << c.line;
    // Removing the manager leaves just one to answer the next pass's reward; a second one would
    // ask for another load.
    engine->Destroy(ads.object());
  }
}

TEST_F(AdManagerTest, WithoutALoadedVideoTheVideoButtonDoesNothing) {
  AdManager& ads = StartAdManager();
  ads.preis_function();
  EXPECT_EQ(network->video().shows, 0);
  EXPECT_FALSE(network->RewardVideo("coins", 10));
  EXPECT_FALSE(shared::coin_gameobject::challange1);
}

TEST_F(AdManagerTest, HandlersLeaveWithTheirManager) {
  engine->RegisterScene(0, "ads",
                        [](host::Engine& e) { e.CreateObject("AdManager").Add<AdManager>(); });
  // Each visit replaces the previous scene's manager with a new one. If handlers stayed behind,
  // three visits would leave three subscribers, and one reward would be logged three times.
  for (int visit = 0; visit < 3; ++visit) {
    engine->LoadScene(0);
    Frames(1);
  }
  EXPECT_EQ(network->videoRewardedSubscribers(), 1u);
  EXPECT_EQ(network->videoClosedSubscribers(), 1u);
  EXPECT_EQ(network->liveBanners(), 1) << "each gone manager released its banner";
  EXPECT_EQ(network->liveInterstitials(), 1);
  network->FinishVideoLoad();
  AdManager::Current()->preis_function();
  network->RewardVideo("coins", 10);
  EXPECT_EQ(log->Count("User rewarded with: 10 coins"), 1);
}

TEST_F(AdManagerTest, AGoneManagerCountsAsEmpty) {
  AdManager& ads = StartAdManager();
  network->FinishInterstitialLoad();
  engine->Destroy(ads.object());
  Frames(1);
  EXPECT_EQ(AdManager::Current(), nullptr);
  AdManager::GameOverOnInstance();  // skipped, no crash
  // The interstitial was fully loaded, so a manager that still answered would have shown it.
  EXPECT_EQ(network->interstitials()[0]->shows, 0);
  EXPECT_EQ(network->liveBanners(), 0);
  EXPECT_EQ(network->liveInterstitials(), 0);
}

TEST_F(AdManagerTest, QuittingReleasesBannerAndInterstitial) {
  StartAdManager();
  // No frame follows, so the ads must be released during Quit itself.
  engine->Quit();
  EXPECT_EQ(network->liveBanners(), 0);
  EXPECT_EQ(network->liveInterstitials(), 0);
}

TEST_F(AdManagerTest, AFailureInsideTheLoadCallIsRetriedLaterWithGrowingDelays) {
  network->SetInterstitialAnswer(Answer::kFailAtOnce);
  StartAdManager();
  EXPECT_EQ(network->interstitials().size(), 1u) << "no request from inside the failing call";
  Frames(1);
  EXPECT_EQ(network->interstitials().size(), 2u) << "the first retry comes in the next frame";
  // Then 1 s, 2 s, 4 s apart: in 7.5 s of frames three more.
  Frames(450);
  EXPECT_EQ(network->interstitials().size(), 5u);
  network->SetInterstitialAnswer(Answer::kWait);
  // The sixth request goes out within these 10 s and then stays pending. A request without an
  // answer is not a failure, so it starts no further retry.
  Frames(60 * 10);
  EXPECT_EQ(network->interstitials().size(), 6u);
  network->FinishInterstitialLoad();
  Frames(60 * 60);
  EXPECT_EQ(network->interstitials().size(), 6u) << "a loaded ad is not asked again";
}

// The argument is the number of failures in a row. The first retry is immediate, then the delay
// doubles from 1 s and is capped at 60, so even 100 failures neither overflow nor wait longer than
// a minute.
TEST(AdRetryDelayTest, GrowsAndStaysBounded) {
  EXPECT_EQ(AdManager::RetryDelay(1), 0);
  EXPECT_EQ(AdManager::RetryDelay(2), 1);
  EXPECT_EQ(AdManager::RetryDelay(3), 2);
  EXPECT_EQ(AdManager::RetryDelay(4), 4);
  EXPECT_EQ(AdManager::RetryDelay(100), 60);
}

TEST_F(AdManagerTest, FreeModeLoadingLoadsItsSceneWhetherOrNotAnAdShowed) {
  int built = 0;
  engine->RegisterScene(2, "free", [&](host::Engine&) { ++built; });
  // Adding 10 here and 1 in the other scene tells from one number which scenes were built: 11
  // means each exactly once. The first load runs without an ad manager, the second with one whose
  // ad has not loaded.
  engine->RegisterScene(3, "free 2", [&](host::Engine&) { built += 10; });
  Object("Loading").Add<free_mode_loading>();
  Frames(1);
  EXPECT_EQ(built, 1);
  engine->CreateObject("AdManager").Add<AdManager>();
  engine->CreateObject("Loading").Add<free_mode_loading1>();
  Frames(1);
  EXPECT_EQ(built, 11);
}

TEST_F(AdManagerTest, AdsWerbungShowsALoadedInterstitialWhenEnabled) {
  StartAdManager();
  // The ad must be ready before the component is added, as a request to show an unloaded
  // interstitial is dropped and not remembered.
  network->FinishInterstitialLoad();
  Object("Werbung").Add<ADS_werbung>();
  Frames(1);
  EXPECT_EQ(network->interstitials()[0]->shows, 1);
}

}  // namespace
