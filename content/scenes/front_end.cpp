/*
 * Builds in code the interface a driving scene needs on top of its own canvas: settings object, ad
 * cards and pause menu with its options and credits pages. Each builder creates scene objects,
 * adds components to them, binds buttons to controller methods and stores references in the
 * controller's fields, so the controllers find their parts through those fields. Motion comes from
 * small clips made here and handed to animators, with clip events marking the end of some slides.
 * The scene's canvas, and the groups named in PlayScreen, must exist before the pause menu is
 * built.
 */
#include "content/scenes/front_end.h"

#include <memory>

#include "content/models/interface_builder.h"
#include "frontend/ad_cards.h"
#include "frontend/ad_manager.h"
#include "frontend/application_framerate.h"
#include "frontend/menu_animation_events.h"
#include "frontend/options_screen.h"
#include "frontend/pause_menu_controller.h"
#include "frontend/pause_menu_ui_sounds.h"
#include "frontend/pause_on_back.h"
#include "frontend/umg_keys.h"
#include "frontend/umg_scene_options.h"
#include "host/animation.h"

namespace content {
namespace {

using host::AnimationClip;
using host::Engine;
using host::SceneObject;
using host::Vec3;

// Serves as clip length, time of the last key and time of the end event, so an event falls exactly
// where the movement stops.
constexpr float kSlideSeconds = 0.35f;
constexpr Vec3 kCentre{0, 0, 0};
constexpr Vec3 kAside{pause_menu::kAsideX, 0, 0};
constexpr Vec3 kPageOpen{300, 0, 0};
constexpr Vec3 kPageAway{1700, 0, 0};

std::shared_ptr<const AnimationClip> Slide(const char* name, Vec3 from, Vec3 to,
                                           const char* event = nullptr) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = kSlideSeconds;
  clip->positions.push_back({"", {{0, from}, {kSlideSeconds, to}}});
  if (event != nullptr) clip->events.push_back({kSlideSeconds, event});
  return clip;
}

// A page slides in from the right while it fades in, and out the same way; at the end of the
// way out it hides itself.
std::shared_ptr<const AnimationClip> PageClip(const std::string& name, bool in) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = kSlideSeconds;
  clip->positions.push_back(
      {"", {{0, in ? kPageAway : kPageOpen}, {kSlideSeconds, in ? kPageOpen : kPageAway}}});
  // Position and alpha share their key times. On the way in, x runs from 1700 to 300 while alpha
  // runs from 0 to 1; on the way out both run back.
  clip->alphas.push_back({"", {{0, in ? 0.0f : 1.0f}, {kSlideSeconds, in ? 1.0f : 0.0f}}});
  if (!in) clip->events.push_back({kSlideSeconds, "Desactive"});
  return clip;
}

// State names come from the controller's fields, so the names it holds and the states here agree;
// the controller must exist first. The clips chain without a jump: show ends at the centre, where
// hide and the move left begin, and the move left ends aside, where the return and the moved hide
// begin.
void AddPanelAnimator(SceneObject& panel, const PauseMenuController& names) {
  auto& animator = panel.Add<host::Animator>();
  // Unscaled time keeps the menu moving when game time is slowed or stopped.
  animator.clock = host::AnimatorClock::kUnscaledTime;
  const Vec3 hidden{0, pause_menu::kHiddenY, 0};
  // Same x as kAside, so a panel that was moved aside leaves straight along y instead of cutting
  // across the screen.
  const Vec3 hidden_aside{pause_menu::kAsideX, pause_menu::kHiddenY, 0};
  animator.states = {
      {names.m_PauseShowAnim, Slide("PauseMenuShow", hidden, kCentre)},
      {names.m_PauseHideAnim, Slide("PauseMenuHide", kCentre, hidden)},
      {names.m_PauseMovedHideAnim, Slide("PauseMenuMovedHide", kAside, hidden_aside)},
      {names.m_PauseMoveAnim, Slide("PauseMenuToLeft", kCentre, kAside, "Active")},
      {names.m_PauseMoveReturnAnim, Slide("PauseMenuToCenter", kAside, kCentre)},
  };
}

