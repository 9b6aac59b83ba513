/*
 * Counts the nitro tank down in seconds and maps what is left onto the needle's sweep.
 */
#include "dragrace/nitrometer.h"

#include "dragrace/needle.h"

void Nitrometer::onStart() { CurrentNitro = FullNitro; }

// There is no floor: 0.01 s left minus a 0.02 s frame gives -0.01, which the controller's > 0 test
// treats as empty.
void Nitrometer::CalculateNitro() { CurrentNitro -= engine().time().frameTime; }

void Nitrometer::ShowArrowAngle() {
  host::SceneObject* needle = arrow.get();
  if (needle == nullptr) return;
  // An overdrawn tank reads as empty: the mapping clamps.
  dragrace::SetNeedleAngle(
      *needle,
      dragrace::Lerp(maxAngle, minAngle, dragrace::InverseLerp(0.0f, FullNitro, CurrentNitro)));
}
