/*
 * Drives the player's car round the city in fixed steps of 0.02 s and measures the traffic around
 * it. TrafficRun::Run loads the world, lets it settle and moves to the city; then in each frame
 * the autopilot picks the buttons, the engine steps and Check measures the result. Problem logs
 * and counts faults without ending the drive, while the lowest and highest densities gather in
 * fields. Verdict weighs both, so it has meaning only after the drive.
 */
#include "play/autoplay_traffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "content/scenes/traffic_scene.h"
#include "content/world/world_map.h"
#include "host/colliders.h"
#include "host/traffic/pedestrians.h"
#include "host/traffic/traffic.h"
#include "host/ui.h"
#include "play/autopilot.h"
#include "play/autoplay.h"
#include "shared/format.h"
#include "vehicle/car_switcher.h"

namespace content {
namespace {

using host::SceneObject;
using host::Vec3;
using host::traffic::TrafficCar;

constexpr float kFrame = 0.02f;
// Must stay the inverse of kFrame (50 steps of 0.02 s make one second), because the durations here
// are turned into frames with it.
constexpr int kFramesPerSecond = 50;
// How long the player drives through the traffic, seconds of game time.
constexpr int kDriveSeconds = 120;
// Traffic settles for this long before the density is held to its bounds.
constexpr int kWarmUpSeconds = 10;
// Density bounds: cars within the keep radius of the player, as shares of the wanted count.
constexpr float kFewestShare = 0.7f;
// Boxes are shrunk by this much on every side before they count as overlapping: bodies in a
// hard contact touch, they do not pass into each other.
constexpr float kOverlapSlack = 0.3f;
// A car whose centre is this far beyond its road's edge has left the road.
constexpr float kRoadMargin = 1.5f;
// The autopilot's speed through the city, units per second.
constexpr float kPlayerSpeed = 13;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
std::string Whole(double v) { return shared::WholeNumberText(v); }

// A car's box seen from above.
struct Outline {
  Vec3 centre, forward, right;
  // The two half sizes are already shrunk by kOverlapSlack; bottom and top are not.
  float half_width, half_length, bottom, top;
};

// Without a box collider a car counts as 1.8 wide, 1.2 high and 4.2 long, which after the slack of
// 0.3 on each side gives half sizes of 0.6 and 1.8.
Outline OutlineOf(const SceneObject& car) {
  Outline o{};
  const auto* box = car.Get<host::BoxCollider>();
  const Vec3 size = box ? box->size() : Vec3{1.8f, 1.2f, 4.2f};
  o.centre = car.PointToWorld(box ? box->center() : Vec3{});
  o.forward = host::Normalized(Flat(car.forward()));
  // A quarter turn on the ground: forward (0, 0, 1) gives right (1, 0, 0).
  o.right = {o.forward.z, 0, -o.forward.x};
  o.half_width = size.x / 2 - kOverlapSlack;
  o.half_length = size.z / 2 - kOverlapSlack;
  o.bottom = o.centre.y - size.y / 2;
  o.top = o.centre.y + size.y / 2;
  return o;
}

// Separating axes of two rectangles on the ground, and their heights.
bool Overlap(const Outline& a, const Outline& b) {
  // Cars at different heights, such as one on a bridge and one below it, do not overlap however
  // close they look from above.
  if (a.top < b.bottom || b.top < a.bottom) return false;
  const Vec3 d = Flat(b.centre - a.centre);
  for (Vec3 axis : {a.forward, a.right, b.forward, b.right}) {
    // Half the outline's extent along the axis. Two cars of half width 0.6 heading the same way
    // reach 1.2 together across, so centres 1.3 apart sideways are clear. One such axis is enough
    // to rule an overlap out.
    auto reach = [&](const Outline& o) {
      return o.half_length * std::abs(host::Dot(o.forward, axis)) +
             o.half_width * std::abs(host::Dot(o.right, axis));
    };
    if (std::abs(host::Dot(d, axis)) > reach(a) + reach(b)) return false;
  }
  return true;
}

// The city ring the player drives: out of the city start north, east, south, west and back.
std::vector<Vec3> CityRing(int laps) {
  const std::vector<Vec3>& lap = OpenWorldMap().areas[static_cast<size_t>(MapArea::kCity)].course;
  std::vector<Vec3> route;
  for (int i = 0; i < laps; ++i) route.insert(route.end(), lap.begin(), lap.end());
  return route;
}

class TrafficRun {
 public:
  explicit TrafficRun(host::Engine& engine) : engine_(engine) {}