// A side page with its "show" parameter: opening plays its show state, show false its hide.
SceneObject& Page(Engine& engine, SceneObject& canvas, const char* name, const std::string& show,
                  const std::string& hide) {
  // Position and zero alpha match the first keys of the show clip, so the page doesn't flash in
  // place before its slide starts.
  SceneObject& page = ui::Element(engine, name, canvas, kPageAway);
  page.Add<host::InterfaceGroup>().alpha = 0;
  page.Add<host::Image>().colour = {0.08f, 0.09f, 0.12f, 0.92f};
  auto& animator = page.Add<host::Animator>();
  animator.clock = host::AnimatorClock::kUnscaledTime;
  animator.states = {{show, PageClip(show, true)}, {hide, PageClip(hide, false)}};
  animator.parameterDefaults = {{"show", false}};
  // Each row reads from, to, parameter, value. The default of false already satisfies the second
  // row, so the parameter must be set to true for an opened page to stay in its show state.
  animator.transitions = {{hide, show, "show", true}, {show, hide, "show", false}};
  animator.entryState = show;
  page.Add<MenuAnimationEvents>();  // its hide clip ends with Desactive
  return page;
}

host::AudioClip ClickSound() { return {"ui_hover_tick", 0.06f}; }

// Owner is deduced from the method pointer. For an inherited method that is the base class which
// declares it, so Owner need not be PauseMenuController itself.
template <class Owner>
host::Button& PanelButton(Engine& engine, const char* name, SceneObject& parent,
                          const char* caption, PauseMenuController& pause,
                          void (Owner::*operation)(), Vec3 at) {
  host::Button& button = ui::Button(engine, name, parent, caption, pause, operation, at);
  button.object().Add<PauseMenuUISounds>().Sound = ClickSound();
  return button;
}

// Logs a missing path and returns null rather than throwing, which leaves the decision to the
// caller: the canvas is fatal, the other groups are not.
SceneObject* Resolve(Engine& engine, const std::string& path) {
  SceneObject* o = engine.FindByPath(path);
  if (o == nullptr) engine.log().Error("pause menu: the scene has no '" + path + "'");
  return o;
}

}  // namespace

OptionsScreen& BuildOptionsScreen(Engine& engine, SceneObject& parent, bool closable) {
  SceneObject& root = ui::Element(engine, "OptionsScreen", parent);
  auto& screen = root.Add<OptionsScreen>();
  ui::Label(engine, "Title", root, "OPTIONS", {0, 330, 0});
  struct Row {
    const char* name;
    // Address of a field in the screen. The loop below writes the new label through it, which is
    // how the screen gets hold of the text it has to update.
    host::Ref<host::Text>* text;
    void (OptionsScreen::*previous)();
    void (OptionsScreen::*next)();
  };
  const Row rows[] = {
      {"Quality", &screen.qualityText, &OptionsScreen::PreviousQuality,
       &OptionsScreen::NextQuality},
      {"Anisotropic", &screen.anisotropicText, &OptionsScreen::PreviousAnisotropic,
       &OptionsScreen::NextAnisotropic},
      {"AntiAliasing", &screen.antiAliasingText, &OptionsScreen::PreviousAntiAliasing,
       &OptionsScreen::NextAntiAliasing},
      {"VSync", &screen.vSyncText, &OptionsScreen::PreviousVSync, &OptionsScreen::NextVSync},
      {"BlendWeight", &screen.blendWeightText, &OptionsScreen::PreviousBlendWeight,
       &OptionsScreen::NextBlendWeight},
      {"Resolution", &screen.resolutionText, &OptionsScreen::PreviousResolution,
       &OptionsScreen::NextResolution},
      {"Volume", &screen.volumeText, &OptionsScreen::VolumeDown, &OptionsScreen::VolumeUp},
  };
  // Seven rows, 80 apart, run from y = 240 down to -240, and Apply sits at -340. An eighth row
  // would land at -320, on top of the buttons, so adding one means moving them or tightening the
  // step.
  float y = 240;
  for (const Row& row : rows) {
    SceneObject& line = ui::Element(engine, row.name, root, {0, y, 0});
    ui::Label(engine, "Name", line, row.name, {-300, 0, 0});
    ui::Button(engine, "Previous", line, "<", screen, row.previous, {-60, 0, 0});
    *row.text = ui::Label(engine, "Value", line, "", {90, 0, 0});
    ui::Button(engine, "Next", line, ">", screen, row.next, {240, 0, 0});
    y -= 80;
  }
  ui::Button(engine, "ApplyButton", root, "Apply", screen, &OptionsScreen::Apply, {-120, -340, 0});
  if (closable)
    ui::Button(engine, "CloseButton", root, "Close", screen, &OptionsScreen::Hide, {120, -340, 0});
  return screen;
}

