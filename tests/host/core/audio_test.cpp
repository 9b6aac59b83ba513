// The host's audio system as a backend sees it: where the listener is, which one-shots come
// and how, what a hit sounds like, which sources start by themselves.
#include "host/audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/impact_sound.h"
#include "host/physics.h"
#include "host/ui.h"
#include "host_fixture.h"

namespace {

// Keeps what the audio system hands over at the end of each frame.
class Recorder : public host::AudioBackend {
 public:
  // One entry per Update call. Listener and clock are copied out, because the system's own values
  // move on with later frames.
  struct Heard {
    std::vector<host::OneShot> shots;
    host::Vec3 listener;
    double clock = 0;
  };
  explicit Recorder(std::vector<Heard>& heard) : heard_(heard) {}
  const char* name() const override { return "recorder"; }
  void Update(host::AudioSystem& system, std::vector<host::OneShot> shots) override {
    heard_.push_back({std::move(shots), system.listener().position, system.clock()});
  }

 private:
  // The vector belongs to the test, since the recorder itself is given away to the audio system
  // and the test still has to read what it heard.
  std::vector<Heard>& heard_;
};

class AudioTest : public test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    engine->audio().SetBackend(std::make_unique<Recorder>(heard));
  }
  host::AudioClip Clip() {
    host::AudioClip clip("tick", 0.1f);
    clip.samples = std::make_shared<const std::vector<float>>(4410, 0.5f);
    return clip;
  }
  // Joins the shots of all frames in the order they were handed over, so an index in a test
  // follows playing order.
  std::vector<host::OneShot> Shots() const {
    std::vector<host::OneShot> all;
    for (const auto& h : heard) all.insert(all.end(), h.shots.begin(), h.shots.end());
    return all;
  }
  std::vector<Recorder::Heard> heard;
};

TEST_F(AudioTest, EachFrameIsHandedOverOnceAtItsEndWithTheGameTimeSoFar) {
  Frames(3);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_DOUBLE_EQ(heard[2].clock, engine->time().unscaledTime);
  // This adds a fourth entry, so the check below compares two separate updates and not one entry
  // with itself.
  engine->audio().Update();  // again, as a loop after the frame might: no time passes
  EXPECT_DOUBLE_EQ(heard.back().clock, heard[2].clock);
}

TEST_F(AudioTest, TheListenerTakesThePlaceOfTheActiveEarsWithTheLowestRank) {
  host::SceneObject& chase = Object("Chase camera");
  chase.SetPosition({1, 2, 3});
  chase.Add<host::Ears>().rank = 0;
  host::SceneObject& intro = Object("Intro camera");
  intro.SetPosition({9, 9, 9});
  intro.Add<host::Ears>().rank = -1;
  Frames(1);
  EXPECT_EQ(heard.back().listener, (host::Vec3{9, 9, 9}));
  intro.SetActiveFlag(false);
  Frames(1);
  EXPECT_EQ(heard.back().listener, (host::Vec3{1, 2, 3}));
  chase.SetActiveFlag(false);
  // Moved after being switched off: a listener still following this camera would end up at 5, 5,
  // 5.
  chase.SetPosition({5, 5, 5});
  Frames(1);
  EXPECT_EQ(heard.back().listener, (host::Vec3{1, 2, 3})) << "no ears: it stays where it was";
}

TEST_F(AudioTest, AButtonClicksAsAnInterfaceSoundOnlyWithAClip) {
  host::SceneObject& o = Object("Button");
  auto& button = o.Add<host::Button>();
  Frames(1);
  // No clip is set yet, so this click must leave no shot; the single shot counted below comes from
  // the second click.
  button.Click();
  button.clickSound = Clip();
  button.Click();
  Frames(1);
  const auto shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0].interface);
  EXPECT_EQ(shots[0].clip.name, "tick");
}

TEST_F(AudioTest, AHitSoundsByItsStrengthAndNotAgainTooSoon) {
  host::ImpactSound impact;
  struct Case {
    float speed;
    float volume;
  };
  // Volume is 0 below 2 units/s, then climbs evenly from 0.15 at 2 to 1 at 18 and stays there.
  // Speed 10 is halfway, giving 0.15 + 0.85 * 0.5 = 0.575.
  for (const Case& c :
       {Case{1.9f, 0}, Case{2, 0.15f}, Case{10, 0.15f + 0.85f * 0.5f}, Case{18, 1}, Case{60, 1}})
    EXPECT_NEAR(impact.VolumeOf(c.speed), c.volume, 1e-5f) << c.speed << " units/s";

  host::SceneObject& car = Object("Car");
  auto& sound = car.Add<host::ImpactSound>();
  sound.clip = Clip();
  host::SceneObject& wall = Object("Wall");
  auto& collider = wall.Add<host::BoxCollider>();
  Frames(1);
  // Calls the collision handler directly, so the speed is exact and no physics step has to produce
  // the contact.
  auto hit = [&](float speed) { sound.onCollision(host::Contact{wall, collider, {speed, 0, 0}}); };
  hit(18);
  hit(18);     // the same scrape, a step later
  Frames(30);  // half a second
  hit(6);
  hit(1);  // a touch
  Frames(1);
  const auto shots = Shots();
  // Of four hits two sound: the repeat at 18 comes too soon, and speed 1 is under the threshold.
  // The hit at 6 has volume 0.15 + 0.85 * 0.25 = 0.3625.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FLOAT_EQ(shots[0].volume, 1);
  EXPECT_LT(shots[1].volume, shots[0].volume);
  EXPECT_FALSE(shots[0].interface) << "heard from the car";
}

TEST_F(AudioTest, ASourceThatPlaysWhenActiveStartsWithEveryCopyOfItsTemplate) {
  host::SceneObject& templates = Object("Templates");
  // Switching off the parent is enough to silence the car below it, whose own flag is never
  // touched. Even an explicit Play is refused there.
  templates.SetActiveFlag(false);
  host::SceneObject& car = Object("Traffic car", &templates);
  auto& hum = car.Add<host::AudioSource>();
  hum.loop = true;
  hum.playsWhenActive = true;
  hum.Play();
  EXPECT_FALSE(hum.playing()) << "a template stays silent";
  // The copy must not stay silenced by the inactive parent. Nothing calls Play on it, so its sound
  // comes from playsWhenActive alone, both here and after it is switched off and on again.
  host::SceneObject& copy = engine->Copy(car);
  EXPECT_TRUE(copy.Get<host::AudioSource>()->playing());
  copy.SetActiveFlag(false);
  EXPECT_FALSE(copy.Get<host::AudioSource>()->playing());
  copy.SetActiveFlag(true);
  EXPECT_TRUE(copy.Get<host::AudioSource>()->playing());
}

}  // namespace
