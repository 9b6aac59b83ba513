/*
 * Builds two free-roam driving scenes with one routine: a Layout holds a place's blocks, lamps,
 * cars, sun and night flag as plain data, and BuildFreeRoam turns it into scene objects. Scenery,
 * lights and cars come first, then the player with its camera and scene controller, and then the
 * canvas, whose button and touch controls need that controller. Sounds and screen layout are
 * applied last, over the objects made before. The night flag reaches the sky, scenery, lamp, car
 * and player builders, since it also decides how dark the meshes are painted.
 */
#include "content/scenes/free_mode_scene.h"

#include <array>
#include <string>
#include <vector>

#include "content/layout/screens.h"
#include "content/models/car_model.h"
#include "content/models/look.h"
#include "content/scenes/scene_numbers.h"
#include "content/sounds/scene_sounds.h"
#include "host/audio_source.h"
#include "host/colliders.h"
#include "host/layers.h"
#include "host/physics.h"
#include "host/render/light.h"
#include "host/render/mesh_builder.h"
#include "host/render/renderer.h"
#include "host/render/stride_swing.h"
#include "host/ui.h"
#include "host/vehicle/scene_controller.h"
#include "host/vehicle/vehicle.h"
#include "host/vehicle/walker.h"
#include "host/wheel_collider.h"
#include "vehicle/car_control_script1.h"
#include "vehicle/example_scene_free.h"
#include "vehicle/touch_button.h"
#include "vehicle/touch_button1.h"
#include "vehicle/touch_button2.h"
#include "vehicle/touch_button3.h"