PauseMenuController& BuildPauseMenu(Engine& engine, const PlayScreen& s) {
  SceneObject* canvas = Resolve(engine, s.canvas);
  if (canvas == nullptr) throw std::runtime_error("pause menu: no canvas '" + s.canvas + "'");
  SceneObject& root = engine.CreateObject(pause_menu::kController);
  auto& pause = root.Add<PauseMenuController>();

  // Looked up without Resolve because a missing pause button is no error: one is made instead.
  SceneObject* button_object = engine.FindByPath(s.pauseButton);
  if (button_object == nullptr) {
    // Keeps what follows the last slash, so "Canvas/Pause" gives "Pause". Without a slash, rfind
    // returns npos, adding 1 wraps to 0 and the whole string is kept.
    std::string name = s.pauseButton.substr(s.pauseButton.rfind('/') + 1);
    button_object = &ui::Element(engine, name, *canvas, {880, 470, 0});
  }
  // A scene that brings its own button keeps its image. The Button component below is added in
  // either case, so the scene should leave that to this function.
  if (button_object->Get<host::Image>() == nullptr)
    button_object->Add<host::Image>().colour = {1, 1, 1, 0.85f};
  auto& pause_button = button_object->Add<host::Button>();
  pause_button.AddListener(pause, &PauseMenuController::DoPause);
  if (button_object->Find("Caption") == nullptr) ui::Label(engine, "Caption", *button_object, "II");

  SceneObject& overlay = ui::Element(engine, pause_menu::kOverlay, *canvas);
  overlay.Add<host::Image>().colour = {0, 0, 0, 1};
  // The image is opaque black, so the group's alpha alone decides how dark the screen gets; it
  // starts at 0, fully clear.
  pause.Overlay = overlay.Add<host::InterfaceGroup>();
  pause.Overlay->alpha = 0;

  SceneObject& panel =
      ui::Element(engine, pause_menu::kPanel, *canvas, {0, pause_menu::kHiddenY, 0});
  panel.Add<host::Image>().colour = {0.1f, 0.11f, 0.15f, 0.95f};
  AddPanelAnimator(panel, pause);
  ui::Label(engine, "Title", panel, "PAUSED", {0, 260, 0});
  host::Button& resume = PanelButton(engine, "ResumeButton", panel, "Resume", pause,
                                     &PauseMenuController::DoPause, {0, 120, 0});
  PanelButton(engine, "OptionsButton", panel, "Options", pause, &PauseMenuController::DoOptions,
              {0, 20, 0});
  PanelButton(engine, "CreditsButton", panel, "Credits", pause, &PauseMenuController::DoCredits,
              {0, -80, 0});
  PanelButton(engine, "GarageButton", panel, "Back to garage", pause,
              &PauseMenuController::SimpleRestart, {0, -180, 0});
  pause.PauseUI = panel;

  // The hide state takes its name from the controller's field, so both sides use the same one.
  SceneObject& options =
      Page(engine, *canvas, pause_menu::kOptionsPage, "OptionsShow", pause.OptionsHideAnim);
  // No Close button here: that would call Hide on the screen alone, while Back goes through the
  // controller's DoMain.
  BuildOptionsScreen(engine, options, false);
  PanelButton(engine, "BackButton", options, "Back", pause, &PauseMenuController::DoMain,
              {0, -420, 0});
  pause.OptionsUI = options;

  SceneObject& credits =
      Page(engine, *canvas, pause_menu::kCreditsPage, "CreditsShow", pause.CreditsHideAnim);
  ui::Label(engine, "Title", credits, "CREDITS", {0, 330, 0});
  ui::Label(engine, "Lines", credits,
            "Game, code, cars, roads and sounds: made by the team, every bit of it by code.",
            {0, 100, 0});
  PanelButton(engine, "BackButton", credits, "Back", pause, &PauseMenuController::DoMain,
              {0, -420, 0});
  pause.CreditsUI = credits;

  // Filled in only now because both pages have to exist first. The panel's move aside ends with
  // the event "Active".
  auto& events = panel.Add<MenuAnimationEvents>();
  events.OptionsUI = options;
  events.CreditsUI = credits;

  // Indexes 0 to 2 of s.hidden are read without a size check, so it must hold three paths. One
  // that isn't found is logged and its field stays unset.
  host::ObjectRef* hidden[3] = {&pause.canvas_dis, &pause.canvas_dis1, &pause.canvas_dis2};
  for (size_t i = 0; i < 3; ++i)
    if (SceneObject* o = Resolve(engine, s.hidden[i])) *hidden[i] = *o;

  SceneObject& leaving = ui::Element(engine, pause_menu::kLeaving, *canvas);
  ui::Label(engine, "Text", leaving, "Back to the garage ...");
  leaving.SetActiveFlag(false);
  pause.canvas_objecten = leaving;
  host::ObjectRef* gone[4] = {&pause.canvas1_objecten, &pause.canvas2_objecten,
                              &pause.canvas3_objecten, &pause.canvas4_objecten};
  for (size_t i = 0; i < 4; ++i) {
    SceneObject* o =
        i < s.hiddenWhenLeaving.size() ? Resolve(engine, s.hiddenWhenLeaving[i]) : nullptr;
    // A scene with fewer groups gets an empty one, so that every field is set.
    *gone[i] = o ? *o : ui::Element(engine, "Unused" + std::to_string(i + 1), leaving);
  }

  if (s.backPauses) {
    auto& back = root.Add<PauseOnBack>();
    // Back needs both buttons, one to pause and one to resume, which is why the reference to
    // Resume was kept above.
    back.pauseButton = pause_button;
    back.resumeButton = resume;
  }
  return pause;
}

