#pragma once

#include "host/colour.h"

namespace host {

// Where the light that no lamp gives comes from.
enum class AmbientMode {
  kFlat,      // ambientColour from every side
  kGradient,  // ambientSky from above, ambientEquator sideways, ambientGround from below
};

// The scene-wide look; scripts and scene builders set it, the backend honours it each frame.
struct RenderSettings {
  AmbientMode ambientMode = AmbientMode::kGradient;
  Colour ambientColour = Colour::Bytes(90, 96, 110);  // flat mode
  Colour ambientSky = Colour::Bytes(120, 140, 170);
  Colour ambientEquator = Colour::Bytes(95, 100, 105);
  Colour ambientGround = Colour::Bytes(60, 55, 50);
  // How strongly lit surfaces mirror the sky at grazing angles: 0 none, 1 full (typical).
  float reflectionIntensity = 1;
  // Sky gradient behind cameras that clear to the sky: zenith and horizon.
  Colour skyTop = Colour::Bytes(72, 128, 200);
  Colour skyHorizon = Colour::Bytes(196, 216, 232);
  // Distance fog, linear from fogStart to fogEnd units; surfaces beyond fogEnd take fogColour.
  bool fog = true;
  Colour fogColour = Colour::Bytes(196, 216, 232);
  float fogStart = 80;
  float fogEnd = 900;
  // Shadows of the sun, on whatever lies within `shadowDistance` units round the middle of a
  // camera's view (typical 40 to 80: farther spreads the shadow picture thinner).
  bool shadows = true;
  float shadowDistance = 40;
};

}  // namespace host
