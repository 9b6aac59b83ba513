/*
 * While pointer button 0 is held, each frame raises the pitch of the first and third sources and
 * fades volume from the second to the third; the second copies the first's pitch in every frame,
 * held or not.
 */
#include "world/testsound.h"

#include <string>

#include "host/input.h"

void testsound::Ramp() {
  host::AudioSource& a = *audioSource;
  host::AudioSource& a1 = *audioSource1;
  host::AudioSource& a2 = *audioSource2;
  if (a.pitch() == 0.8f) {
    a.set_volume(0);
    a1.set_volume(1);
  }
  zahl1 = zahl1 + 1;
  // Every step reads the value back, so the audio system's limits carry over.
  a.set_pitch(a.pitch() + 0.01f);
  a2.set_pitch(a2.pitch() + 0.0025f);
  a1.set_volume(a1.volume() - 0.0035f);
  a2.set_volume(a2.volume() + 0.0035f);
  // From 4 the pitch falls to about 1.4, so the next climb takes about 260 steps of 0.01.
  if (a.pitch() >= 4) {
    a.set_pitch(a.pitch() - 2.6f);
    a2.set_pitch(0.5f);
  }
  engine().log().Debug("Pressed primary button." + std::to_string(zahl1));
}

void testsound::onFrame() {
  const host::Input& input = engine().Get<host::Input>();
  if (input.PointerButtonWentDown(0)) hallo = true;
  if (input.PointerButtonWentUp(0))
    hallo = false;
  else if (hallo)
    Ramp();
  audioSource1->set_pitch(audioSource->pitch());
}
