#pragma once

#include <memory>
#include <vector>

#include "host/animation.h"
#include "host/engine.h"
#include "host/routine.h"
#include "host/ui.h"

// The garage's endless slideshow: two overlapping images cross-fade, and after a rest the
// hidden one takes the next picture. The gallery button freezes and resumes the images' own
// looping animation.
class MenuBackground : public host::Behaviour {
 public:
  SCENE_REF(host::Image, BackGround_1);
  SCENE_REF(host::Image, BackGround_2);
  std::vector<host::Picture> Images;
  std::shared_ptr<const host::AnimationClip> LoopAnim;  // names the images' looping state
  bool Firts = true;
  float m_Delay = 2.0f;
  SCENE_REF(host::Image, PlayerGallery);
  host::Picture PlaySprite;
  host::Picture PauseSprite;
  int NextImage = 0;
  bool m_state = true;

  void onCreate() override;
  host::Routine FirtsFade();
  host::Routine SecondFade();
  host::Routine Delay();
  void Change();
  void GalleryState();

 private:
  host::Routine Fade(host::Ref<host::Image>& out, host::Ref<host::Image>& in);
};
