/*
 * Creates one proxy from the MapPointMidPoint object on the first frame, gives it this marker and
 * the player, and later only passes this component's enabled state on to it.
 */
#include "game/vehicle/map_point.h"

#include "engine/core/world.h"
#include "game/vehicle/mid_point.h"

namespace game {

void MapPoint::Describe(engine::ClassInfo<MapPoint>& c) {
    c.Field("MapPointMidPoint", &MapPoint::MapPointMidPoint)
        .Field("MapPointMidPointInstance", &MapPoint::MapPointMidPointInstance);
}

void MapPoint::OnFirstFrame() {
    // A filled instance reference means the proxy already exists, so a second is not made.
    if (!MapPointMidPoint || MapPointMidPointInstance) return;
    engine::GameObject& proxy = GetWorld().Instantiate(*MapPointMidPoint);
    proxy.SetActive(true);
    MapPointMidPointInstance = proxy.Ref();
    if (auto* mid = proxy.GetComponent<MidPoint>()) {
        mid->MapPoint = Owner().Ref();
        // A player missing here is no loss, since MidPoint searches again each frame while its
        // reference is empty.
        if (engine::GameObject* player = GetWorld().FindWithTag("Player"))
            mid->Player = player->Ref();
    }
}

void MapPoint::OnEnable() {
    if (MapPointMidPointInstance) MapPointMidPointInstance->SetActive(true);
}

void MapPoint::OnDisable() {
    if (MapPointMidPointInstance) MapPointMidPointInstance->SetActive(false);
}

}  // namespace game
