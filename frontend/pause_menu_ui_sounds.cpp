/*
 * Plays the clip once at the position of the first active object tagged as the main camera, or at
 * this object's own position when there is none.
 */
#include "frontend/pause_menu_ui_sounds.h"

namespace {

const host::SceneObject* FindTagged(const host::SceneObject& o, const char* tag) {
  // An inactive object hides its whole subtree from the search, which goes depth first, parents
  // before children.
  if (!o.activeInScene()) return nullptr;
  if (o.tag() == tag) return &o;
  for (const host::SceneObject* child : o.children())
    if (const host::SceneObject* found = FindTagged(*child, tag)) return found;
  return nullptr;
}

}  // namespace

void PauseMenuUISounds::Play() {
  host::Time& time = engine().time();
  float remembered = time.timeScale;
  time.timeScale = 1;
  const host::SceneObject* at = nullptr;
  for (const host::SceneObject* root : engine().rootObjects())
    if ((at = FindTagged(*root, kMainCameraTag)) != nullptr) break;
  if (at == nullptr) at = &object();
  engine().audio().PlayOneShot(Sound, at->position(), 1, time.frameCount);
  if (remembered == 0) time.timeScale = 0;
}