AdManager& BuildAdManager(Engine& engine) {
  AdManager& manager = engine.CreateObject("AdManager").Add<AdManager>();
  // What the network puts over the game: an interface of its own, drawn above the scene's.
  SceneObject& root = engine.CreateObject(ad_screen::kRoot);
  auto& cards = root.Add<AdCards>();
  SceneObject& banner = ui::Element(engine, "Banner", root);
  ui::Label(engine, "Text", banner, "Advertisement");
  cards.banner = banner;
  SceneObject& interstitial = ui::Element(engine, "Interstitial", root);
  SceneObject& card = ui::Element(engine, "Card", interstitial);
  ui::Label(engine, "Title", card, "STADIUM STARS");
  ui::Label(engine, "Line", card, "The arena racer. Free to play now!");
  cards.interstitial = interstitial;
  // Both full-screen cards close through the same AdCards::Close; the banner has no close button.
  cards.interstitialClose =
      ui::Button(engine, "CloseButton", interstitial, "", cards, &AdCards::Close).object();
  SceneObject& video = ui::Element(engine, "RewardedVideo", root);
  SceneObject& screen = ui::Element(engine, "Card", video);
  ui::Label(engine, "Title", screen, "WATCH AND EARN 5000 COINS");
  cards.countdownText = ui::Label(engine, "Countdown", screen, "");
  cards.rewardedVideo = video;
  cards.rewardedVideoClose =
      ui::Button(engine, "CloseButton", video, "", cards, &AdCards::Close).object();
  // Only the three cards start switched off. Their root stays active, and with it the AdCards
  // component that holds the references to them.
  for (SceneObject* o : {&banner, &interstitial, &video}) o->SetActiveFlag(false);
  return manager;
}

// Needs no canvas, so it can run before any interface is built.
void BuildSceneSettings(Engine& engine) {
  SceneObject& settings = engine.CreateObject("SceneOptions");
  settings.Add<UMGKeys>();
  settings.Add<UMG_SceneOptions>();
  settings.Add<application_framerate>();
}

// Call this after the scene's own objects are built. Only the last step reads the screen
// description, and it throws if the canvas is missing, by which time the settings and ad objects
// have already been created.
void BuildPlayFrontEnd(Engine& engine, const PlayScreen& screen) {
  BuildSceneSettings(engine);
  BuildAdManager(engine);
  BuildPauseMenu(engine, screen);
}

}  // namespace content
