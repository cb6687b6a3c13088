#pragma once

#include "engine/core/class_info.h"

namespace game {

// On an objective marker: makes a proxy marker that stands in for it on the minimap while the
// objective is far away, and switches the proxy with its own enabled state.
class MapPoint : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MapPoint>& c);

    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::ObjectRef MapPointMidPoint;
    engine::ObjectRef MapPointMidPointInstance;
};

}  // namespace game
