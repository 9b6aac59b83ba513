/*
 * Checks the menu's crossfading slideshow, the page events of its animations and a tool tip that
 * hides itself. The slideshow tests build two overlapping images with looping animators and run
 * frames until a fade ends or the picture index moves, each wait having an upper bound. While one
 * image is shown, the hidden one takes the next picture, so the tests read the images' alpha and
 * picture names to follow the cycle. The page tests set the static pause state and look at which
 * objects become active.
 */
#include "frontend/menu_background.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/menu_animation_events.h"
#include "frontend/tool_tip.h"
#include "host_fixture.h"
#include "shared/state.h"

namespace {

// A single pixel of four bytes is enough, because the tests tell pictures apart by name alone.
host::Picture Pic(const char* name) {
  return {name, 1, 1, std::make_shared<std::vector<std::uint8_t>>(4, 255)};
}

class MenuBackgroundTest : public test::HostTest {
 protected:
  void Build(std::vector<host::Picture> images) {
    auto loop = std::make_shared<host::AnimationClip>();
    loop->name = "Loop";
    loop->loop = true;
    host::SceneObject& one = Object("One");
    host::SceneObject& two = Object("Two");
    for (host::SceneObject* o : {&one, &two}) {
      auto& a = o->Add<host::Animator>();
      a.states = {{"Loop", loop}};
      a.entryState = "Loop";
    }
    first = &one.Add<host::Image>();
    second = &two.Add<host::Image>();
    second->colour.a = 0;
    second->picture = Pic("start");
    gallery = &Object("Gallery").Add<host::Image>();
    host::SceneObject& holder = Object("Background");
    // The holder stays inactive while the fields are filled in, so the component does not start
    // with missing images. Activating it at the end of Build starts the slideshow.
    holder.SetActiveFlag(false);
    show = &holder.Add<MenuBackground>();
    show->BackGround_1 = *first;
    show->BackGround_2 = *second;
    show->Images = std::move(images);
    show->LoopAnim = loop;
    show->PlayerGallery = *gallery;
    show->PlaySprite = Pic("play");
    show->PauseSprite = Pic("pause");
    holder.SetActiveFlag(true);
  }
  // Runs frames until `done`, at most `seconds` of them; true when done.
  template <class F>
  bool Until(F done, float seconds) {
    // The condition is tested before each frame, so nothing runs if it already holds. One second
    // counts as 60 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
    return done();
  }
  // Runs until the next picture change has happened.
  void OneCycle() {
    int before = show->NextImage;
    bool firts = show->Firts;
    // Firts flips when a fade ends, and NextImage moves after the rest that follows. With one
    // picture or none the index does not move, so the second wait simply runs its full 2.1 s; the
    // results are ignored to allow that.
    Until([&] { return show->Firts != firts; }, 26);
    Until([&] { return show->NextImage != before; }, 2.1f);
  }

  host::Image *first = nullptr, *second = nullptr, *gallery = nullptr;
  MenuBackground* show = nullptr;
};

TEST_F(MenuBackgroundTest, TheFirstFadeEndsExactlyAndTheNextPictureComesAfterTheRest) {
  Build({Pic("a"), Pic("b"), Pic("c")});
  Frames(60);
  EXPECT_GT(first->colour.a, 0);
  EXPECT_LT(first->colour.a, 1);
  EXPECT_GT(second->colour.a, 0);
  // Each frame moves a growing share of the way, so the fade ends by 25 s at the latest.
  ASSERT_TRUE(Until([&] { return !show->Firts; }, 25));
  EXPECT_EQ(first->colour.a, 0);
  EXPECT_EQ(second->colour.a, 1);
  // The rest is 2 s, or 120 frames. After 115 the index must not have moved, and after 125 it must
  // have, which leaves a few frames of tolerance on either side.
  Frames(60 * 2 - 5);
  EXPECT_EQ(show->NextImage, 0) << "the rest lasts m_Delay seconds";
  Frames(10);
  EXPECT_EQ(show->NextImage, 1);
  EXPECT_EQ(first->picture.name, "b") << "the hidden image took the next picture";
}

TEST_F(MenuBackgroundTest, TheSlideshowWrapsAfterTheLastPicture) {
  Build({Pic("a"), Pic("b")});
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    OneCycle();
    // Firts is false once the first image has faded out, so that image is the hidden one that has
    // just been given the next picture. While it is true, the second image is the hidden one.
    shown.push_back(show->Firts ? second->picture.name : first->picture.name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"b", "a", "b"}));
}

