/*
 * Small set-up steps for a scene: two components switch objects on, and one changes the render
 * settings.
 */
#include "game/world/triggers/set_up_helpers.h"

#include "engine/assets/render_settings.h"
#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void ObjectsForcFullyEnable::Enables() {
    // Called by name from the delayed call made in OnCreate.
    for (const engine::ObjectRef& object : ObjectsToEnable) SetActiveIfSet(object, true);
}

void AutoSelection::OnFirstFrame() {
    SetActiveIfSet(RotationObj, true);
}

void FrameSetting::OnFirstFrame() {
    constexpr int32_t kFramesPerSecond = 600;
    // A world without the render settings service is left as it is.
    if (auto* render = GetWorld().Service<engine::RenderSettings>())
        render->targetFrameRate = kFramesPerSecond;
}

void FrameSetting::skybox() {
    if (auto* render = GetWorld().Service<engine::RenderSettings>()) render->sky.Set("");
}

}  // namespace game
