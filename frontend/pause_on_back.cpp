/*
 * Each back request clicks at most one button, trying pauseButton first and passing over missing
 * or inactive ones.
 */
#include "frontend/pause_on_back.h"

#include "host/input.h"

void PauseOnBack::onFrame() {
  if (!engine().Get<host::Input>().BackRequested()) return;
  for (host::Ref<host::Button>* ref : {&pauseButton, &resumeButton}) {
    host::Button* button = ref->get();
    if (button != nullptr && button->object().activeInScene()) {
      button->Click();
      return;
    }
  }
}
