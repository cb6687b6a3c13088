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
#include "game/vehicle/steering_wheel_rotation.h"
#include "game/vehicle/truck_control_swich.h"
#include "game/vehicle/camera_orbit.h"
#include "game/vehicle/radar_camera_follow.h"
#include "game/vehicle/set_map_camera.h"
#include "game/vehicle/map_point.h"
#include "game/vehicle/mid_point.h"
#include "game/vehicle/boots.h"
#include "game/vehicle/myscript_for_cam.h"
#include "game/vehicle/spin_car.h"
#include "game/vehicle/wheel_rotation.h"
#include "game/vehicle/tyre.h"
#include "game/vehicle/rotation_script.h"
#include "game/vehicle/pickupnos.h"
#include "game/vehicle/bus_sound_controller.h"
#include "game/vehicle/music_manager.h"
#include "game/vehicle/audio_handler.h"
#include "game/vehicle/animation_controller.h"
#include "game/vehicle/head_lights.h"
#include "game/vehicle/nos.h"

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
    registry.Register<SteeringWheelRotation>("SteeringWheelRotation");
    registry.Register<TruckControlSwich>("TruckControlSwich");
    registry.Register<CameraOrbit>("CameraOrbit");
    registry.Register<RadarCameraFollow>("RadarCameraFollow");
    registry.Register<setMapCamera>("setMapCamera");
    registry.Register<MapPoint>("MapPoint");
    registry.Register<MidPoint>("MidPoint");
    registry.Register<Boots>("Boots");
    registry.Register<myscriptForCam>("myscriptForCam");
    registry.Register<SpinCar>("SpinCar");
    registry.Register<WheelRotation>("WheelRotation");
    registry.Register<Tyre>("Tyre");
    registry.Register<RotationScript>("RotationScript");
    registry.Register<pickupnos>("pickupnos");
    registry.Register<BusSoundController>("BusSoundController");
    registry.Register<MusicManager>("MusicManager");
    registry.Register<AudioHandler>("AudioHandler");
    registry.Register<AnimationController>("AnimationController");
    registry.Register<HeadLights>("HeadLights");
    registry.Register<nos>("nos");
}

}  // namespace game