namespace content {
namespace {

using host::Colour;
using host::Engine;
using host::SceneObject;
using host::Vec3;

// The phone build turns this on; it shows the on-screen direction buttons and lets the scene
// controller read them.
constexpr bool kTouchScreen = false;

// A solid block of the scenery: quay, container, hangar.
struct Block {
  // Also selects the shape: BlockMesh compares it whole or by prefix, and a name it does not know
  // is drawn as the harbour office.
  std::string name;
  Vec3 at;  // centre
  Vec3 size;
  float heading = 0;
};

// A car the player can take, and its tuning.
struct CarTuning {
  // Must match a row of kLooks in ShapeOf; another name gets a stock player car shape that ignores
  // this tuning.
  const char* name;
  Vec3 at;
  float heading;
  float mass;
  Vec3 hull;    // edge lengths of the body box
  // Half the wheelbase, as track is half the width between the wheels: BuildCar applies a sign per
  // wheel, and ShapeOf doubles both for the model.
  float axle;   // distance of each axle from the centre, along z
  float track;  // distance of each wheel from the centre line, along x
  float wheelRadius;
  float maxTorque, topSpeed, maxReverseSpeed, maxBrakeTorque;
  // In each tuning here the entries rise and the last stays below topSpeed, for example 170
  // against 180 for the coupe.
  std::vector<int> gearRatio;
};

// The data of one scene. Harbour and Airfield fill it by position, so a field added or moved here
// must be added or moved in both.
struct Layout {
  Vec3 sunAngles;
  Colour sunColour;
  float sunIntensity;  // before the help panel's start puts it at 1
  Colour lampColour;
  Vec3 spawn;
  float spawnHeading;
  std::vector<Block> blocks;
  std::vector<Vec3> lamps;
  std::vector<CarTuning> cars;
  // Also decides whether there is water and whether the lamps get posts and pools of light.
  bool night;
};

// ---- Harbour -------------------------------------------------------------------------------

std::vector<Block> HarbourBlocks() {
  // Both slabs are one unit thick, so centres at -0.5 and -3.5 put their tops at y = 0 and y = -3.
  // The quay spans x from -42 to 42 and z from -50 to 370.
  std::vector<Block> blocks = {
      // The quay the player drives on, and the water floor three units below its edge.
      {"Quay", {0, -0.5f, 160}, {84, 1, 420}},
      {"Harbour floor", {0, -3.5f, 160}, {600, 1, 800}},
      {"Harbour office", {-15, 2, -22}, {8, 4, 6}},
  };
  // Container stacks in three rows on each side of the quay road, one to three high.
  constexpr float kContainerHeight = 2.6f;
  for (int side : {-1, 1}) {
    for (int row = 0; row < 3; ++row) {
      for (int i = 0; i < 12; ++i) {
        // Heights cycle through one, two and three along a row, shifted per row and side so that
        // neighbouring rows differ. On the +x side, row 1, i = 2 gives 1 + (2 + 2 + 1) % 3 = 3
        // boxes, a block 7.8 high centred at 3.9.
        const int stack = 1 + (i + row * 2 + (side > 0 ? 1 : 0)) % 3;
        const float h = stack * kContainerHeight;
        // Rows are 3.2 apart and 2.5 wide, which leaves 0.7 between them; along z, 12.2 long
        // stacks every 14 units leave 1.8. The inner face at x = 15.75 stays clear of the lamps at
        // 11.
        blocks.push_back(
            {"Containers " + std::to_string(side * (row + 1)) + "." + std::to_string(i),
             {side * (17.0f + row * 3.2f), h / 2, 10.0f + i * 14.0f},
             {2.5f, h, 12.2f}});
      }
    }
  }
  // Bollards along both quay edges.
  for (int side : {-1, 1})
    for (int i = 0; i < 40; ++i)
      blocks.push_back({"Bollard", {side * 41.0f, 0.4f, -40.0f + i * 10.0f}, {0.5f, 0.8f, 0.5f}});
  return blocks;
}

std::vector<Vec3> HarbourLamps() {
  std::vector<Vec3> lamps;
  // The lamps of a row stand 25 apart, from z = -20 to 305. BuildLights gives each a range of 18,
  // so the light of neighbours overlaps.
  for (int side : {-1, 1})
    for (int i = 0; i < 14; ++i) lamps.push_back({side * 11.0f, 6, -20.0f + i * 25.0f});
  return lamps;
}

// The layout is built on the first call and kept until the program ends, so callers may hold the
// reference; later calls return the same data.
const Layout& Harbour() {
  static const Layout layout = {
      {35, 200, 0},
      {0.22f, 0.26f, 0.4f, 1},  // moonlight: the help panel turns it up to intensity 1
      0.25f,
      {1.0f, 0.78f, 0.45f, 1},  // sodium lamps
      {0, 0, -9},
      0,
      HarbourBlocks(),
      HarbourLamps(),
      {
          {"Coupe",
           {0, 0.5f, 0},
           0,
           1250,
           {1.8f, 0.55f, 4.3f},
           1.35f,
           0.8f,
           0.34f,
           550,
           180,
           40,
           1800,
           {30, 60, 95, 130, 170}},
          {"Pickup",
           {-6.5f, 0.55f, -4},
           0,
           1700,
           {2.0f, 0.8f, 5.1f},
           1.6f,
           0.9f,
           0.4f,
           1200,
           150,
           35,
           2400,
           {25, 50, 80, 110, 140}},
          {"Van",
           {6.5f, 0.55f, -6},
           0,
           2000,
           {2.0f, 1.1f, 4.9f},
           1.55f,
           0.9f,
           0.38f,
           1300,
           130,
           30,
           2600,
           {20, 45, 70, 100}},
      },
      true,
  };
  return layout;
}

// ---- Airfield ------------------------------------------------------------------------------

std::vector<Block> AirfieldBlocks() {
  std::vector<Block> blocks = {
      {"Desert", {0, -0.5f, 0}, {1200, 1, 1200}},
      {"Control tower", {48, 10, -30}, {6, 20, 6}},
      {"Fuel depot", {55, 2, 40}, {10, 4, 16}},
  };
  // Centres at z = -20, 18 and 56 with a depth of 26 leave 12 between hangars. Their +x faces lie
  // at x = -47, clear of the cone row at -24.
  for (int i = 0; i < 3; ++i)
    blocks.push_back(
        {"Hangar " + std::to_string(i + 1), {-62, 6, -20.0f + i * 38.0f}, {30, 12, 26}});
  // Marker cones along both runway edges.
  for (int side : {-1, 1})
    for (int i = 0; i < 24; ++i)
      blocks.push_back({"Cone", {side * 24.0f, 0.25f, -40.0f + i * 25.0f}, {0.4f, 0.5f, 0.4f}});
  return blocks;
}

// Kept in a static like the harbour's. The single lamp at y = 21 sits one unit above the control
// tower, which is 20 high and stands on the ground at y = 0, so moving the tower means moving the
// lamp as well.
const Layout& Airfield() {
  static const Layout layout = {
      {50, 120, 0},
      {1.0f, 0.93f, 0.8f, 1},  // desert sun
      1.4f,
      {1, 1, 1, 1},
      {0, 0, -10},
      0,
      AirfieldBlocks(),
      {{48, 21, -30}},  // the beacon on the tower
      {
          {"Rally",
           {0, 0.5f, 0},
           0,
           1150,
           {1.8f, 0.5f, 4.1f},
           1.3f,
           0.8f,
           0.34f,
           950,
           190,
           45,
           1800,
           {35, 70, 105, 140, 175}},
          {"Buggy",
           {-8, 0.55f, 3},
           0,
           900,
           {1.7f, 0.6f, 3.4f},
           1.1f,
           0.85f,
           0.4f,
           700,
           140,
           40,
           1400,
           {30, 60, 90, 120}},
          {"Roadster",
           {8, 0.5f, 3},
           0,
           1100,
           {1.75f, 0.45f, 4.0f},
           1.3f,
           0.78f,
           0.33f,
           1000,
           210,
           40,
           1900,
           {40, 80, 120, 160, 200}},
      },
      false,
  };
  return layout;
}

// ---- Builders ------------------------------------------------------------------------------

bool StartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// The look of one block, centred on its collider and exactly its size; `n` varies the paint of
// repeated blocks.
// The help panel's start lights every scene with a flat white ambient, so the harbour's night
// lives in its paint: its colours are taken down to what a moonlit quay shows, and the lamps'
// light adds the warmth near them.
constexpr Colour kNightTint{0.34f, 0.38f, 0.5f, 1};

// Passes the mesh through a builder painted with the night tint. By day, or for a null mesh, the
// argument comes back unchanged, so a block with nothing to draw stays that way.
host::MeshPtr AtNight(host::MeshPtr mesh, bool night) {
  if (!night || !mesh) return mesh;
  host::MeshBuilder b;
  b.Paint(kNightTint);
  b.Append(*mesh);
  return b.BuildShared();
}

// Draws in the block's own space with the origin at its centre, so its underside is at -s.y / 2. A
// null result means there is nothing to show; the collider does not depend on it.
host::MeshPtr BlockMesh(const Block& b, int n) {
  host::MeshBuilder m;
  const Vec3 s = b.size;
  if (StartsWith(b.name, "Containers")) {
    constexpr std::array<Colour, 5> kPaints = {
        Colour::Bytes(176, 52, 40), Colour::Bytes(36, 96, 150), Colour::Bytes(214, 150, 36),
        Colour::Bytes(60, 120, 76), Colour::Bytes(132, 136, 140)};
    // Recovers the stack count from the height that HarbourBlocks set: 7.8 / 2.6 is 3. Adding a
    // half before the cast rounds to the nearest, so a quotient a hair under 3 does not lose a
    // box. The 2.6 has to follow kContainerHeight.
    const int boxes = static_cast<int>(s.y / 2.6f + 0.5f);
    for (int i = 0; i < boxes; ++i) {
      // Steps of 7 per block and 3 per box are not multiples of 5, so consecutive blocks and
      // touching boxes get different paints. For n = 4, two boxes high, the indices are 28 % 5 = 3
      // and 31 % 5 = 1.
      m.Paint(kPaints[static_cast<size_t>((n * 7 + i * 3) % 5)]);
      // Counts up from the underside: a stack 5.2 high has its boxes centred at -1.3 and 1.3. Each
      // is drawn 2.56 high on a pitch of 2.6, which leaves a thin seam between them.
      m.Place({0, -s.y / 2 + 1.3f + i * 2.6f, 0});
      m.RoundedBox({s.x, 2.56f, s.z}, 0.06f);
    }
  } else if (b.name == "Bollard") {
    m.Paint(Colour::Bytes(40, 42, 46));
    m.Cylinder(s.x / 2, s.y, 8);
    m.Paint(Colour::Bytes(210, 180, 40));
    m.Place({0, s.y * 0.3f, 0});
    // The band is 0.01 wider than the post; at the same radius the two surfaces would coincide and
    // flicker.
    m.Cylinder(s.x / 2 + 0.01f, 0.1f, 8);
  } else if (b.name == "Cone") {
    // The shapes here treat a cone as standing on its base and a cylinder as centred, so only the
    // cone is first moved down to the underside.
    m.Place({0, -s.y / 2, 0});
    m.Paint(Colour::Bytes(236, 96, 20));
    m.Cone(s.x / 2, 0.03f, s.y, 10);
    m.Paint(Colour::Bytes(245, 245, 240));
    m.Place({0, -s.y / 2 + s.y * 0.45f, 0});
    m.Cone(s.x * 0.3f, s.x * 0.22f, s.y * 0.15f, 10);
  } else if (b.name == "Quay") {
    m.Paint(Colour::Bytes(58, 60, 64));
    m.Box(s);
    // The top in small cells: the lighting is per vertex, and the lamps' pools need the points.
    m.Place({0, s.y / 2 + 0.005f, 0});
    // 84 by 420 units in 14 by 70 cells makes squares of 6. The grid lies 0.005 above the slab so
    // that the two tops do not fight.
    m.PlaneGrid({s.x, s.z}, 14, 70);
    // The road's centre dashes and the quay's yellow edge lines.
    m.Paint(Colour::Bytes(200, 200, 190));
    // The step of 10 with dashes 4 long leaves gaps of 6. The dashes' tops are 0.02 above the
    // slab, over the grid.
    for (float z = -s.z / 2 + 4; z < s.z / 2; z += 10) {
      m.Place({0, s.y / 2 + 0.01f, z});
      m.Box({0.25f, 0.02f, 4});
    }
    m.Paint(Colour::Bytes(220, 180, 40));
    for (float x : {-s.x / 2 + 0.4f, s.x / 2 - 0.4f}) {
      m.Place({x, s.y / 2 + 0.01f, 0});
      m.Box({0.4f, 0.02f, s.z});
    }
  } else if (b.name == "Harbour floor") {
    // BuildBlocks still gives this block its collider, so there is solid ground at y = -3 below
    // the water.
    return nullptr;  // under the water
  } else if (b.name == "Desert") {
    m.Place({0, s.y / 2, 0});
    m.PlaneGrid({s.x, s.z}, 24, 24, [](float x, float z) {
      // Picks one of four shades, 0 to 0.06 darker. The mask keeps negative coordinates in range
      // too: -1 & 3 is 3, whereas -1 % 4 would be -1 and brighten the sand.
      const float k = 0.02f * static_cast<float>((static_cast<int>(x * 0.13f + z * 0.07f) & 3));
      return Colour{0.47f - k, 0.37f - k, 0.25f - k, 1};
    });
    // The runway between the cone rows, and its centre line.
    m.Paint(Colour::Bytes(50, 50, 52));
    // The desert block is centred on x = z = 0, so these are world coordinates as well. The strip
    // runs from z = -50 to 590, inside the desert's edge at 600, and its 44 units of width fit
    // between the cones at -24 and 24.
    m.Place({0, s.y / 2 + 0.01f, 270});
    m.Box({44, 0.02f, 640});
    m.Paint(Colour::Bytes(240, 240, 236));
    for (float z = -40; z < 580; z += 20) {
      // The strip's top is 0.02 above the sand, so the line's centre goes at 0.03 to put its
      // underside on that surface.
      m.Place({0, s.y / 2 + 0.03f, z});
      m.Box({0.6f, 0.02f, 9});
    }
  } else if (StartsWith(b.name, "Hangar")) {
    m.Paint(Colour::Bytes(168, 170, 166));
    m.Box(s);
    m.Paint(Colour::Bytes(110, 112, 110));  // the door on the runway side
    // The door stands on the ground: for a height of 12 it is 9.6 tall and centred at -1.2, so its
    // lower edge is at -6. The hangars lie at negative x, which makes +x the side that faces the
    // runway.
    m.Place({s.x / 2 + 0.01f, -s.y / 2 + s.y * 0.4f, 0});
    m.Box({0.04f, s.y * 0.8f, s.z * 0.8f});
    m.Paint(Colour::Bytes(140, 70, 50));  // the roof
    m.Place({0, s.y / 2 + 0.2f, 0});
    m.Box({s.x + 0.6f, 0.4f, s.z + 0.6f});
  } else if (b.name == "Control tower") {
    m.Paint(Colour::Bytes(226, 220, 206));
    // The shaft is drawn at 0.7 of the block's width, while the collider keeps the full width of
    // the cab down to the ground.
    m.Box({s.x * 0.7f, s.y, s.z * 0.7f});
    m.Paint(Colour::Bytes(60, 92, 120));  // the cab's glass
    m.Place({0, s.y / 2 - 1.5f, 0});
    m.Box({s.x, 2.2f, s.z});
    m.Paint(Colour::Bytes(226, 220, 206));
    m.Place({0, s.y / 2 - 0.2f, 0});
    m.Box({s.x + 0.4f, 0.4f, s.z + 0.4f});
  } else if (b.name == "Fuel depot") {
    m.Paint(Colour::Bytes(200, 196, 184));
    m.Box({s.x, s.y * 0.25f, s.z});
    m.Paint(Colour::Bytes(236, 236, 230));
    // With a block of 10 by 4 by 16 the tanks have a radius of 4 and centres at z = -4 and 4, so
    // they touch in the middle and end flush with the block.
    for (float z : {-s.z / 4, s.z / 4}) {
      m.Place({0, 0, z});
      m.Cylinder(s.x * 0.4f, s.y, 12);
    }
  } else {  // the harbour office
    // Reached by any name not matched above. The lit window is on the +x face, which looks towards
    // the quay road because the office stands at x = -15.
    m.Paint(Colour::Bytes(96, 110, 124));
    m.Box(s);
    m.Paint(Colour::Bytes(255, 220, 140));
    m.Place({s.x / 2 + 0.01f, 0.3f, 0});
    m.Box({0.04f, 1, s.z * 0.6f});
  }
  return m.BuildShared();
}

void BuildBlocks(Engine& engine, const Layout& layout) {
  SceneObject& root = engine.CreateObject("Scenery");
  int n = 0;
  for (const Block& b : layout.blocks) {
    SceneObject& o = engine.CreateObject(b.name, &root);
    o.SetPosition(b.at);
    o.SetEulerAngles({0, b.heading, 0});
    o.Add<host::BoxCollider>().set_size(b.size);
    // A null mesh leaves an unseen collider. The counter advances for undrawn blocks too, so n is
    // the index in layout.blocks, and a block inserted near the front changes the paints of the
    // containers after it.
    if (host::MeshPtr mesh = AtNight(BlockMesh(b, n++), layout.night))
      Show(o, std::move(mesh), LitPaint(), true);
  }
  if (layout.night) {
    // The harbour's water, a step below the quay, to the fog.
    SceneObject& water = engine.CreateObject("Water", &root);
    // Between the quay's top at 0 and the floor's at -3. The plane gets no collider, so bodies
    // sink through it to the floor.
    water.SetPosition({0, -1.2f, 160});
    host::MeshBuilder m;
    m.PlaneGrid({600, 800}, 12, 16, [](float x, float z) {
      // Checks of 50 units, the same size as the grid's cells. The 1000 keeps both values
      // positive: integer division rounds towards zero, so without it the checks on either side of
      // zero would merge into one.
      const float k =
          ((static_cast<int>(x + 1000) / 50 + static_cast<int>(z + 1000) / 50) % 2) ? 0.01f : 0;
      return Colour{0.05f + k, 0.10f + k, 0.16f + k, 1};
    });
    Show(water, AtNight(m.BuildShared(), true), LitPaint(), true);
  }
}

// The sky, ambient light and fog: a dark blue night over the harbour, a pale hot sky over the
// desert.
void SetSky(Engine& engine, bool night) {
  host::RenderSettings& s = engine.Get<host::Renderer>().settings;
  // The reference points into the renderer, so this clears what an earlier scene left there,
  // including settings that neither branch below touches.
  s = host::RenderSettings{};
  s.ambientMode = host::AmbientMode::kGradient;
  if (night) {
    s.ambientSky = Colour::Bytes(26, 32, 54);
    s.ambientEquator = Colour::Bytes(18, 22, 34);
    s.ambientGround = Colour::Bytes(10, 10, 14);
    s.reflectionIntensity = 0.3f;
    s.skyTop = Colour::Bytes(6, 10, 26);
    s.skyHorizon = Colour::Bytes(28, 36, 60);
    s.fogStart = 40;
    s.fogEnd = 320;
  } else {
    s.ambientSky = Colour::Bytes(150, 170, 200);
    s.reflectionIntensity = 0.4f;
    s.ambientEquator = Colour::Bytes(150, 140, 120);
    s.ambientGround = Colour::Bytes(110, 92, 66);
    s.skyTop = Colour::Bytes(70, 130, 210);
    s.skyHorizon = Colour::Bytes(226, 214, 190);
    s.fogStart = 200;
    s.fogEnd = 900;
  }
  s.fog = true;
  // Must follow the branches, which set skyHorizon. With the same colour for both, far scenery
  // fades into the sky with no visible edge.
  s.fogColour = s.skyHorizon;
}

// Returns the sun through the reference parameter, because BuildHelp needs the same object later.
// The lamps are point lights grouped under one parent.
void BuildLights(Engine& engine, const Layout& layout, SceneObject*& sun) {
  sun = &engine.CreateObject("Directional Light");
  sun->SetEulerAngles(layout.sunAngles);
  host::Light& light = sun->Add<host::Light>();
  light.colour = layout.sunColour;
  light.intensity = layout.sunIntensity;
  SceneObject& lamps = engine.CreateObject("Lamps");
  for (const Vec3& at : layout.lamps) {
    SceneObject& lamp = engine.CreateObject("Lamp", &lamps);
    lamp.SetPosition(at);
    host::Light& l = lamp.Add<host::Light>();
    l.kind = host::LightKind::kPoint;
    l.colour = layout.lampColour;
    l.intensity = 1.2f;
    // From a harbour lamp 6 units up this reaches about 17 units along the ground, the square root
    // of 18 * 18 - 6 * 6.
    l.range = 18;
    // The head glows; a street lamp stands on a post from the ground, the tower's beacon alone.
    SceneObject& head = engine.CreateObject("Head", &lamp);
    host::MeshBuilder glow;
    glow.Paint(layout.night ? layout.lampColour : Colour::Bytes(255, 60, 40));
    glow.Sphere(layout.night ? 0.3f : 0.5f, 4, 8);
    Show(head, glow.BuildShared(), GlowPaint(), true);
    if (!layout.night) continue;
    // The pool of light on the quay under it: the lamps light the harbour, not its paint.
    SceneObject& pool = engine.CreateObject("Pool", &lamp);
    // The pool is a child of the lamp, so -at.y brings it back to ground level. The extra 0.03
    // lifts it above the quay's painted lines, whose tops are at 0.02.
    pool.SetLocalPosition({0, -at.y + 0.03f, 0});
    Colour warm = layout.lampColour;
    warm.a = 0.8f;
    Show(pool, PoolMesh(10, warm), PoolPaint(), true);
    SceneObject& post = engine.CreateObject("Post", &lamp);
    // Halfway between the lamp and the ground: for a lamp at 6 the post is centred 3 below it and
    // 6 long, so it ends at the lamp.
    post.SetLocalPosition({0, -at.y / 2, 0});
    host::MeshBuilder m;
    m.Paint(Colour::Bytes(70, 74, 80));
    m.Cylinder(0.12f, at.y, 8);
    // The housing, centred 0.15 above the lamp, over the upper part of the glowing head.
    m.Place({0, at.y / 2 + 0.15f, 0});
    m.Box({0.7f, 0.18f, 0.5f});
    Show(post, AtNight(m.BuildShared(), true), LitPaint(), true);
  }
}

// The model of a free-mode car, sized to its hull and wheel colliders.
const CarShape& ShapeOf(const CarTuning& tuning, bool night) {
  struct Look {
    const char* car;
    Colour paint, trim;
    bool spoiler, truckBed;
  };
  static const std::array<Look, 6> kLooks = {{
      {"Coupe", Colour::Bytes(200, 30, 50), Colour::Bytes(24, 24, 28), false, false},
      {"Pickup", Colour::Bytes(40, 90, 150), Colour::Bytes(200, 200, 200), false, true},
      {"Van", Colour::Bytes(236, 236, 232), Colour::Bytes(230, 120, 30), false, false},
      {"Rally", Colour::Bytes(30, 70, 170), Colour::Bytes(250, 200, 30), true, false},
      {"Buggy", Colour::Bytes(240, 150, 20), Colour::Bytes(30, 30, 34), false, false},
      {"Roadster", Colour::Bytes(20, 130, 110), Colour::Bytes(240, 240, 236), true, false},
  }};
  // Made once per car, and kept: the car meshes are shared per shape.
  static std::array<CarShape, 6> shapes{};
  for (size_t i = 0; i < kLooks.size(); ++i) {
    // Compares the text; two const char pointers compared directly would only test their
    // addresses.
    if (std::string(kLooks[i].car) != tuning.name) continue;
    CarShape& s = shapes[i];
    // A null name marks a slot not filled yet. Once filled, it keeps the size and tint of the
    // first car that asked, so car names have to stay distinct between the day and night layouts.
    if (s.name == nullptr) {
      const Look& look = kLooks[i];
      const bool tall = tuning.hull.y > 1;  // the van: one box from nose to tail
      // The values follow CarShape's field order. A tall hull is split between two heights: the
      // van's 1.1 gives 0.66 and 0.605. Axle and track are doubled from half distances, so the
      // coupe's 1.35 becomes 2.7. The night tint goes into the colours here, which is why BuildCar
      // does not use AtNight.
      s = {look.car,
           tuning.hull.z,
           tuning.hull.x,
           tall ? tuning.hull.y * 0.6f : tuning.hull.y,
           tuning.wheelRadius * 0.55f,
           tall ? tuning.hull.z * 0.7f : tuning.hull.z * 0.45f,
           tall ? tuning.hull.y * 0.55f : 0.5f,
           tall ? -tuning.hull.z * 0.1f : (look.truckBed ? tuning.hull.z * 0.15f : -0.15f),
           tuning.wheelRadius,
           0.26f,
           tuning.axle * 2,
           tuning.track * 2 + 0.26f,
           night ? look.paint * kNightTint : look.paint,
           night ? look.trim * kNightTint : look.trim,
           look.spoiler,
           look.truckBed};
    }
    return s;
  }
  // For a name without a row in kLooks: an untinted stock shape, not sized from the tuning.
  return PlayerCarShapes()[0];
}

// A car on four wheel colliders with CarControlScript1, which the player can get into.
void BuildCar(Engine& engine, SceneObject& parent, const CarTuning& tuning, bool night) {
  SceneObject& car = engine.CreateObject(tuning.name, &parent);
  car.set_layer(host::kCarLayer);
  car.SetPosition(tuning.at);
  car.SetEulerAngles({0, tuning.heading, 0});
  host::RigidBody& body = car.Add<host::RigidBody>();
  body.set_mass(tuning.mass);
  host::BoxCollider& hull = car.Add<host::BoxCollider>();
  // The hull's underside is 0.12 above the car's origin, the height at which the wheel colliders
  // are mounted. For the coupe the centre comes to 0.12 + 0.275 = 0.395.
  hull.set_center({0, 0.12f + tuning.hull.y / 2, 0});
  hull.set_size(tuning.hull);

  CarControlScript1& script = car.Add<CarControlScript1>();
  // Below the wheel mounts and the whole hull; a low centre of mass makes the car harder to tip
  // over in turns.
  script.centerOfMass = {0, -0.25f, 0.1f};
  script.maxTorque = tuning.maxTorque;
  script.topSpeed = tuning.topSpeed;
  script.maxReverseSpeed = tuning.maxReverseSpeed;
  script.maxBrakeTorque = tuning.maxBrakeTorque;
  script.lowSpeedSteerAngle = 30;
  script.highSpeedSteerAngle = 6;
  script.lowestSteerAtSpeed = 40;
  script.gearRatio = tuning.gearRatio;

  // Member pointers let one loop fill the script's four colliders and four wheel objects. Here x
  // and z are only signs, scaled by track and axle: the coupe's front left wheel lands at (-0.8,
  // 0, 1.35).
  struct WheelSlot {
    const char* name;
    float x, z;
    host::Ref<host::WheelCollider> CarControlScript1::*collider;
    host::ObjectRef CarControlScript1::*mesh;
  };
  const std::array<WheelSlot, 4> slots = {{
      {"WheelFL", -1, 1, &CarControlScript1::WheelFL, &CarControlScript1::WheelFLTrans},
      {"WheelFR", 1, 1, &CarControlScript1::WheelFR, &CarControlScript1::WheelFRTrans},
      {"WheelRL", -1, -1, &CarControlScript1::WheelRL, &CarControlScript1::WheelRLTrans},
      {"WheelRR", 1, -1, &CarControlScript1::WheelRR, &CarControlScript1::WheelRRTrans},
  }};
  for (const WheelSlot& slot : slots) {
    const Vec3 at{slot.x * tuning.track, 0, slot.z * tuning.axle};
    SceneObject& w = engine.CreateObject(slot.name, &car);
    w.SetLocalPosition(at);
    host::WheelCollider& wheel = w.Add<host::WheelCollider>();
    wheel.radius = tuning.wheelRadius;
    script.*slot.collider = wheel;
    // A child of the car beside the collider's object, not below it, so moving or turning the
    // visible wheel leaves the collider where it is.
    SceneObject& mesh = engine.CreateObject(std::string(slot.name) + " mesh", &car);
    mesh.SetLocalPosition(at);
    script.*slot.mesh = mesh;
  }

  SceneObject& engine_object = engine.CreateObject("Engine", &car);
  host::AudioSource& sound = engine_object.Add<host::AudioSource>();
  sound.clip = {std::string(tuning.name) + " engine", 0};
  sound.loop = true;
  script.audio = sound;

  host::vehicle::Vehicle& vehicle = car.Add<host::vehicle::Vehicle>();
  vehicle.controls.emplace_back(script);
  vehicle.engineSound = sound;
  // These points are in the car's space and grow with the hull. For the coupe the driver gets out
  // at x = -1.8, which leaves 0.55 between the hull and the player's capsule of radius 0.35; the
  // cockpit view is 1.12 up, and the chase view 2.45 up and 6.65 behind.
  vehicle.exitPoint = {-(tuning.hull.x / 2 + 0.9f), 0, 0.3f};
  vehicle.cockpitPoint = {-0.35f, 0.12f + tuning.hull.y + 0.45f, 0.1f};
  vehicle.chasePoint = {0, tuning.hull.y + 1.9f, -(tuning.hull.z / 2 + 4.5f)};

  // The model's ground line sits where the wheels rest on their springs.
  CarModel model = BuildCarModel(engine, car, ShapeOf(tuning, night));
  car.Add<host::TyreMarks>();
  // For the coupe this is -0.49. The car is placed at y = 0.5, so its model starts 0.01 above the
  // ground.
  model.body->SetLocalPosition({0, -(tuning.wheelRadius + 0.15f), 0});
}

// Makes the player, the camera and the controller and links them. The controller belongs to its
// scene object; the caller only borrows the reference for wiring up buttons.
host::vehicle::SceneController& BuildPlayer(Engine& engine, const Layout& layout) {
  SceneObject& player = engine.CreateObject(free_mode::kPlayer);
  player.SetPosition(layout.spawn);
  player.SetEulerAngles({0, layout.spawnHeading, 0});
  host::RigidBody& body = player.Add<host::RigidBody>();
  body.set_isKinematic(true);
  body.set_mass(80);
  host::CapsuleCollider& capsule = player.Add<host::CapsuleCollider>();
  capsule.set_radius(0.35f);
  capsule.set_height(1.8f);
  // Half the height, which puts the player's origin at the soles; that is why spawn points have y
  // = 0.
  capsule.set_center({0, 0.9f, 0});
  player.Add<host::vehicle::Walker>();
  // The figure, facing +z: a jacket, a head with hair, and arms and legs hung from the
  // shoulders and hips that swing as it walks.
  const Colour jacket = layout.night ? Colour::Bytes(230, 120, 30) : Colour::Bytes(200, 50, 50);
  const Colour trousers = Colour::Bytes(44, 50, 70), skin = Colour::Bytes(226, 188, 156);
  SceneObject& figure = engine.CreateObject("Figure", &player);
  host::MeshBuilder torso;
  torso.Paint(jacket);
  torso.Place({0, 1.2f, 0});
  torso.RoundedBox({0.46f, 0.62f, 0.26f}, 0.06f);
  torso.Paint(trousers);
  torso.Place({0, 0.86f, 0});
  torso.Box({0.4f, 0.14f, 0.24f});
  torso.Paint(skin);
  torso.Place({0, 1.56f, 0});
  torso.Cylinder(0.06f, 0.1f, 6);
  torso.Place({0, 1.7f, 0});
  torso.Sphere(0.15f, 5, 8);
  torso.Paint(Colour::Bytes(60, 40, 30));
  torso.Place({0, 1.79f, -0.02f});
  torso.RoundedBox({0.29f, 0.1f, 0.3f}, 0.04f);
  Show(figure, AtNight(torso.BuildShared(), layout.night), LitPaint(), false);
  host::MeshBuilder arm;
  arm.Paint(jacket);
  // Drawn downwards from the origin, so the limb's own origin is the shoulder and a rotation
  // swings the arm about it.
  arm.Place({0, -0.27f, 0});
  arm.RoundedBox({0.12f, 0.56f, 0.13f}, 0.03f);
  arm.Paint(skin);
  arm.Place({0, -0.6f, 0});
  arm.Box({0.1f, 0.11f, 0.11f});
  host::MeshBuilder leg;
  leg.Paint(trousers);
  leg.Place({0, -0.4f, 0});
  leg.Box({0.16f, 0.8f, 0.18f});
  leg.Paint(Colour::Bytes(30, 28, 26));
  // The shoe ends 0.86 below the hip, the height at which the legs are attached, so the sole meets
  // the ground.
  leg.Place({0, -0.82f, 0.04f});
  leg.Box({0.17f, 0.08f, 0.27f});
  const host::MeshPtr arm_mesh = AtNight(arm.BuildShared(), layout.night);
  const host::MeshPtr leg_mesh = AtNight(leg.BuildShared(), layout.night);
  struct Limb {
    const char* name;
    Vec3 at;
    // Set for the right arm and left leg only, so each arm swings together with the leg of the
    // other side.
    bool leg, opposite;
  };
  for (const Limb& l : {Limb{"Arm L", {-0.3f, 1.48f, 0}, false, false},
                        Limb{"Arm R", {0.3f, 1.48f, 0}, false, true},
                        Limb{"Leg L", {-0.11f, 0.86f, 0}, true, true},
                        Limb{"Leg R", {0.11f, 0.86f, 0}, true, false}}) {
    SceneObject& o = engine.CreateObject(l.name, &figure);
    o.SetLocalPosition(l.at);
    Show(o, l.leg ? leg_mesh : arm_mesh, LitPaint(), false);
    auto& swing = o.Add<host::StrideSwing>();
    swing.walker = player;
    swing.opposite = l.opposite;
    swing.amplitude = l.leg ? 30 : 24;
  }

  SceneObject& camera = engine.CreateObject(free_mode::kCamera);
  AddSceneCamera(camera, 60, 1000);
  auto& controls = engine.CreateObject(free_mode::kControls).Add<host::vehicle::SceneController>();
  controls.player = player;
  controls.cameraRig = camera;
  controls.menuScene = kGarageScene;
  controls.touchScreen = kTouchScreen;
  // controls.orbitCamera: the orbit camera of the open world can join here as a third view.
  return controls;
}

// The on-screen direction buttons of touch screens: left, right, up and down.
void BuildTouchControls(Engine& engine, SceneObject& canvas,
                        host::vehicle::SceneController& controls) {
  SceneObject& panel = engine.CreateObject("TouchControls", &canvas);
  // The buttons are created and wired either way; the flag only decides whether the panel is
  // active.
  panel.SetActiveFlag(kTouchScreen);
  auto& left = engine.CreateObject("Left", &panel).Add<TouchButton>();
  auto& right = engine.CreateObject("Right", &panel).Add<TouchButton1>();
  SceneObject& up_object = engine.CreateObject("Up", &panel);
  auto& up = up_object.Add<TouchButton2>();
  // The order sets which numbered clip goes to which member, so index 0 is audioSource and index 6
  // is audioSource6.
  host::Ref<host::AudioSource>* sources[] = {&up.audioSource,  &up.audioSource1, &up.audioSource2,
                                             &up.audioSource3, &up.audioSource4, &up.audioSource5,
                                             &up.audioSource6};
  for (int i = 0; i < 7; ++i) {
    host::AudioSource& s = up_object.Add<host::AudioSource>();
    // Gives the clip just a name; GiveSoundsTheirClips fills in the sound at the end of the build
    // and keeps this name.
    s.clip = {"button engine " + std::to_string(i), 0};
    *sources[i] = s;
  }
  host::ObjectRef* bands[] = {&up.ash1, &up.ash2, &up.ash3, &up.ash4, &up.ash5};
  for (int i = 0; i < 5; ++i)
    *bands[i] = engine.CreateObject("ash" + std::to_string(i + 1), &up_object);
  SceneObject& down_object = engine.CreateObject("Down", &panel);
  auto& down = down_object.Add<TouchButton3>();
  down.GO1 = engine.CreateObject("Brake light left", &down_object);
  down.GO2 = engine.CreateObject("Brake light right", &down_object);

  // The four buttons are separate classes; PressSource::Of gives the controller one type to read
  // them through.
  controls.leftButton = host::vehicle::PressSource::Of(left);
  controls.rightButton = host::vehicle::PressSource::Of(right);
  controls.upButton = host::vehicle::PressSource::Of(up);
  controls.downButton = host::vehicle::PressSource::Of(down);
}

// The help panel at "Help/Canvas/Background", listing the controller's keys.
void BuildHelp(Engine& engine, SceneObject& sun) {
  SceneObject& help = engine.CreateObject("Help");
  SceneObject& canvas = engine.CreateObject("Canvas", &help);
  SceneObject& background = engine.CreateObject("Background", &canvas);
  background.Add<host::Image>().colour = {0, 0, 0, 0.55f};
  const char* labels[] = {"ControlText", "Enter_ExitVehicle", "StartTheVehicle",
                          "ReloadScene", "HandBrake",         "SwitchCameras",
                          "Pause"};
  for (const char* name : labels) engine.CreateObject(name, &background).Add<host::Text>();
  // The result can be used without a null check because the loop above has just made this child
  // with its Text. The other labels stay empty here.
  background.Find("ControlText")->Get<host::Text>()->text = "Controls";
  help.Add<ExampleSceneFree>().DirectionalLight = sun;
}

void BuildFreeRoam(Engine& engine, const Layout& layout) {
  SetSky(engine, layout.night);
  BuildBlocks(engine, layout);
  // BuildLights must run before BuildHelp, which dereferences this pointer.
  SceneObject* sun = nullptr;
  BuildLights(engine, layout, sun);
  SceneObject& cars = engine.CreateObject("Cars");
  for (const CarTuning& tuning : layout.cars) BuildCar(engine, cars, tuning, layout.night);
  host::vehicle::SceneController& controls = BuildPlayer(engine, layout);

  // A root object, separate from the child of the same name under Help.
  SceneObject& canvas = engine.CreateObject("Canvas");
  SceneObject& back = engine.CreateObject("BackToGarage", &canvas);
  engine.CreateObject("Label", &back).Add<host::Text>().text = "Garage";
  back.Add<host::Button>().AddListener(controls, &host::vehicle::SceneController::BackToMenu);
  BuildTouchControls(engine, canvas, controls);
  BuildHelp(engine, *sun);
  // Searches the scene for scripts, so the touch buttons must exist by now.
  GiveSoundsTheirClips(engine);
  layout::LayOutFreeModeScreen(engine);
}

}  // namespace

// Each build makes new objects from the same stored layout.
void BuildFreeMode(Engine& engine) { BuildFreeRoam(engine, Harbour()); }

void BuildFreeMode1(Engine& engine) { BuildFreeRoam(engine, Airfield()); }

}  // namespace content
