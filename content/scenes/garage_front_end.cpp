/*
 * Puts together the garage's moving backdrop and the buttons that lie over it. BuildMenuBackground
 * makes two stacked images and hands them, with the picture list and the drift clip, to a
 * MenuBackground on the background canvas. BuildGarageFrontEnd later finds that component by path
 * and wires the gallery button to it, so the backdrop has to be built first. The video button
 * calls the ad manager, and the settings button opens the options screen, so both targets are made
 * before their buttons.
 */
#include "content/scenes/garage_front_end.h"

#include <memory>

#include "content/models/interface_builder.h"
#include "content/models/menu_pictures.h"
#include "content/scenes/front_end.h"
#include "frontend/ad_manager.h"
#include "frontend/menu_background.h"
#include "frontend/options_screen.h"
#include "frontend/tool_tip.h"
#include "host/animation.h"

namespace content {
namespace {

// The pictures drift slowly sideways and back while they show.
std::shared_ptr<const host::AnimationClip> DriftClip() {
  auto clip = std::make_shared<host::AnimationClip>();
  clip->name = "BackgroundDrift";
  clip->length = 20;
  clip->loop = true;
  // The first and last keys are equal, so the loop restarts without a jump: x goes from -30 at 0
  // to 30 at 10 and is back at -30 at 20.
  clip->positions.push_back({"", {{0, {-30, 0, 0}}, {10, {30, 0, 0}}, {20, {-30, 0, 0}}}});
  return clip;
}

host::Image& SlideImage(host::Engine& engine, const char* name, host::SceneObject& parent,
                        const std::shared_ptr<const host::AnimationClip>& drift) {
  host::SceneObject& o = ui::Element(engine, name, parent);
  auto& animator = o.Add<host::Animator>();
  // Unscaled time keeps the drift moving at the same pace whatever the game's time scale is.
  animator.clock = host::AnimatorClock::kUnscaledTime;
  animator.states = {{drift->name, drift}};
  // The only state is also the entry state, so the drift needs no trigger to begin.
  animator.entryState = drift->name;
  return o.Add<host::Image>();
}

}  // namespace

void BuildMenuBackground(host::Engine& engine) {
  host::SceneObject& canvas = engine.CreateObject(garage::kBackground);
  auto drift = DriftClip();
  std::vector<host::Picture> pictures = SlideshowPictures();
  host::Image& first = SlideImage(engine, "Background1", canvas, drift);
  host::Image& second = SlideImage(engine, "Background2", canvas, drift);
  // The list must hold at least one picture. The last one starts opaque and the first one waits at
  // zero alpha, so a fade to the second image begins the list from its start.
  first.picture = pictures.back();
  first.colour = {1, 1, 1, 1};
  second.picture = pictures.front();
  second.colour = {1, 1, 1, 0};

  auto& show = canvas.Add<MenuBackground>();
  show.BackGround_1 = first;
  show.BackGround_2 = second;
  // Moved only now, because the two images above take their pictures from this list.
  show.Images = std::move(pictures);
  show.LoopAnim = drift;
  show.PlaySprite = PlayIcon();
  show.PauseSprite = PauseIcon();
}

void BuildGarageFrontEnd(host::Engine& engine, host::SceneObject& canvas) {
  BuildSceneSettings(engine);
  AdManager& ads = BuildAdManager(engine);

  // The lookup is dereferenced at once, so the background canvas must already exist under this
  // path.
  auto* show = engine.FindByPath(garage::kBackground)->Get<MenuBackground>();
  host::Button& gallery = ui::Button(engine, "GalleryButton", canvas, "", *show,
                                     &MenuBackground::GalleryState, {-860, -480, 0});
  // The button's own image doubles as the slideshow's play/pause icon, which is why its caption is
  // empty.
  show->PlayerGallery = *gallery.object().Get<host::Image>();
  show->PlayerGallery->picture = show->PlaySprite;
  show->PlayerGallery->colour = host::Colour::White();

  host::Button& video = ui::Button(engine, "VideoButton", canvas, "Watch a video for 5000 coins",
                                   ads, &AdManager::preis_function, {-600, 380, 0});
  // The coins come with the next drive: the counter of the open world pays them.
  auto& hint =
      ui::Label(engine, "Hint", video.object(), "The coins arrive when you next drive", {0, -60, 0})
          .object()
          .Add<ToolTip>();
  // Keeps the hint visible from the start, unlike the options screen's ToolTip below, which is
  // left at its default.
  hint.m_disableOnStart = false;

  OptionsScreen& options = BuildOptionsScreen(engine, canvas, true);
  options.object().Add<host::Image>().colour = {0.08f, 0.09f, 0.12f, 0.95f};
  // A click reaches only a behaviour that has started on a shown object: the screen starts
  // shown and hides itself in its first frame; the button shows it, then fills its labels.
  options.object().Add<ToolTip>();
  host::SceneObject& settings = ui::Element(engine, "SettingsButton", canvas, {860, 480, 0});
  settings.Add<host::Image>().colour = {0.15f, 0.17f, 0.22f, 0.9f};
  auto& open = settings.Add<host::Button>();
  open.AddActivation(options.object(), true);
  open.AddListener(options, &OptionsScreen::Show);
  ui::Label(engine, "Caption", settings, "Settings");
}

}  // namespace content
