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
}

}  // namespace game