  int Run() {
    engine_.LoadScene(kOpenWorldScene);
    std::string missing;
    auto buttons = FindDrivingButtons(engine_, missing);
    if (!buttons) return Fail("no driving button " + missing);
    pilot_ = std::make_unique<Autopilot>(engine_, *buttons);
    // One second for the scene's start-up, before the lookups and the first button.
    Frames(kFramesPerSecond);
    auto* switcher = engine_.FindFirst<CarSwitcher>();
    traffic_ = engine_.FindFirst<host::traffic::TrafficSystem>();
    walkers_ = engine_.FindFirst<host::traffic::PedestrianSystem>();
    if (switcher == nullptr || traffic_ == nullptr || walkers_ == nullptr)
      return Fail("the open world has no car switcher, traffic or pedestrians");
    car_ = switcher->vehicles.at(switcher->m_VehicleId).get();
    if (car_ == nullptr) return Fail("no player car");
    // To the city, where the streets are busiest.
    if (!Click("Canvas/DrivingScreen/Controls/MapToggle") || !Click("Canvas/MapPanel/city") ||
        !Click("Canvas/DrivingScreen/Controls/MapToggle"))
      return false;
    Frames(kFramesPerSecond);
    Say("in the city with " + std::to_string(traffic_->cars().size()) + " traffic cars and " +
        std::to_string(walkers_->walkers().size()) + " pedestrians");

    // At 13 units a second the drive covers about 1560 units in 120 s, so four laps outlast it as
    // long as one lap is longer than 390.
    const std::vector<Vec3> route = CityRing(4);
    // Setup has run 100 frames by now. The warm-up covers 500 more, and as density is sampled at
    // multiples of ten, the first sample that counts falls on frame 610.
    const long first = frames_;
    for (int second = 0; second < kDriveSeconds; ++second) {
      for (int f = 0; f < kFramesPerSecond; ++f) {
        pilot_->Follow(*car_, route, kPlayerSpeed);
        Frame();
        Check(frames_ - first > kWarmUpSeconds * kFramesPerSecond);
      }
      if (second % 20 == 19) Report(second + 1);
    }
    pilot_->LetGo();
    return Verdict();
  }

