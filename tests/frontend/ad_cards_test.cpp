// The ads the network puts up are drawn over the game, and the player closes a card by tapping
// its close button at its place on the screen.
#include "frontend/ad_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/layout/screens.h"
#include "content/scenes/front_end.h"
#include "front_end_fixture.h"
#include "host/interface_layout.h"
#include "host/pointer.h"
#include "play/press_button.h"

namespace {

class AdCardsTest : public test::FrontEndTest {
 protected:
  // Puts the manager, the card layout and an event system with pointer input into the scene.
  // Without the pointer module a tap would have nothing to carry it to a button. The frame at the
  // end lets the new components start before a test uses them.
  AdManager& Build() {
    AdManager& ads = content::BuildAdManager(*engine);
    content::layout::LayOutAdScreen(*engine);
    host::SceneObject& events = engine->CreateObject("EventSystem");
    events.Add<host::EventSystem>();
    events.Add<host::PointerInputModule>();
    Frames(1);
    return ads;
  }
  bool Shown(const std::string& path) {
    // A path that does not exist counts as not shown, so a renamed card fails the tests that
    // expect to see it.
    host::SceneObject* o = engine->FindByPath(path);
    return o != nullptr && o->activeInScene();
  }
  // What is drawn now, as one word per card.
  std::string Drawn() {
    // Cards are joined by a space in a fixed order. A banner left up behind an interstitial would
    // give "Banner Interstitial" and fail the comparison with the single name.
    std::string s;
    for (const char* card : {"Banner", "Interstitial", "RewardedVideo"})
      if (Shown(std::string("AdScreen/") + card)) s += std::string(s.empty() ? "" : " ") + card;
    return s;
  }
};

TEST_F(AdCardsTest, TheCardsFollowTheNetworksScreenAndTheBannerGivesWayToACard) {
  AdManager& ads = Build();
  EXPECT_EQ(Drawn(), "Banner");
  // The load has to finish before GameOver, which shows nothing while the interstitial is still
  // loading. The video below follows the same order.
  network->FinishInterstitialLoad();
  ads.GameOver();
  Frames(1);
  EXPECT_EQ(Drawn(), "Interstitial");
  EXPECT_TRUE(Shown(content::ad_screen::kInterstitialClose));
  network->CloseInterstitial();
  Frames(1);
  EXPECT_EQ(Drawn(), "Banner");
  network->FinishVideoLoad();
  ads.preis_function();
  Frames(1);
  EXPECT_EQ(Drawn(), "RewardedVideo");
  network->CloseVideo();
  Frames(1);
  EXPECT_EQ(Drawn(), "Banner");
}

TEST_F(AdCardsTest, ATapOnTheCloseButtonsCentreClosesTheCardThroughThePointerFeed) {
  struct Case {
    const char* what;
    const char* close;
    bool video;
  };
  const Case cases[] = {{"interstitial", content::ad_screen::kInterstitialClose, false},
                        {"rewarded video", content::ad_screen::kRewardedVideoClose, true}};
  // Each pass builds everything anew, because the interstitial and the video are closed by
  // different buttons but must behave alike.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdManager& ads = Build();
    if (c.video) {
      network->FinishVideoLoad();
      ads.preis_function();
    } else {
      network->FinishInterstitialLoad();
      ads.GameOver();
    }
    Frames(1);
    ASSERT_NE(engine->Get<host::Ads>().screen().card, host::AdScreen::Card::kNone);
    // The card covers the game: its middle takes the tap, not what lies below.
    host::Interface& ui = engine->Get<host::Interface>();
    host::SceneObject* middle = ui.HitTest(ui.screenWidth / 2.0f, ui.screenHeight / 2.0f);
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(middle->IsChildOf(*engine->FindByPath("AdScreen")));
    ASSERT_TRUE(content::PressButton(*engine, c.close));
    // PressButton only queues the tap, so the network must still report the card as open until a
    // frame has handled the input.
    EXPECT_NE(engine->Get<host::Ads>().screen().card, host::AdScreen::Card::kNone)
        << "the tap arrives in the next frame";
    Frames(1);
    EXPECT_EQ(engine->Get<host::Ads>().screen().card, host::AdScreen::Card::kNone);
    EXPECT_EQ(Drawn(), "Banner") << "the card goes in the frame of the tap";
    // The loop walks its own copy of the root list, since destroying objects while reading the
    // engine's list could disturb it. Clearing the scene keeps the first pass's manager and cards
    // out of the second, where paths and counts would otherwise be ambiguous.
    const std::vector<host::SceneObject*> roots = engine->rootObjects();
    for (host::SceneObject* root : roots) engine->Destroy(*root);
    Frames(1);
  }
}

}  // namespace
