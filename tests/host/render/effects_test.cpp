// The renderer's particles and ground marks: emitters send what they are asked for, particles
// and marks live their time and no longer, neither grows past its bound, and a scene that goes
// takes them with it.
#include <gtest/gtest.h>

#include "host/render/effects.h"
#include "render_fixture.h"

namespace {

using host::Vec3;

class EffectsTest : public test::RenderTest {
 protected:
  host::Effects& effects() { return renderer().effects; }
  host::ParticleEmitter& AddEmitter() {
    host::SceneObject& o = Object("Emitter");
    auto& e = o.Add<host::ParticleEmitter>();
    e.look.life = 0.5f;
    return e;
  }
};

TEST_F(EffectsTest, AnEmitterSendsItsRateWhileOnAndItsParticlesDieAtTheEndOfTheirLife) {
  AddCamera();
  host::ParticleEmitter& e = AddEmitter();
  e.rate = 30;
  bool on = true;
  e.when = [&](host::SceneObject&) { return on; };
  Frames(15);  // a quarter of a second: 7 or 8 particles, none old enough to go
  EXPECT_NEAR(static_cast<int>(effects().particleCount()), 7, 1);
  on = false;
  Frames(31);  // past the last one's half second
  EXPECT_EQ(effects().particleCount(), 0u);
  // A burst comes once each time the condition turns true.
  e.burst = 12;
  on = true;
  Frames(3);
  EXPECT_EQ(effects().particleCount(), 12u);
}

TEST_F(EffectsTest, ParticlesAndMarksStayWithinTheirBoundsTheOldestGoingFirst) {
  AddCamera();
  host::ParticleLook look;
  look.life = 100;
  for (size_t i = 0; i < host::Effects::kMaxParticles + 50; ++i)
    effects().Emit(look, {0, 0, static_cast<float>(i)}, {});
  EXPECT_EQ(effects().particleCount(), host::Effects::kMaxParticles);
  for (size_t i = 0; i < host::Effects::kMaxMarks + 50; ++i)
    effects().Mark({0, 0, static_cast<float>(i)}, {0, 0, i + 0.5f}, {0, 1, 0}, 0.3f,
                   host::Colour::Black());
  EXPECT_EQ(effects().markCount(), host::Effects::kMaxMarks);
  host::Mesh marks;
  effects().BuildMarks(marks);
  // The first 50 pieces went: the nearest piece left starts at z = 50.
  EXPECT_NEAR(marks.LocalBounds().min.z, 50, 1e-3f);
  EXPECT_EQ(marks.triangleCount(), 2 * host::Effects::kMaxMarks);
  // Every piece faces up.
  for (size_t t = 0; t < marks.indices.size(); t += 3) {
    Vec3 a = marks.positions[marks.indices[t]], b = marks.positions[marks.indices[t + 1]],
         c = marks.positions[marks.indices[t + 2]];
    ASSERT_GT(-host::Cross(b - a, c - a).y, 0) << t;
  }
}

TEST_F(EffectsTest, MarksFadeAndGoAfterTheirTimeAndALoadedSceneStartsWithout) {
  host::Camera& camera = AddCamera();
  effects().Mark({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.3f, host::Colour::Black());
  effects().Emit(host::ParticleLook{}, {}, {});
  Frames(static_cast<int>(60 * host::Effects::kMarkLife * 0.9f));
  host::Mesh fading;
  effects().BuildMarks(fading);
  ASSERT_FALSE(fading.colours.empty());
  EXPECT_LT(fading.colours[0].a, 0.7f);  // of 1
  EXPECT_GT(fading.colours[0].a, 0.1f);
  Frames(60 * static_cast<int>(host::Effects::kMarkLife * 0.2f));
  EXPECT_EQ(effects().markCount(), 0u);
  effects().Mark({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.3f, host::Colour::Black());
  engine->Destroy(camera.object());
  Frames(1);
  EXPECT_EQ(effects().markCount(), 0u);
}

}  // namespace
