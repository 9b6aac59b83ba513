/*
 * A hit by a named car starts a countdown in frame time; below zero the object switches itself
 * off.
 */
#include "world/enable_object.h"

#include "world/player_cars.h"

void enable_object::onCollision(const host::Contact& contact) {
  for (const char* name : world::kPropCarNames)
    if (contact.other.name() == name) hallo = true;
}

void enable_object::onFrame() {
  if (hallo) timeLeft -= engine().time().frameTime;
  if (timeLeft < 0) object().SetActiveFlag(false);
}
