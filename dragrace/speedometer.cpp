/*
 * Drives the needle through one clamped mapping, used both by the drag race's direct call and by
 * the per-frame update, which also converts the shared speed and writes it as rounded text.
 */
#include "dragrace/speedometer.h"

#include "dragrace/needle.h"
#include "shared/format.h"
#include "shared/state.h"

float Speedometer::NeedleAngle(float speed) {
  // Speed 120 is half of 240, so the needle stands at 116 - 233 * 0.5 = -0.5 degrees.
  return dragrace::Lerp(minAngle, maxAngle, dragrace::InverseLerp(0.0f, MAX_SPEED, speed));
}

void Speedometer::ShowArrowAngle(float currentSpeed) {
  host::SceneObject* needle = arrow.get();
  if (needle == nullptr) return;
  dragrace::SetNeedleAngle(*needle, NeedleAngle(currentSpeed));
}

void Speedometer::onFrame() {
  host::SceneObject* needle = arrow.get();
  if (needle == nullptr) return;
  zahlen = 0.2777778f;
  // The meter publishes m/s; from here on the shared value holds km/h.
  shared::GraphOverlay::hallo_speed = shared::GraphOverlay::hallo_speed / zahlen;
  // Read after the division above, so 10 m/s arrives here as about 36.
  float kmPerHour = shared::GraphOverlay::hallo_speed;
  float angle = NeedleAngle(kmPerHour);
  gkwh = kmPerHour;
  kmhb = shared::RoundHalfEven(gkwh);
  kmh->text = shared::WholeNumberText(kmhb);
  kmhb1 = kmhb;
  dragrace::SetNeedleAngle(*needle, angle);
}
