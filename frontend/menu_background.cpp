/*
 * Runs the slideshow as a chain of routines: a fade ends by starting a delay, the delay calls
 * Change, and Change starts the opposite fade. Firts tells Change which image is hidden.
 */
#include "frontend/menu_background.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr float kFadeSeconds = 25;

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void MenuBackground::onCreate() { StartRoutine(FirtsFade()); }

host::Routine MenuBackground::Fade(host::Ref<host::Image>& out, host::Ref<host::Image>& in) {
  host::Colour a = out->colour;
  host::Colour b = in->colour;
  float t = 0;
  // Each pass blends from the alpha already reached while t also grows, so the fade runs well
  // ahead of kFadeSeconds: at 60 frames a second the outgoing alpha is about 0.3 after one second.
  // Once t reaches 1 it becomes exactly 0, which ends the loop.
  while (a.a > 0) {
    t += engine().time().frameTime / kFadeSeconds;
    a.a = Lerp(a.a, 0, t);
    b.a = Lerp(b.a, 1, t);
    out->colour = a;
    in->colour = b;
    co_await host::NextFrame{};
  }
  // After BackGround_1 has faded out this turns false, so Change refills BackGround_1 and fades it
  // back in.
  Firts = !Firts;
  StartRoutine(Delay());
}

host::Routine MenuBackground::FirtsFade() { return Fade(BackGround_1, BackGround_2); }

host::Routine MenuBackground::SecondFade() { return Fade(BackGround_2, BackGround_1); }

host::Routine MenuBackground::Delay() {
  co_await host::WaitSeconds{m_Delay};
  Change();
}

void MenuBackground::Change() {
  // Returning here starts no new routine, so the slideshow ends, and the remainder below never
  // divides by zero.
  if (Images.empty()) {
    engine().log().Error(object().name() +
                         "/MenuBackground: Images is empty; the slideshow has nothing to show");
    return;
  }
  NextImage = (NextImage + 1) % static_cast<int>(Images.size());
  if (Firts) {
    BackGround_2->picture = Images[static_cast<size_t>(NextImage)];
    StartRoutine(FirtsFade());
  } else {
    BackGround_1->picture = Images[static_cast<size_t>(NextImage)];
    StartRoutine(SecondFade());
  }
}

void MenuBackground::GalleryState() {
  m_state = !m_state;
  // Speed 0 holds the looping state where it is; 1 lets it run on.
  float speed = m_state ? 1.0f : 0.0f;
  for (host::Ref<host::Image>* image : {&BackGround_1, &BackGround_2}) {
    host::Animator* animator = (*image)->object().Get<host::Animator>();
    if (animator == nullptr)
      throw std::runtime_error(std::string("field '") + image->field() + "' has no animator");
    if (!LoopAnim) throw std::runtime_error("field 'LoopAnim' is empty; assign it in the scene");
    animator->SetStateSpeed(LoopAnim->name, speed);
  }
  PlayerGallery->picture = m_state ? PlaySprite : PauseSprite;
}
