/*
 * Builds a canvas with five touch buttons and wires up the sounds and objects they control, for
 * tests that derive from it. A test calls Press and Release on a button, which go through the
 * host's pointers under a finger number of its own, and then inspects the arrays to see what plays
 * or shows.
 */
#pragma once

#include <array>

#include "host/audio_source.h"
#include "host/pointer.h"
#include "host_fixture.h"
#include "vehicle/touch_button.h"
#include "vehicle/touch_button1.h"
#include "vehicle/touch_button2.h"
#include "vehicle/touch_button3.h"
#include "vehicle/touch_button4.h"

namespace test {

// The driving screen: an event system and the five driving buttons with every object and sound
// they show, so a test presses them as the player does.
class DrivingScreen : public HostTest {
 protected:
  DrivingScreen() {
    host::SceneObject& es = Object("EventSystem");
    es.Add<host::EventSystem>();
    es.Add<host::PointerInputModule>();
    host::SceneObject& canvas = Object("Canvas");

    left = &Object("left", &canvas);
    left->Add<TouchButton>();
    right = &Object("right", &canvas);
    right->Add<TouchButton1>();

    gas = &Object("gas", &canvas);
    TouchButton2& b2 = gas->Add<TouchButton2>();
    // The array order ties engine_sound[i] to the button's source of the same place: index 0 is
    // audioSource and index 6 is audioSource6. The ash array is paired with ash1 to ash5 likewise,
    // one index lower.
    host::Ref<host::AudioSource>* sources[] = {&b2.audioSource,  &b2.audioSource1, &b2.audioSource2,
                                               &b2.audioSource3, &b2.audioSource4, &b2.audioSource5,
                                               &b2.audioSource6};
    for (size_t i = 0; i < 7; ++i) {
      engine_sound[i] = &gas->Add<host::AudioSource>();
      *sources[i] = *engine_sound[i];
    }
    host::ObjectRef* bands[] = {&b2.ash1, &b2.ash2, &b2.ash3, &b2.ash4, &b2.ash5};
    for (size_t i = 0; i < 5; ++i) {
      ash[i] = &Object("ash", &canvas);
      *bands[i] = *ash[i];
    }

    brake = &Object("brake", &canvas);
    TouchButton3& b3 = brake->Add<TouchButton3>();
    brake_lights[0] = &Object("GO1", &canvas);
    brake_lights[1] = &Object("GO2", &canvas);
    b3.GO1 = *brake_lights[0];
    b3.GO2 = *brake_lights[1];

    hand_brake = &Object("hand brake", &canvas);
    TouchButton4& b4 = hand_brake->Add<TouchButton4>();
    hand_brake_marks[0] = &Object("GO", &canvas);
    // The first brake light is also called GO1 under this canvas, and the five ash objects share
    // one name, so reach them through the arrays, not by name.
    hand_brake_marks[1] = &Object("GO1", &canvas);
    b4.GO = *hand_brake_marks[0];
    b4.GO1 = *hand_brake_marks[1];
  }

  void Press(host::SceneObject& button) { engine->Get<host::Pointers>().Down(button, Id(button)); }
  // Lifts the finger by number alone, so it ends the press that Press began for the same button.
  void Release(host::SceneObject& button) { engine->Get<host::Pointers>().Up(Id(button)); }
  static bool Shown(const host::SceneObject* o) { return o->activeFlag(); }

  host::SceneObject *left, *right, *gas, *brake, *hand_brake;
  std::array<host::AudioSource*, 7> engine_sound{};
  std::array<host::SceneObject*, 5> ash{};
  std::array<host::SceneObject*, 2> brake_lights{}, hand_brake_marks{};

 private:
  // One finger per button, so buttons can be held together.
  int Id(const host::SceneObject& button) const {
    const host::SceneObject* all[] = {left, right, gas, brake, hand_brake};
    for (int i = 0; i < 5; ++i)
      if (all[i] == &button) return i + 1;
    // An object that is not one of the five gets finger 0, so two such objects could not be held
    // apart.
    return 0;
  }
};

}  // namespace test
