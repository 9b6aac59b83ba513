#pragma once

#include <string>

#include "host/audio_source.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/ui.h"
#include "shared/state.h"

// The pause menu of play: pauses and resumes the game, plays the panel's animations, asks for
// an interstitial at each pause and takes the player back to the garage.
class PauseMenuController : public host::Behaviour, public shared::PauseMenuController {
 public:
  bool useTimeScale = true;
  bool LookCursor = true;
  SCENE_OBJECT(PauseUI);
  std::string m_PauseShowAnim = "PauseMenuShow";
  std::string m_PauseHideAnim = "PauseMenuHide";
  std::string m_PauseMovedHideAnim = "PauseMenuMovedHide";
  std::string m_PauseMoveAnim = "PauseMenuToLeft";
  std::string m_PauseMoveReturnAnim = "PauseMenuToCenter";
  SCENE_OBJECT(OptionsUI);
  std::string OptionsHideAnim = "OptionsHide";
  SCENE_OBJECT(CreditsUI);
  std::string CreditsHideAnim = "CreditsHide";
  SCENE_REF(host::InterfaceGroup, Overlay);
  float MaxAlpha = 0.75f;
  bool isMoved = false;
  SCENE_OBJECT(canvas_dis);
  SCENE_OBJECT(canvas_dis1);
  SCENE_OBJECT(canvas_dis2);
  SCENE_REF(host::AudioSource, sound1);
  SCENE_REF(host::AudioSource, sound2);
  SCENE_REF(host::AudioSource, sound3);
  SCENE_OBJECT(objecten);
  SCENE_OBJECT(canvas_objecten);
  SCENE_OBJECT(canvas1_objecten);
  SCENE_OBJECT(canvas2_objecten);
  SCENE_OBJECT(canvas3_objecten);
  SCENE_OBJECT(canvas4_objecten);
  bool ispaused = false;
  bool control_oaq = false;

  // Below this the fading overlay counts as gone: each frame only moves a share of the way,
  // so it would never reach 0 in floats.
  static constexpr float kFadedAlpha = 0.002f;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onAppPause(bool paused) override;

  void DoPause();
  void DoMain();
  void DoOptions();
  void DoCredits();
  // Back to the garage.
  void SimpleRestart();

 private:
  void Play(const std::string& state);
  void SetShow(host::ObjectRef& page, bool show);
  void SetCursorFree(bool free);
  void SetGroups(bool active);
  // The time scale that the application-pause notification took away, to give back on resume.
  float taken_time_scale_ = -1;
};
