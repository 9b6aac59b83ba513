#pragma once

#include <memory>

#include "content/world/world_map.h"
#include "host/traffic/pedestrians.h"
#include "host/traffic/road_graph.h"

// The open world's traffic network, made from the world map's tables: lanes both ways along
// the roads that cars share, turns across every junction, and the pavements and crossings of
// the city and the waterfront that pedestrians walk.
namespace content {

// Roads that carry no traffic: the runway, the arena's infield (it shares a side with the
// circuit) and the promenade past the loop (crates and the drag-race barrier stand on it).
bool CarriesTraffic(const Road& road);

// Lanes, turns and junctions of `map`'s roads. Lanes keep to the right, a quarter of the road's
// width from its centre line.
std::shared_ptr<host::traffic::RoadGraph> BuildRoadGraph(const WorldMap& map);
// Pavements round the city's blocks with crossings at every junction, and the promenade along
// the quay with crossings to the far side of its road.
std::shared_ptr<host::traffic::WalkGraph> BuildWalkGraph(const WorldMap& map);

// The open world's, made once.
const std::shared_ptr<const host::traffic::RoadGraph>& OpenWorldRoads();
const std::shared_ptr<const host::traffic::WalkGraph>& OpenWorldWalks();

// How far a pavement's middle lies from the centre line of a city street, units.
inline constexpr float kPavementOffset = 9.5f;

}  // namespace content
