/*
 * Turns a button's scene path into pointer events at the button's centre on the screen. Pressing
 * and holding first go through one check that finds the button, takes its laid-out rectangle and
 * hit-tests the middle, so a failed check sends no event. Lifting skips that check, because a
 * finger already down has to come up whatever the screen shows by then.
 */
#include "play/press_button.h"

#include <string>

#include "host/interface_layout.h"
#include "host/pointer.h"

namespace content {
namespace {

// The centre of the button at `path` on the screen, if a press there reaches it.
bool Centre(host::Engine& engine, std::string_view path, float& x, float& y) {
  std::string where(path);
  host::SceneObject* button = engine.FindByPath(where);
  if (button == nullptr || !button->activeInScene()) {
    engine.log().Error("press: no button shown at " + where);
    return false;
  }
  host::Interface& ui = engine.Get<host::Interface>();
  std::optional<host::PixelRect> rect = ui.ScreenRectOf(*button);
  if (!rect) {
    engine.log().Error("press: " + where + " is not on a canvas");
    return false;
  }
  // Set before the hit test, so x and y can be filled in even when the result is false; callers
  // use them only on true.
  x = rect->centreX();
  y = rect->centreY();
  host::SceneObject* hit = ui.HitTest(x, y);
  // A hit on a descendant, such as a label inside the button, counts as the button; a hit on its
  // parent or a sibling does not.
  if (hit == nullptr || (hit != button && !hit->IsChildOf(*button))) {
    std::string line = "press: the centre of ";
    line += where;
    line += " (" + std::to_string(static_cast<int>(x)) + ", " +
            std::to_string(static_cast<int>(y)) + ") is ";
    if (hit != nullptr) {
      // The whole path: several screens have a "Card" or a "Background".
      std::string cover = hit->name();
      // Walks up to the root, putting each parent's name in front: "Card" under "Panel" under
      // "Canvas" becomes "Canvas/Panel/Card".
      for (const host::SceneObject* p = hit->parent(); p != nullptr; p = p->parent()) {
        std::string above = p->name();
        above += "/";
        cover.insert(0, above);
      }
      line += "covered by " + cover;
    } else {
      line += "off every element";
    }
    engine.log().Error(line);
    return false;
  }
  return true;
}

}  // namespace

bool PressButton(host::Engine& engine, std::string_view path, int pointer) {
  float x = 0, y = 0;
  if (!Centre(engine, path, x, y)) return false;
  host::Pointers& pointers = engine.Get<host::Pointers>();
  pointers.PressAt(x, y, pointer);
  pointers.ReleaseAt(x, y, pointer);
  return true;
}

// On true the pointer stays down until a release with the same pointer number, which LiftFinger
// sends.
bool HoldButton(host::Engine& engine, std::string_view path, int pointer) {
  float x = 0, y = 0;
  if (!Centre(engine, path, x, y)) return false;
  engine.Get<host::Pointers>().PressAt(x, y, pointer);
  return true;
}

// If the button is gone or has no rectangle, the release still goes out, at (0, 0), so the pointer
// is not left held.
void LiftFinger(host::Engine& engine, std::string_view path, int pointer) {
  float x = 0, y = 0;
  host::SceneObject* button = engine.FindByPath(std::string(path));
  if (button != nullptr) {
    if (auto rect = engine.Get<host::Interface>().ScreenRectOf(*button)) {
      x = rect->centreX();
      y = rect->centreY();
    }
  }
  engine.Get<host::Pointers>().ReleaseAt(x, y, pointer);
}

}  // namespace content
