#include "dragrace/nitrometer.h"

#include "dragrace/needle.h"

void Nitrometer::start() { CurrentNitro = FullNitro; }

void Nitrometer::CalculateNitro() { CurrentNitro -= engine().time().deltaTime; }

void Nitrometer::ShowArrowAngle() {
  host::SceneObject* needle = arrow.get();
  if (needle == nullptr) return;
  // An overdrawn tank reads as empty: the mapping clamps.
  dragrace::SetNeedleAngle(
      *needle,
      dragrace::Lerp(maxAngle, minAngle, dragrace::InverseLerp(0.0f, FullNitro, CurrentNitro)));
}
