/*
 * Logs the event and switches `HumanBody` on if it is set.
 */
#include "game/world/props/event_script.h"

#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void EventScript::EventOccure() {
    Log().Write("EventScript " + Owner().Name() + ": event");
    SetActiveIfSet(HumanBody, true);
}

}  // namespace game