TEST_F(MenuBackgroundTest, OnePictureIsLoadedAgainAndAgain) {
  Build({Pic("only")});
  // A fade takes at most 25 s and a rest 2 s, so this covers three full cycles. The second image
  // began with "start", and its new name proves that the single picture was loaded again though
  // the index stayed at 0.
  Frames(60 * 27 * 3);  // three fades and rests at the most
  EXPECT_EQ(show->NextImage, 0);
  EXPECT_EQ(first->picture.name, "only");
  EXPECT_EQ(second->picture.name, "only");
}

TEST_F(MenuBackgroundTest, AnEmptyPictureListSaysSoOnceAndChangesNothing) {
  Build({});
  // Two cycles give the error a chance to repeat; the list must still hold one entry.
  OneCycle();
  OneCycle();
  EXPECT_EQ(Errors(),
            std::vector<std::string>{
                "Background/MenuBackground: Images is empty; the slideshow has nothing to show"});
  EXPECT_EQ(show->NextImage, 0);
  EXPECT_EQ(second->picture.name, "start");
}

TEST_F(MenuBackgroundTest, TheGalleryButtonFreezesAndResumesTheLoop) {
  Build({Pic("a")});
  auto* loop_one = first->object().Get<host::Animator>();
  show->GalleryState();
  // The first press sets the loop's speed to zero on the animators and the second restores it to
  // 1, so the animation pauses in place and is not restarted.
  EXPECT_EQ(loop_one->StateSpeed("Loop"), 0);
  EXPECT_EQ(gallery->picture.name, "pause");
  show->GalleryState();
  EXPECT_EQ(loop_one->StateSpeed("Loop"), 1);
  EXPECT_EQ(second->object().Get<host::Animator>()->StateSpeed("Loop"), 1);
  EXPECT_EQ(gallery->picture.name, "play");
}

class MenuAnimationEventsTest : public test::HostTest {};

TEST_F(MenuAnimationEventsTest, ActiveOpensThePageThePauseMenuIsOn) {
  using State = shared::PauseMenuController::PauseState;
  struct Case {
    State state;
    bool options, credits;
  };
  for (Case c : {Case{State::Main, false, false}, Case{State::None, false, false},
                 Case{State::Options, true, false}, Case{State::Credits, false, true}}) {
    host::SceneObject& options = Object("Options");
    host::SceneObject& credits = Object("Credits");
    options.SetActiveFlag(false);
    credits.SetActiveFlag(false);
    auto& events = Object("Panel").Add<MenuAnimationEvents>();
    events.OptionsUI = options;
    events.CreditsUI = credits;
    // The pause state is static, so it is set on every pass. Both pages start hidden, which means
    // an active flag can only come from Active().
    shared::PauseMenuController::m_PauseState = c.state;
    events.Active();
    EXPECT_EQ(options.activeFlag(), c.options);
    EXPECT_EQ(credits.activeFlag(), c.credits);
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenuAnimationEventsTest, AMissingPageIsReportedAndDesactiveHidesItsObject) {
  using State = shared::PauseMenuController::PauseState;
  host::SceneObject& panel = Object("Panel");
  auto& events = panel.Add<MenuAnimationEvents>();
  shared::PauseMenuController::m_PauseState = State::Options;
  // Neither page is assigned, so each call must log its own message instead of failing on an empty
  // reference.
  events.Active();
  shared::PauseMenuController::m_PauseState = State::Credits;
  events.Active();
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Options UI is Emty", "Credits UI is Emty"}));
  // The method must also be listed by name in the component's operations, in addition to being
  // callable directly.
  EXPECT_TRUE(events.operations()->Has("Desactive"));
  events.Desactive();
  EXPECT_FALSE(panel.activeFlag());
}

TEST_F(MenuAnimationEventsTest, AToolTipHidesItselfUnlessToldToStay) {
  for (bool disable : {true, false}) {
    host::SceneObject& tip = Object("Tip");
    tip.Add<ToolTip>().m_disableOnStart = disable;
    Frames(1);
    EXPECT_EQ(tip.activeFlag(), !disable);
  }
}

}  // namespace