 private:
  void Frame() {
    engine_.Step(kFrame);
    ++frames_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Calls the button's Click directly instead of tapping the screen, and steps no frame itself.
  bool Click(const std::string& path) {
    SceneObject* o = engine_.FindByPath(path);
    auto* button = o ? o->Get<host::Button>() : nullptr;
    // Fail returns 1, so comparing it with 0 gives the false this method has to return.
    if (button == nullptr || !o->activeInScene()) return Fail("cannot press " + path) == 0;
    button->Click();
    return true;
  }

  // Every frame: overlaps with the player and between cars; every few frames the road and
  // the density.
  void Check(bool settled) {
    // Fetched anew in each frame, because cars join and are removed during the drive. outlines[i]
    // belongs to cars[i].
    const std::vector<TrafficCar*> cars = traffic_->cars();
    std::vector<Outline> outlines;
    outlines.reserve(cars.size());
    for (TrafficCar* c : cars) outlines.push_back(OutlineOf(c->object()));
    const Outline player = OutlineOf(*car_);
    for (size_t i = 0; i < cars.size(); ++i) {
      // The insert runs only after an overlap and reports true only the first time, so a car that
      // stays in the player's for many frames is one problem, not one per frame.
      if (Overlap(outlines[i], player) && through_player_.insert(cars[i]).second)
        Problem(cars[i]->object().name() + " drove into the player's car");
      // Starting at i + 1 tests each pair once: 20 cars make 190 tests. The fault is booked on car
      // i.
      for (size_t j = i + 1; j < cars.size(); ++j)
        if (Overlap(outlines[i], outlines[j]) && overlapped_.insert(cars[i]).second)
          Problem(cars[i]->object().name() + " overlapped " + cars[j]->object().name());
    }
    if (frames_ % 10 != 0) return;
    const WorldMap& map = OpenWorldMap();
    int near = 0;
    for (TrafficCar* c : cars) {
      const Vec3 at = c->object().position();
      const RoadHit road = NearestRoad(map, at.x, at.z);
      // A negative index means no road was found, which counts as having left it; the 0 keeps that
      // index away from the road list. On a road 8 wide the edge is 4 + 1.5 = 5.5, so a centre 5.6
      // away is off.
      const float edge =
          road.road < 0 ? 0 : map.roads[static_cast<size_t>(road.road)].width / 2 + kRoadMargin;
      if ((road.road < 0 || road.distance > edge) && off_road_.insert(c).second)
        Problem(c->object().name() + " left the road at (" + Whole(at.x) + ", " + Whole(at.z) +
                ")");
      if (host::Distance(Flat(at), Flat(car_->position())) <= traffic_->keepRadius) ++near;
    }
    // Only the density waits for the warm-up; overlaps and cars off the road count from the first
    // frame of the drive.
    if (!settled) return;
    fewest_ = std::min(fewest_, near);
    most_ = std::max(most_, static_cast<int>(cars.size()));
    people_fewest_ = std::min(people_fewest_, static_cast<int>(walkers_->walkers().size()));
  }

  void Report(int second) {
    const auto& s = traffic_->stats();
    using host::traffic::Removal;
    auto removed = [&](Removal r) { return s.removed[static_cast<size_t>(r)]; };
    int waiting = 0, giving_way = 0, down = 0;
    for (auto* p : walkers_->walkers()) {
      waiting += p->state() == host::traffic::WalkState::kWaiting;
      giving_way += p->state() == host::traffic::WalkState::kGivingWay;
      down += p->state() == host::traffic::WalkState::kKnockedDown;
    }
    int moving = 0, queued = 0;
    float speeds = 0;
    for (TrafficCar* c : traffic_->cars()) {
      moving += c->speed() > 3;
      queued += c->waitingAtJunction();
      speeds += c->speed();
    }
    // At least 1, so that with no cars the average is 0 and not a division by zero.
    const size_t count = std::max<size_t>(1, traffic_->cars().size());
    Say(std::to_string(second) + " s: " + std::to_string(traffic_->cars().size()) +
        " traffic cars (" + std::to_string(moving) + " moving, " + std::to_string(queued) +
        " waiting at a junction, " + Whole(speeds / count * 3.6f) + " km/h on average), " +
        std::to_string(walkers_->walkers().size()) + " pedestrians (" + std::to_string(waiting) +
        " waiting at a crossing, " + std::to_string(giving_way) + " giving way, " +
        std::to_string(down) + " down); " + std::to_string(s.carContacts) + " collisions (" +
        std::to_string(s.playerContacts) + " with the player); respawns: " +
        std::to_string(s.joined) + " joined, " + std::to_string(removed(Removal::kFar)) + " far, " +
        std::to_string(removed(Removal::kStuck)) + " stuck, " +
        std::to_string(removed(Removal::kFlipped)) + " flipped, " +
        std::to_string(removed(Removal::kDeadEnd)) + " at a dead end; player at " +
        Whole(car_->position().x) + ", " + Whole(car_->position().z) + ", " +
        Whole(ForwardSpeed(*car_) * 3.6f) + " km/h");
  }

  int Verdict() {
    const int wanted = traffic_->carCount;
    // Rounded up: with 25 cars wanted, a share of 0.7 is 17.5, so 18 have to be near.
    const int fewest_allowed = static_cast<int>(std::ceil(wanted * kFewestShare));
    Say("density: " + std::to_string(fewest_) + " to " + std::to_string(most_) +
        " cars near the player (bounds " + std::to_string(fewest_allowed) + " to " +
        std::to_string(wanted) + "), at least " + std::to_string(people_fewest_) +
        " pedestrians; " + std::to_string(walkers_->knockDowns()) + " pedestrians knocked over");
    if (fewest_ < fewest_allowed || most_ > wanted)
      Problem("the traffic's density left its bounds");
    if (people_fewest_ < walkers_->count) Problem("pedestrians went missing");
    if (problems_ > 0) return Fail(std::to_string(problems_) + " traffic faults");
    Say("traffic: no car left the road, none overlapped another, none drove into the player");
    return 0;
  }

  void Problem(const std::string& what) {
    ++problems_;
    engine_.log().Error("autoplay: " + what);
  }
  int Fail(const std::string& why) {
    engine_.log().Error("autoplay: " + why);
    return 1;
  }
  void Say(const std::string& line) { content::Say(engine_, line); }

  host::Engine& engine_;
  std::unique_ptr<Autopilot> pilot_;
  SceneObject* car_ = nullptr;
  host::traffic::TrafficSystem* traffic_ = nullptr;
  host::traffic::PedestrianSystem* walkers_ = nullptr;
  long frames_ = 0;
  int problems_ = 0;
  // The minima start far above any real count, so the first sample replaces them.
  int fewest_ = 1 << 30, most_ = 0, people_fewest_ = 1 << 30;
  // Cars already reported, one set per kind of fault. The addresses are only compared, not
  // followed, because a car may have been removed since.
  std::set<const TrafficCar*> through_player_, overlapped_, off_road_;
};

}  // namespace

int RunTrafficAutoplay(host::Engine& engine) { return TrafficRun(engine).Run(); }

}  // namespace content
