/*
 * Filters trigger entries by tag, then fires the `onEnter` bindings in the component's own world;
 * an empty tag skips the comparison.
 */
#include "engine/physics/trigger_events.h"

#include "engine/core/game_object.h"

namespace engine {

void TriggerEvents::Describe(ClassInfo<TriggerEvents>& c) {
    c.Field("tag", &TriggerEvents::tag).Field("onEnter", &TriggerEvents::onEnter);
}

void TriggerEvents::OnTriggerEnter(GameObject& other) {
    if (!tag.empty() && !other.CompareTag(tag)) return;
    FireAll(GetWorld(), onEnter);
}

}  // namespace engine
