#pragma once

#include "host/audio_source.h"

namespace content {

// The game's sounds, made by code: mono, 44 100 samples a second, loops exactly one second
// long with whole-hertz partials so that they repeat without a seam.
enum class Sound {
  kEngineRumble,  // the engine's body: low, rich in harmonics
  kEngineIntake,  // a brighter layer over the rumble
  kEngineIdle,    // below 40 km/h
  kEngineLow,     // 40 to 90 km/h
  kEngineMid,     // 90 to 135 km/h
  kEngineHigh,    // 135 to 180 km/h
  kEngineTop,     // from 180 km/h
  kDragEngine,    // the drag car, pitched by gear
  kNitro,         // a hiss (loop)
  kGearChange,    // a clunk
  kTyreSqueal,    // wheels slipping (loop)
  kBrake,         // a brake's screech (loop)
  kHandBrake,     // the hand brake's ratchet and skid
  kClick,         // an interface button
  kCountdownBeep,
  kCountdownGo,
  kCoin,
  kSplash,
  kCarEngine,      // the free modes' cars, pitched 1 to 2 through each gear
  kTrafficEngine,  // a traffic car going by
  kEngineStart,    // the starter turning, then the engine catching
  kEngineStop,     // the engine dying away
  kCrash,          // a car hitting something hard
  kCrateKnock,     // a wooden crate knocked over
  kGatePassed,     // a checkpoint gate
  kMissionComplete,
  kGameOver,
  kFootstep,
};

// The clip of `sound`, made once for the process and shared.
const host::AudioClip& Clip(Sound sound);

}  // namespace content
