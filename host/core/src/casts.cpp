/*
 * Decides whether a query may hit a collider, by its participation, trigger setting and layer;
 * wheel colliders are left out whatever the query asks.
 */
#include "host/casts.h"

#include "host/scene_object.h"
#include "host/wheel_collider.h"

namespace host {

bool CastQuery::Accepts(const Collider& collider) const {
  if (!collider.takesPart()) return false;
  if (collider.isTrigger() && triggers == QueryTriggers::kIgnore) return false;
  if ((LayerBit(collider.object().layer()) & layerMask) == 0) return false;
  return dynamic_cast<const WheelCollider*>(&collider) == nullptr;
}

}  // namespace host
