/*
 * Switches between play and pause through one flag, m_Pause, which DoPause toggles, onAppPause
 * forces on and SimpleRestart forces off. Those calls change the time scale, the cursor and the
 * panel at once, while onFrame follows the flag over later frames, fading the overlay and
 * switching the canvases and the sound. DoMain, DoOptions and DoCredits move between the pages,
 * with isMoved telling whether the panel has already been moved for one.
 */
#include "frontend/pause_menu_controller.h"

#include <algorithm>
#include <stdexcept>

#include "frontend/ad_manager.h"
#include "host/animation.h"
#include "host/render/renderer.h"

namespace {

constexpr int kGarageScene = 0;
constexpr float kFadeRate = 5;  // share of the remaining way per second of real time

host::Animator& AnimatorOf(host::ObjectRef& ref) {
  host::Animator* animator = ref->Get<host::Animator>();
  if (animator == nullptr)
    throw std::runtime_error(std::string("field '") + ref.field() + "' has no animator");
  return *animator;
}

// The clamp keeps a long frame from overshooting: 0.3 seconds at rate 5 gives t = 1.5, which still
// lands on b.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void PauseMenuController::onCreate() {
  for (host::ObjectRef* page : {&PauseUI, &OptionsUI, &CreditsUI})
    if (*page) (*page)->SetActiveFlag(false);
}

void PauseMenuController::onStart() {
  if (LookCursor) SetCursorFree(false);
}

void PauseMenuController::SetCursorFree(bool free) {
  host::PointerCursor& cursor = engine().Get<host::Renderer>().cursor;
  cursor.visible = free;
  cursor.locked = !free;
}

void PauseMenuController::Play(const std::string& state) { AnimatorOf(PauseUI).Play(state, 0, 0); }

void PauseMenuController::SetShow(host::ObjectRef& page, bool show) {
  AnimatorOf(page).SetBool("show", show);
}

void PauseMenuController::SetGroups(bool active) {
  canvas_dis->SetActiveFlag(active);
  canvas_dis1->SetActiveFlag(active);
  canvas_dis2->SetActiveFlag(active);
}

void PauseMenuController::DoPause() {
  // Returns before m_Pause is toggled, so without a panel this call leaves the game paused or
  // running as it was.
  if (!PauseUI) {
    engine().log().Error("Pause UI is Emty please add this in inspector");
    isMoved = false;
    return;
  }
  host::Time& time = engine().time();
  m_Pause = !m_Pause;
  if (m_Pause) {
    AdManager::GameOverOnInstance();
    PauseUI->SetActiveFlag(true);
    Play(m_PauseShowAnim);
    m_PauseState = PauseState::Main;
    if (LookCursor) SetCursorFree(true);
    if (useTimeScale) time.timeScale = 0;
  } else {
    // With useTimeScale off, only a scale taken by onAppPause is given back: 0.5 taken there
    // returns as 0.5, while -1 means nothing was taken and the scale stays as it is.
    if (useTimeScale)
      time.timeScale = 1;
    else if (taken_time_scale_ >= 0)
      time.timeScale = taken_time_scale_;
    taken_time_scale_ = -1;
    if (LookCursor) SetCursorFree(false);
    // isMoved picks the hide animation, so it may be reset only after this.
    Play(isMoved ? m_PauseMovedHideAnim : m_PauseHideAnim);
    if (OptionsUI->activeInScene()) SetShow(OptionsUI, false);
    if (CreditsUI->activeInScene()) SetShow(CreditsUI, false);
    m_PauseState = PauseState::None;
  }
  isMoved = false;
}

void PauseMenuController::DoMain() {
  if (OptionsUI->activeInScene()) SetShow(OptionsUI, false);
  if (CreditsUI->activeInScene()) SetShow(CreditsUI, false);
  Play(m_PauseMoveReturnAnim);
  isMoved = false;
  m_PauseState = PauseState::Main;
}

