#pragma once

#include <string>
#include <vector>

#include "host/engine.h"
#include "host/ui.h"
#include "missions/checkpoint_gate.h"

namespace content {

// What a built course hands to its mission controller.
struct Course {
  host::SceneObject* root = nullptr;        // the course, shown from entry to the end
  host::SceneObject* first_gate = nullptr;  // shown at the start
  std::vector<host::SceneObject*> gates;    // in driving order
  host::SceneObject* finish = nullptr;      // a trigger past the last gate
};

// Positions of `count` gates spread evenly along `route` (a polyline), each with the heading
// of the route there (degrees about y).
struct GatePlace {
  host::Vec3 position;
  float heading;
};
std::vector<GatePlace> PlaceAlong(const std::vector<host::Vec3>& route, int count);

// A gate's trigger is 14 units across the road, 6 high and 2 along it; its centre stands this
// far above the route.
inline constexpr float kGateLift = 2;

namespace detail {
// How a gate is drawn: an arch, the last one chequered; the finish is a chequered line.
enum class GateLook { kGate, kLastGate, kFinish };
host::SceneObject& MakeGate(host::Engine& engine, host::SceneObject& root, int number,
                            const GatePlace& place, GateLook look);
}  // namespace detail

// Builds a chain of `gate_count` gates of class Gate along `route` under a new object `name`,
// with a plain "finish" trigger after the last gate. The course and every gate start hidden:
// the mission shows the course at entry and the first gate at the start. Each gate shows the
// next; the last shows the first again and arms the finish. Every gate clears to the first gate
// (true_false, erste), so whichever gate consumes the clearing request raised at mission entry
// leaves the course with its first gate shown. `counter` is the mission's counter label
// (ignored by gates without one).
template <class Gate>
Course BuildCourse(host::Engine& engine, host::SceneObject* parent, const std::string& name,
                   const std::vector<host::Vec3>& route, int gate_count, host::Text* counter) {
  Course course;
  course.root = &engine.CreateObject(name, parent);
  std::vector<GatePlace> places = PlaceAlong(route, gate_count + 1);
  std::vector<Gate*> scripts;
  for (int i = 0; i < gate_count; ++i) {
    host::SceneObject& gate = detail::MakeGate(
        engine, *course.root, i + 1, places[i],
        i + 1 == gate_count ? detail::GateLook::kLastGate : detail::GateLook::kGate);
    Gate& script = gate.Add<Gate>();
    if constexpr (requires { script.anzahl_cylinder; }) {
      if (counter) script.anzahl_cylinder = *counter;
      script.cylinder_num = i + 1;
      script.cylinder_endzahl = gate_count;
    }
    course.gates.push_back(&gate);
    scripts.push_back(&script);
  }
  for (int i = 0; i < gate_count; ++i) {
    Gate& script = *scripts[i];
    bool last = i + 1 == gate_count;
    script.cylinder = *course.gates[last ? 0 : i + 1];
    script.true_false_not_global = last;
    script.true_false = true;
    script.erste = *course.gates[0];
    course.gates[i]->SetActiveFlag(false);  // the first one is shown at the mission's start
  }
  course.first_gate = course.gates.empty() ? nullptr : course.gates[0];
  course.finish =
      &detail::MakeGate(engine, *course.root, 0, places[gate_count], detail::GateLook::kFinish);
  course.finish->set_name("finish");
  course.root->SetActiveFlag(false);  // shown at mission entry
  return course;
}

}  // namespace content
