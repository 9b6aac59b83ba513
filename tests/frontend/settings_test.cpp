/*
 * Follows the graphics and sound settings from the preference store to the engine and back.
 * UMG_SceneOptions applies the stored values at scene start, while OptionsScreen changes the live
 * settings step by step and writes them to the store on Apply. The store holds positions in lists
 * rather than real values, so most expected numbers come from the levels and display sizes that
 * SettingsTest sets up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/scenes/front_end.h"
#include "frontend/application_framerate.h"
#include "frontend/options_screen.h"
#include "frontend/umg_keys.h"
#include "frontend/umg_scene_options.h"
#include "host/render/renderer.h"
#include "host_fixture.h"

namespace {

using host::AnisotropicFiltering;

class SettingsTest : public test::HostTest {
 protected:
  // The display these tests stand on: four levels and four sizes, smallest first.
  SettingsTest() {
    using AF = AnisotropicFiltering;
    // The columns after the name are samples, filtering, sync and bones. The levels differ in
    // these so that a test can tell a value brought by a level from one set separately; changing a
    // row changes expectations further down.
    Quality().SetLevels({{"Low", 0, AF::kOff, 0, 1},
                         {"Medium", 0, AF::kEnabled, 1, 2},
                         {"High", 2, AF::kEnabled, 1, 2},
                         {"Ultra", 4, AF::kForceEnabled, 1, 4}},
                        2);
    // The stored resolution is an index into this list: 0 is 1280 x 720 and 2 is 1920 x 1080, the
    // size set as current.
    Screen().SetResolutions({{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}});
    Screen().SetCurrent(1920, 1080, true);
  }
  host::QualitySettings& Quality() { return engine->Get<host::Renderer>().quality; }
  host::Screen& Screen() { return engine->Get<host::Renderer>().screen; }
  host::PreferenceStore& Store() { return engine->preferences(); }
  // Adding the component is what applies the store; the tests read the results without running a
  // frame. In OptionsScreenTest this is a different thing from the screen's own Apply, which
  // writes.
  void Apply() { Object("SceneOptions").Add<UMG_SceneOptions>(); }
};

// Starts from the highest level so that each value that ends up off must have been changed. With
// nothing stored, the four detail settings come out as for index 0, which for bones means 1, while
// level and volume stay.
TEST_F(SettingsTest, AnEmptyStoreKeepsTheLevelAndTurnsTheRestOff) {
  Quality().SetLevel(3);  // brings filtering, 4 samples, sync and four bones
  engine->audio().SetListenerVolume(0.3f);
  Apply();
  EXPECT_EQ(Quality().level(), 3);
  EXPECT_EQ(Quality().anisotropicFiltering(), AnisotropicFiltering::kOff);
  EXPECT_EQ(Quality().antiAliasing(), 0);
  EXPECT_EQ(Quality().vSyncCount(), 0);
  EXPECT_EQ(Quality().blendWeights(), 1);
  EXPECT_FLOAT_EQ(engine->audio().listenerVolume(), 0.3f);
}

// The first four numbers are stored indexes and the want fields are the resulting settings. For
// samples, index 2 gives 4 and 3 gives 8; for bones, 0, 1 and 2 give 1, 2 and 4.
struct StoredCase {
  const char* name;
  int aniso, aa, vsync, blend;
  AnisotropicFiltering want_aniso;
  int want_aa, want_vsync;
  int want_blend;
};

class StoredSettingsTest : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

// The level has to be applied before the single values, because it brings its own. In the row
// "Highest", Medium's sync of 1 is replaced by 2; an index outside its list leaves what Medium
// set.
TEST_P(StoredSettingsTest, StoredValuesOverrideTheLevelAndOthersLeaveItsOwn) {
  const StoredCase& c = GetParam();
  Store().SetInt(UMGKeys::Quality, 1);  // "Medium": enabled, no samples, sync 1, two bones
  Store().SetInt(UMGKeys::AnisoStropic, c.aniso);
  Store().SetInt(UMGKeys::AntiAliasing, c.aa);
  Store().SetInt(UMGKeys::VSync, c.vsync);
  Store().SetInt(UMGKeys::BlendWeight, c.blend);
  Apply();
  EXPECT_EQ(Quality().level(), 1);
  EXPECT_EQ(Quality().anisotropicFiltering(), c.want_aniso);
  EXPECT_EQ(Quality().antiAliasing(), c.want_aa);
  EXPECT_EQ(Quality().vSyncCount(), c.want_vsync);
  EXPECT_EQ(Quality().blendWeights(), c.want_blend);
}

// The out-of-range row uses the first index past each list, 4 for samples and 3 for the others,
// and the next row covers the negative side. The names become part of the test names, so they may
// hold only letters, digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSettingsTest,
    ::testing::Values(
        StoredCase{"Highest", 2, 3, 2, 2, AnisotropicFiltering::kForceEnabled, 8, 2, 4},
        StoredCase{"Lowest", 0, 0, 0, 0, AnisotropicFiltering::kOff, 0, 0, 1},
        StoredCase{"Middle", 1, 2, 1, 1, AnisotropicFiltering::kEnabled, 4, 1, 2},
        StoredCase{"OutOfRangeKeepsTheLevels", 3, 4, 3, 3, AnisotropicFiltering::kEnabled, 0, 1, 2},
        StoredCase{"NegativeKeepsTheLevels", -1, -1, -1, -1, AnisotropicFiltering::kEnabled, 0, 1,
                   2}),
    [](const auto& info) { return info.param.name; });

// The valid levels are 0 to 3, so 7 and -1 miss on either side. The log is cleared in each round
// because the error lines are counted.
TEST_F(SettingsTest, AnOutOfRangeQualityKeepsAValidLevelWithOneErrorLine) {
  for (int stored : {7, -1}) {
    log->Clear();
    Quality().SetLevel(2);
    Store().SetInt(UMGKeys::Quality, stored);
    Apply();
    EXPECT_EQ(Quality().level(), 2);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "UMG_SceneOptions: the stored quality level " + std::to_string(stored) +
                               " is not one of the 4 levels; keeping level 2");
  }
}

// Both volumes start at 0.8, a value that is not stored, so it is clear whether the store was
// used. A stored 0 is a real choice and mutes the sound; only NaN and infinity are passed over.
TEST_F(SettingsTest, TheStoredVolumeIsAppliedUnlessItIsNoNumber) {
  struct Case {
    float stored;
    float want;
  };
  for (Case c : {Case{0.0f, 0.0f}, Case{0.6f, 0.6f}, Case{NAN, 0.8f}, Case{INFINITY, 0.8f}}) {
    engine->audio().SetListenerVolume(0.8f);
    engine->audio().SetInterfaceVolume(0.8f);
    Store().SetFloat(UMGKeys::Volumen, c.stored);
    Apply();
    EXPECT_FLOAT_EQ(engine->audio().listenerVolume(), c.want) << c.stored;
    EXPECT_FLOAT_EQ(engine->audio().interfaceVolume(), c.want)
        << "clicks follow the player's volume";
  }
}

// Index 0 would be 1280 wide, so a width of 1920 shows that the stored value was not used.
TEST_F(SettingsTest, AStoredResolutionHasNoEffectAtSceneStart) {
  Store().SetInt(UMGKeys::Resolution, 0);
  Apply();
  EXPECT_EQ(Screen().width(), 1920);
}

TEST_F(SettingsTest, TheFrameRateIsSixty) {
  Object("Rate").Add<application_framerate>();
  EXPECT_EQ(engine->time().targetFrameRate, 60);
}

class OptionsScreenTest : public SettingsTest {
 protected:
  // The levels and display sizes are already in place from the base fixture. The frame lets the
  // screen start before a test uses it.
  OptionsScreenTest() {
    host::SceneObject& canvas = Object("Canvas");
    screen = &content::BuildOptionsScreen(*engine, canvas, true);
    Frames(1);
  }
  const std::string& Label(const host::Ref<host::Text>& text) { return text->text; }
  OptionsScreen* screen = nullptr;
};

// Steps each setting over the end of its list and checks where it lands. The resolution differs
// from the rest: its index moves, but the display keeps its size until Apply.
TEST_F(OptionsScreenTest, EveryStepWrapsInsideItsRangeAndAppliesAtOnce) {
  struct Case {
    const char* name;
    std::function<void(OptionsScreen&)> step;
    std::function<int(const OptionsScreen&)> index;
    int steps;
    int want;
  };
  // The last two numbers are the steps taken and the index expected. Antialiasing has four
  // choices, so five steps from 0 go 1, 2, 3, 0, 1. Filtering has three, so three steps return to
  // 0, and the resolution goes from 2 to 3 and then to 0. Volume wraps as well, from full to
  // silent.
  const Case cases[] = {
      {"quality back from 0", [](OptionsScreen& o) { o.PreviousQuality(); },
       [](const OptionsScreen& o) { return o.quality; }, 1, 3},
      {"aa forward past X8", [](OptionsScreen& o) { o.NextAntiAliasing(); },
       [](const OptionsScreen& o) { return o.antiAliasing; }, 5, 1},
      {"vsync back past none", [](OptionsScreen& o) { o.PreviousVSync(); },
       [](const OptionsScreen& o) { return o.vSync; }, 1, 2},
      {"aniso forward", [](OptionsScreen& o) { o.NextAnisotropic(); },
       [](const OptionsScreen& o) { return o.anisotropic; }, 3, 0},
      {"blend back", [](OptionsScreen& o) { o.PreviousBlendWeight(); },
       [](const OptionsScreen& o) { return o.blendWeight; }, 1, 2},
      {"volume up past full", [](OptionsScreen& o) { o.VolumeUp(); },
       [](const OptionsScreen& o) { return o.volume; }, 1, 0},
      {"resolution forward past the last", [](OptionsScreen& o) { o.NextResolution(); },
       [](const OptionsScreen& o) { return o.resolution; }, 2, 0},
  };
  for (const Case& c : cases) {
    Quality().SetLevel(0);  // Low: everything off
    engine->audio().SetListenerVolume(1);
    engine->preferences().SetInt(UMGKeys::Resolution, 2);  // 1920 x 1080
    // Takes the indexes from the live settings and the stored resolution, so it must follow the
    // lines that set them.
    screen->Refresh();
    for (int i = 0; i < c.steps; ++i) c.step(*screen);
    EXPECT_EQ(c.index(*screen), c.want) << c.name;
  }
  EXPECT_EQ(Screen().width(), 1920) << "the resolution waits for Apply";
}

// One step back from index 0 wraps to the last entry, which makes antialiasing "X8" and sync index
// 2; one step forward from there is 0 again. A new quality level changes the other labels too,
// since Medium sets its own sync.
TEST_F(OptionsScreenTest, LabelsShowWhatIsChosen) {
  Quality().SetLevel(0);
  screen->Refresh();
  screen->PreviousAntiAliasing();  // to X8
  screen->PreviousVSync();         // to every second blank
  EXPECT_EQ(Quality().antiAliasing(), 8);
  EXPECT_EQ(Quality().vSyncCount(), 2);
  EXPECT_EQ(Label(screen->antiAliasingText), "X8");
  EXPECT_EQ(Label(screen->vSyncText), "Every Second V Blank");
  screen->NextVSync();
  EXPECT_EQ(Label(screen->vSyncText), "Don't Sync");
  screen->NextQuality();
  EXPECT_EQ(Label(screen->qualityText), "Medium");
  EXPECT_EQ(Label(screen->vSyncText), "Every V Blank") << "the level brought its own sync";
  EXPECT_EQ(Label(screen->resolutionText), "1920 X 1080");
  screen->NextResolution();
  EXPECT_EQ(Label(screen->resolutionText), "2560 X 1440");
}

// Medium gives index 1 for filtering, sync and bones. Antialiasing is stepped from 0 to 1, two
// volume steps leave 0.8, and the resolution goes from 2 to 1, which is 1600 x 900.
TEST_F(OptionsScreenTest, ApplyWritesTheSevenKeysAndTheResolution) {
  Quality().SetLevel(1);
  screen->Refresh();
  screen->NextAntiAliasing();
  screen->VolumeDown();
  screen->VolumeDown();
  screen->PreviousResolution();
  screen->Apply();
  host::PreferenceStore& s = Store();
  // The default of -1 is never a valid index here, so a key that was not written makes the check
  // fail.
  EXPECT_EQ(s.GetInt(UMGKeys::Quality, -1), 1);
  EXPECT_EQ(s.GetInt(UMGKeys::AnisoStropic, -1), 1);
  EXPECT_EQ(s.GetInt(UMGKeys::AntiAliasing, -1), 1);
  EXPECT_EQ(s.GetInt(UMGKeys::VSync, -1), 1);
  EXPECT_EQ(s.GetInt(UMGKeys::BlendWeight, -1), 1);
  EXPECT_EQ(s.GetInt(UMGKeys::Resolution, -1), 1);
  EXPECT_FLOAT_EQ(s.GetFloat(UMGKeys::Volumen, -1), 0.8f);
  Frames(1);  // the display takes the new size before it draws the next frame
  EXPECT_EQ(Screen().width(), 1600);
  // The next scene starts with what was applied.
  Quality().SetLevel(3);
  // The live level was moved to 3 just before, so level 1 can only come from the store. The 2
  // samples come from the stored index 1, as Medium itself has none.
  Apply();
  EXPECT_EQ(Quality().level(), 1);
  EXPECT_EQ(Quality().antiAliasing(), 2);
}

}  // namespace