// Works as a toggle: an open page is hidden and the panel returns. Coming from the credits,
// isMoved is already true and the page opens directly; from the main panel the move animation runs
// first.
void PauseMenuController::DoOptions() {
  if (OptionsUI->activeInScene()) {
    SetShow(OptionsUI, false);
    Play(m_PauseMoveReturnAnim);
    isMoved = false;
    return;
  }
  if (CreditsUI->activeInScene()) SetShow(CreditsUI, false);
  if (isMoved) {
    OptionsUI->SetActiveFlag(true);
    SetShow(OptionsUI, true);
  } else {
    Play(m_PauseMoveAnim);  // its animation event opens the page
  }
  isMoved = true;
  m_PauseState = PauseState::Options;
}

void PauseMenuController::DoCredits() {
  if (CreditsUI->activeInScene()) {
    SetShow(CreditsUI, false);
    Play(m_PauseMoveReturnAnim);
    isMoved = false;
    return;
  }
  if (OptionsUI->activeInScene()) SetShow(OptionsUI, false);
  if (isMoved) {
    CreditsUI->SetActiveFlag(true);
    SetShow(CreditsUI, true);
  } else {
    Play(m_PauseMoveAnim);
  }
  isMoved = true;
  m_PauseState = PauseState::Credits;
}

void PauseMenuController::SimpleRestart() {
  if (!shared::DestroyCubes::race_bool_start) {
    canvas_objecten->SetActiveFlag(true);
    canvas1_objecten->SetActiveFlag(false);
    canvas2_objecten->SetActiveFlag(false);
    canvas3_objecten->SetActiveFlag(false);
    canvas4_objecten->SetActiveFlag(false);
  }
  shared::DestroyCubes::race_bool_start = true;
  shared::CarSwitcher::car_richtig_anzahl = 0;
  shared::car_select::j = 0;
  shared::TouchButton3::is_down = false;
  back_to_garage_bool = true;
  // The garage must run: resume if paused (no advertisement on the way out), and never pause.
  if (m_Pause) DoPause();
  // Set by force, since DoPause changes nothing without a PauseUI and may leave the scale alone
  // when useTimeScale is off.
  engine().time().timeScale = 1;
  m_Pause = false;
  m_PauseState = PauseState::None;
  engine().LoadScene(kGarageScene);
}

// The argument is ignored, so either notification leaves the game paused until DoPause resumes it.
// A second one keeps the scale already taken.
void PauseMenuController::onAppPause(bool) {
  host::Time& time = engine().time();
  // Whatever useTimeScale says the game stands still; resuming gives the time scale back.
  if (time.timeScale != 0 && taken_time_scale_ < 0) taken_time_scale_ = time.timeScale;
  m_Pause = true;
  PauseUI->SetActiveFlag(true);
  Play(m_PauseShowAnim);
  m_PauseState = PauseState::Main;
  time.timeScale = 0;
  if (LookCursor) SetCursorFree(true);
}

void PauseMenuController::onFrame() {
  host::InterfaceGroup* overlay = Overlay.get();
  // Without an overlay the canvases and the volume are left alone too.
  if (overlay == nullptr) return;
  // Unscaled time keeps the fade moving while timeScale is 0. At 60 frames a second the factor is
  // about 0.083, so the first paused frame lifts alpha from 0 to about 0.06.
  float factor = engine().time().unscaledFrameTime * kFadeRate;
  if (m_Pause) {
    // While paused the overlay stays up; it only moves while it is below its mark.
    if (overlay->alpha < MaxAlpha) {
      overlay->alpha = std::min(Lerp(overlay->alpha, MaxAlpha, factor), 1.0f);
      SetGroups(false);
      engine().audio().SetListenerVolume(0);
    }
  } else if (overlay->alpha > 0) {
    overlay->alpha = Lerp(overlay->alpha, 0, factor);
    if (overlay->alpha < kFadedAlpha) overlay->alpha = 0;
    SetGroups(true);
    engine().audio().SetListenerVolume(1);
  }
}
