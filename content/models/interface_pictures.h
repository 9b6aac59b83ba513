#pragma once

#include "content/models/car_model.h"
#include "host/ui.h"

// The interface's pictures, all painted by code (host::PicturePainter) once per run: white
// icons that the images tint, the coin, the gauges' dials and needles and the cars' side views.
namespace content::pictures {

enum class Icon {
  kArrowLeft,  // browse and steer
  kArrowRight,
  kChevronUp,  // gear up
  kChevronDown,
  kBack,
  kGasPedal,
  kBrakePedal,
  kHandBrake,
  kPause,
  kNitro,
  kPlay,
  kLock,
  kTyre,
  kPaint,
  kSuspension,
  kFlag,
  kTraffic,
  kClock,
  kGate,
  kTrophy,
  kRestart,
  kCamera,
  kMap,
  kWaterfront,  // the five map areas
  kMountain,
  kCity,
  kAirport,
  kRaceArena,
  kGear,     // settings
  kClose,    // a card's cross
  kVideo,    // a rewarded video
  kPicture,  // the slideshow's gallery
};

const host::Picture& IconPicture(Icon icon);
// A gold coin in its own colours (shown untinted).
const host::Picture& Coin();
// A soft strip from clear to shadow, dark at its bottom row (or its top): the screen's edges
// behind the controls.
const host::Picture& Shade(bool dark_at_bottom);

// A dial whose ticks and numbers' marks sweep from `from` to `to` degrees (as the needle's
// turn: 0 up, positive counter-clockwise); the last `red` part of the sweep is red.
const host::Picture& SpeedDial();
const host::Picture& RevDial();
const host::Picture& NitroDial();
// A needle pointing up from the picture's middle, its hub at the centre: 1 wide to 8 tall.
const host::Picture& Needle();

// The side view of one of the cars, facing right, in its paint colour.
const host::Picture& Silhouette(const CarShape& shape);

}  // namespace content::pictures
