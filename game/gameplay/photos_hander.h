#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"

namespace game {

// Counts the photo spots of a level; its object's children are the spots, `Photos` says which
// one is open first.
class PhotosHander : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PhotosHander>& c);

    void OnFirstFrame() override;

    void InitTargets();
    void InitPhotos();
    void UpdateTargetCount();

    std::vector<engine::ObjectRef> Photos;
    engine::ObjectRef PhotoTarget;
    int32_t currentTargetCount = 0;
    int32_t maxTargetCount = 0;
    engine::Ref<engine::Label> TargetText;
};

}  // namespace game
