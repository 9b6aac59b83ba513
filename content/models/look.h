#pragma once

#include "host/colour.h"
#include "host/engine.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/mesh_renderer.h"

namespace content {

// The two materials nearly everything is drawn with: the colours live in the meshes' vertices,
// so the whole game sorts into very few material runs.
const host::MaterialPtr& LitPaint();
const host::MaterialPtr& GlowPaint();  // unlit: lamps, markers, the sky's props
// See-through: water (its vertices' alpha says how much of the bed shows; waves run over it)
// and the cars' glass.
const host::MaterialPtr& WaterPaint();
const host::MaterialPtr& GlassPaint();
// Unlit and see-through: light laid on the ground (a lamp's pool), brightest where its
// vertices' alpha is highest.
const host::MaterialPtr& PoolPaint();
// A disc of `radius` facing up with `colour` in its middle (its alpha) fading to nothing at
// the rim.
host::MeshPtr PoolMesh(float radius, host::Colour colour);

// Puts `mesh` on `object` with `material`; static parts are merged with their neighbours.
host::MeshRenderer& Show(host::SceneObject& object, host::MeshPtr mesh,
                         const host::MaterialPtr& material, bool is_static);

// The scene's sun: a directional light turned by `euler` degrees, and the sky, ambient and fog
// of an outdoor daytime scene seen as far as `view_distance` units.
void DaylightScene(host::Engine& engine, host::Vec3 euler, float view_distance);

}  // namespace content

namespace content {

// Turns `object` to look at `target` (world), level (no roll).
void AimAt(host::SceneObject& object, host::Vec3 target);

// A camera on `object` that clears to the sky and sees `far_plane` units.
void AddSceneCamera(host::SceneObject& object, float field_of_view, float far_plane);

}  // namespace content
