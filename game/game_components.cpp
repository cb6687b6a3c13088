#include "game/game_components.h"

#include "engine/core/registry.h"
#include "game/ads/ads_calling_manager.h"
#include "game/ads/chartboost_manager.h"
#include "game/ads/json_parsing.h"
#include "game/ads/orvix_ads.h"
#include "game/ads/test_scene_ads_calling.h"
#include "game/core/sound_controller.h"
#include "game/gameplay/check_point_controller.h"
#include "game/gameplay/check_point_hander.h"
#include "game/gameplay/controls_help.h"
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
#include "game/menus/bus_selection.h"
#include "game/menus/car_moving_script.h"
#include "game/menus/env_selection.h"
#include "game/menus/enviorment_setting.h"
#include "game/menus/game_manager.h"
#include "game/menus/green_selected_image.h"
#include "game/menus/jeep_env_selection.h"
#include "game/menus/level_lock_manager.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_buttons.h"
#include "game/menus/player_position_manager.h"
#include "game/menus/selection_manager.h"
#include "game/menus/selection_scene_handler.h"
#include "game/menus/socail_manager.h"
#include "game/menus/task_selection.h"

namespace game {

void RegisterGameComponents(engine::Registry& registry) {
    registry.Register<AdsCallingManager>("AdsCallingManager");
    registry.Register<TestSceneAdsCalling>("TestSceneAdsCalling");
    registry.Register<OrvixAds>("OrvixAds");
    registry.Register<jsonParsing>("jsonParsing");
    registry.Register<ChartboostManager>("ChartboostManager");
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
    registry.Register<ControlsHelp>("ControlsHelp");
    registry.Register<FinishPoint>("FinishPoint");
    registry.Register<LevelFail>("LevelFail");
    registry.Register<Fan>("Fan");
    registry.Register<WappointCollisionScript>("WappointCollisionScript");
    registry.Register<LevControllerT>("LevControllerT");
    registry.Register<LoadingSpin>("LoadingSpin");
    registry.Register<LoadingManager>("LoadingManager");
    registry.Register<BlackOutHandler>("BlackOutHandler");
    registry.Register<BlackOutControll>("BlackOutControll");
    registry.Register<BusSelection>("BusSelection");
    registry.Register<CarMovingScript>("CarMovingScript");
    registry.Register<EnvSelection>("EnvSelection");
    registry.Register<EnviormentSetting>("EnviormentSetting");
    registry.Register<GameManager>("GameManager");
    registry.Register<GreenSelectedImage>("GreenSelectedImage");
    registry.Register<JeepEnvSelection>("JeepEnvSelection");
    registry.Register<LevelLockManager>("LevelLockManager");
    registry.Register<Main_Menu>("Main_Menu");
    registry.Register<MainMenuButtons>("MainMenuButtons");
    registry.Register<PlayerPositionManager>("PlayerPositionManager");
    registry.Register<SelectionManager>("SelectionManager");
    registry.Register<SelectionSceneHandler>("SelectionSceneHandler");
    registry.Register<SocailManager>("SocailManager");
    registry.Register<TaskSelection>("TaskSelection");
}

}  // namespace game
