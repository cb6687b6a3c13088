/*
 * Looks up the criminal's script once at the start, then consults its CollisionFlage when an
 * object tagged "Enemy" enters. Without such a script the display is never switched on.
 */
#include "game/world/pursuit/way_point_controler.h"

#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void WayPointControler::Describe(engine::ClassInfo<WayPointControler>& c) {
    c.Field("TimesUp", &WayPointControler::TimesUp).Field("Enemyobj", &WayPointControler::Enemyobj);
}

void WayPointControler::OnFirstFrame() {
    // Inactive criminals count too: the criminal may already have hidden itself this frame.
    EnemyScript* enemy = nullptr;
    // The predicate stores what it tests, so `enemy` keeps the match that ends the search, or null
    // if no object has the component.
    GetWorld().FindFirst(
        [&](engine::GameObject& o) { return (enemy = o.GetComponent<EnemyScript>()) != nullptr; });
    Enemyobj = engine::MakeRef(enemy);
}

void WayPointControler::OnTriggerEnter(engine::GameObject& other) {
    if (Enemyobj && !Enemyobj->CollisionFlage && other.CompareTag("Enemy"))
        SetActiveIfSet(TimesUp, true);
}

}  // namespace game
