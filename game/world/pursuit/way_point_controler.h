#pragma once

#include "engine/core/class_info.h"
#include "game/world/pursuit/enemy_script.h"

namespace game {

// The end of the criminal's route: an uncaught criminal arriving here shows the time's-up display.
class WayPointControler : public engine::Component {
public:
    static void Describe(engine::ClassInfo<WayPointControler>& c);

    void OnFirstFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    engine::ObjectRef TimesUp;
    engine::Ref<EnemyScript> Enemyobj;
};

}  // namespace game
