#include "game/game_components.h"

#include "engine/core/registry.h"
#include "game/core/sound_controller.h"
#include "game/gameplay/check_point_controller.h"
#include "game/gameplay/check_point_hander.h"
#include "game/gameplay/object_controller.h"
#include "game/gameplay/objects_hander.h"
#include "game/gameplay/photo_camera_handle.h"
#include "game/gameplay/photo_controller.h"
#include "game/gameplay/photos_hander.h"
#include "game/gameplay/timer.h"
#include "game/gameplay/truck_game_play.h"
#include "game/gameplay/fan.h"
#include "game/gameplay/finish_point.h"
#include "game/gameplay/lev_controller_t.h"
#include "game/gameplay/level_fail.h"
#include "game/gameplay/wappoint_collision_script.h"
#include "game/menus/black_out_controll.h"
#include "game/menus/black_out_handler.h"
#include "game/menus/loading_manager.h"
#include "game/menus/loading_spin.h"

namespace game {

void RegisterGameComponents(engine::Registry& registry) {
    registry.Register<TruckGamePlay>("TruckGamePlay");
    registry.Register<SoundController>("SoundController");
    registry.Register<Timer>("Timer");
    registry.Register<CheckPointHander>("CheckPointHander");
    registry.Register<PhotosHander>("PhotosHander");
    registry.Register<ObjectsHander>("ObjectsHander");
    registry.Register<CheckPointController>("CheckPointController");
    registry.Register<PhotoController>("PhotoController");
    registry.Register<photoCameraHandle>("photoCameraHandle");
    registry.Register<ObjectController>("ObjectController");
    registry.Register<FinishPoint>("FinishPoint");
    registry.Register<LevelFail>("LevelFail");
    registry.Register<Fan>("Fan");
    registry.Register<WappointCollisionScript>("WappointCollisionScript");
    registry.Register<LevControllerT>("LevControllerT");
    registry.Register<LoadingSpin>("LoadingSpin");
    registry.Register<LoadingManager>("LoadingManager");
    registry.Register<BlackOutHandler>("BlackOutHandler");
    registry.Register<BlackOutControll>("BlackOutControll");
}

}  // namespace game
