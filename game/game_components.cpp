/*
 * Ties the game's component classes to the text names the engine's registry holds them under. Each
 * text repeats its C++ class name letter for letter, unusual spelling and lower-case initials
 * included. The fields and operations of a class are described in its own Describe, so this list
 * settles which classes can be made, not what they offer. It has to run before objects using these
 * classes are built: adding a component the world does not know gives null, the case
 * GameConstants::CreateAudioSource handles for AudioSource.
 */
#include "game/game_components.h"

#include "engine/core/registry.h"
#include "game/ads/ads_calling_manager.h"
#include "game/ads/chartboost_manager.h"
#include "game/ads/json_parsing.h"
#include "game/ads/orvix_ads.h"
#include "game/ads/test_scene_ads_calling.h"
#include "game/core/camera_view_choice.h"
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
#include "game/menus/settings_panel.h"
#include "game/menus/main_menu_buttons.h"
#include "game/menus/player_position_manager.h"
#include "game/menus/selection_manager.h"
#include "game/menus/selection_scene_handler.h"
#include "game/menus/socail_manager.h"
#include "game/menus/task_selection.h"
#include "game/menus/turntable.h"
#include "game/vehicle/steering_wheel_rotation.h"
#include "game/vehicle/truck_control_swich.h"
#include "game/vehicle/vehicle_audio.h"
#include "game/vehicle/camera_orbit.h"
#include "game/vehicle/radar_camera_follow.h"
#include "game/vehicle/set_map_camera.h"
#include "game/vehicle/map_point.h"
#include "game/vehicle/mid_point.h"
#include "game/vehicle/boots.h"
#include "game/vehicle/myscript_for_cam.h"
#include "game/vehicle/spin_car.h"
#include "game/vehicle/towed_wheel.h"
#include "game/vehicle/wheel_rotation.h"
#include "game/vehicle/tyre.h"
#include "game/vehicle/rotation_script.h"
#include "game/vehicle/pickupnos.h"
#include "game/vehicle/bus_sound_controller.h"
#include "game/vehicle/music_manager.h"
#include "game/vehicle/audio_handler.h"
#include "game/vehicle/animation_controller.h"
#include "game/vehicle/head_lights.h"
#include "game/vehicle/nitro_boost.h"
#include "game/vehicle/nos.h"
#include "game/world/driver/car_changing.h"
#include "game/world/driver/farmer_controller.h"
#include "game/world/driver/fuel_consumption.h"
#include "game/world/driver/park_chosen_vehicle.h"
#include "game/world/props/broken.h"
#include "game/world/props/destroy_after.h"
#include "game/world/props/destruction.h"
#include "game/world/props/drum.h"
#include "game/world/props/drum1.h"
#include "game/world/props/drum2.h"
#include "game/world/props/event_script.h"
#include "game/world/props/initial_object_of_lev3.h"
#include "game/world/props/instantiate_box.h"
#include "game/world/props/move_script.h"
#include "game/world/pursuit/avoid_from_traffic_script.h"
#include "game/world/pursuit/enemy_script.h"
#include "game/world/pursuit/police_car_nav_mesh.h"
#include "game/world/pursuit/police_follow_script.h"
#include "game/world/pursuit/police_success.h"
#include "game/world/pursuit/traffic_enabling_check.h"
#include "game/world/pursuit/way_point_controler.h"
#include "game/world/scene_markers.h"
#include "game/world/triggers/arrival_triggers.h"
#include "game/world/triggers/camera_on.h"
#include "game/world/triggers/collider_enter.h"
#include "game/world/triggers/destination_manager.h"
#include "game/world/triggers/set_up_helpers.h"

namespace game {

// A new component needs its header above and a line here. The compiler does not compare the type
// with the text, so a slip in the text still builds and puts the class under a name nobody asks
// for. If a class is renamed in C++, keeping its old text lets data that uses that text go on
// working.
void RegisterGameComponents(engine::Registry& registry) {
    // TestSceneAdsCalling and OrvixAds each hold a Ref to this class in `adsmanager`, so the ad
    // classes rely on this line too.
    registry.Register<AdsCallingManager>("AdsCallingManager");
    registry.Register<TestSceneAdsCalling>("TestSceneAdsCalling");
    registry.Register<OrvixAds>("OrvixAds");
    // The text keeps the class's lower-case j. Header file names are no guide to these texts: this
    // one is json_parsing.h.
    registry.Register<jsonParsing>("jsonParsing");
    registry.Register<ChartboostManager>("ChartboostManager");
    registry.Register<TruckGamePlay>("TruckGamePlay");
    // Receives the "ButtonClick" message; without this class on an object, that operation has no
    // sound source to play.
    registry.Register<SoundController>("SoundController");
    registry.Register<Timer>("Timer");
    // "Hander" is the spelling in this class and the next two, while BlackOutHandler,
    // SelectionSceneHandler and PlanHandler have the l.
    registry.Register<CheckPointHander>("CheckPointHander");
    registry.Register<PhotosHander>("PhotosHander");
    registry.Register<ObjectsHander>("ObjectsHander");
    // CheckPointController and CheckPointHander are separate classes. In the next pairs the number
    // differs as well: PhotoController beside PhotosHander, and ObjectController beside
    // ObjectsHander.
    registry.Register<CheckPointController>("CheckPointController");
    registry.Register<PhotoController>("PhotoController");
    // Lower-case p, and "Handle" without a final r.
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
    // Ends in a double l and is a different class from BlackOutHandler.
    registry.Register<BlackOutControll>("BlackOutControll");
    registry.Register<BusSelection>("BusSelection");
    registry.Register<CarMovingScript>("CarMovingScript");
    registry.Register<Turntable>("Turntable");
    // EnvSelection and JeepEnvSelection are two classes, each needing its own line.
    registry.Register<EnvSelection>("EnvSelection");
    registry.Register<EnviormentSetting>("EnviormentSetting");
    registry.Register<GameManager>("GameManager");
    registry.Register<GreenSelectedImage>("GreenSelectedImage");
    registry.Register<JeepEnvSelection>("JeepEnvSelection");
    registry.Register<LevelLockManager>("LevelLockManager");
    // The underscore belongs to the name. "MainMenu" without it is a scene name in scene_names.h,
    // and MainMenuButtons is another component.
    registry.Register<Main_Menu>("Main_Menu");
    registry.Register<SettingsPanel>("SettingsPanel");
    registry.Register<MainMenuButtons>("MainMenuButtons");
    registry.Register<PlayerPositionManager>("PlayerPositionManager");
    registry.Register<SelectionManager>("SelectionManager");
    registry.Register<SelectionSceneHandler>("SelectionSceneHandler");
    registry.Register<SocailManager>("SocailManager");
    // Works only on an object that also has a VehicleFollowCamera; elsewhere its OnCreate returns
    // without effect.
    registry.Register<CameraViewChoice>("CameraViewChoice");
    registry.Register<TaskSelection>("TaskSelection");
    registry.Register<SteeringWheelRotation>("SteeringWheelRotation");
    registry.Register<TruckControlSwich>("TruckControlSwich");
    registry.Register<CameraOrbit>("CameraOrbit");
    registry.Register<RadarCameraFollow>("RadarCameraFollow");
    // Lower-case s, while CameraOrbit and RadarCameraFollow beside it start with capitals.
    registry.Register<setMapCamera>("setMapCamera");
    registry.Register<MapPoint>("MapPoint");
    registry.Register<MidPoint>("MidPoint");
    registry.Register<Boots>("Boots");
    registry.Register<myscriptForCam>("myscriptForCam");
    registry.Register<SpinCar>("SpinCar");
    registry.Register<TowedWheel>("TowedWheel");
    // SteeringWheelRotation, WheelRotation and RotationScript are three classes with overlapping
    // names, so a search for one text can also hit another.
    registry.Register<WheelRotation>("WheelRotation");
    registry.Register<Tyre>("Tyre");
    registry.Register<RotationScript>("RotationScript");
    // pickupnos, nos and NitroBoost are three separate classes, and the first two are lower case
    // throughout.
    registry.Register<pickupnos>("pickupnos");
    registry.Register<BusSoundController>("BusSoundController");
    registry.Register<MusicManager>("MusicManager");
    registry.Register<AudioHandler>("AudioHandler");
    registry.Register<AnimationController>("AnimationController");
    registry.Register<HeadLights>("HeadLights");
    registry.Register<nos>("nos");
    // The level world: pursuit, the driver, props and scene triggers.
    registry.Register<PoliceCarNavMesh>("PoliceCarNavMesh");
    registry.Register<PoliceFollowScript>("PoliceFollowScript");
    registry.Register<PoliceSuccess>("PoliceSuccess");
    registry.Register<EnemyScript>("EnemyScript");
    registry.Register<WayPointControler>("WayPointControler");
    registry.Register<AvoidFromTrafficScript>("AvoidFromTrafficScript");
    registry.Register<TrafficEnablingCheck>("TrafficEnablingCheck");
    // PoliceLightScript and MoveToEnemyScript have no header named after them; they come from one
    // that declares several types. An include above that seems to match no line here may therefore
    // still be needed.
    registry.Register<PoliceLightScript>("PoliceLightScript");
    registry.Register<MoveToEnemyScript>("MoveToEnemyScript");
    registry.Register<FarmerController>("FarmerController");
    registry.Register<CarChanging>("CarChanging");
    registry.Register<FuelConsumption>("FuelConsumption");
    registry.Register<ParkChosenVehicle>("ParkChosenVehicle");
    // In lower case this is the class name, not a call or a keyword; destroyAfter below likewise
    // starts with a small d.
    registry.Register<destruction>("destruction");
    // Drum, Drum1 and Drum2 are distinct types with a header each, not numbered copies of one
    // class.
    registry.Register<Drum>("Drum");
    registry.Register<Drum1>("Drum1");
    registry.Register<Drum2>("Drum2");
    registry.Register<Broken>("Broken");
    registry.Register<InstantiateBox>("InstantiateBox");
    registry.Register<destroyAfter>("destroyAfter");
    registry.Register<MoveScript>("MoveScript");
    registry.Register<InitialObjectOfLev3>("InitialObjectOfLev3");
    registry.Register<EventScript>("EventScript");
    // Lev3 and Lev5 have separate classes; this one has no header of its own name, while the Lev3
    // class does.
    registry.Register<InitialObjectOfLev5>("InitialObjectOfLev5");
    // "ON" is in capitals in both the class and the text.
    registry.Register<CameraON>("CameraON");
    registry.Register<DestinationManager>("DestinationManager");
    registry.Register<ColliderEnter>("ColliderEnter");
    // Plural "Colliders" here, singular in ColliderEnter above: two classes.
    registry.Register<CollidersTouch>("CollidersTouch");
    registry.Register<PlanHandler>("PlanHandler");
    // The capital F inside "ForcFully" is part of the text, so a tidied spelling would be a
    // different name.
    registry.Register<ObjectsForcFullyEnable>("ObjectsForcFullyEnable");
    registry.Register<AutoSelection>("AutoSelection");
    registry.Register<MyAnimationControl>("MyAnimationControl");
    registry.Register<FrameSetting>("FrameSetting");
    registry.Register<CrimeScene>("CrimeScene");
    registry.Register<RaceLevController>("RaceLevController");
    registry.Register<GamehelpController>("GamehelpController");
    // The type is a class called `name`. A parameter or local variable of that name in this
    // function would hide it and break this line, so the registry parameter should not be joined
    // by one.
    registry.Register<name>("name");
    registry.Register<RealFromCriminal>("RealFromCriminal");
    registry.Register<setcom>("setcom");
    // Lower case throughout, as are `name` and `setcom` above.
    registry.Register<cameraposition>("cameraposition");
    // VehicleAudio and NitroBoost come from game/vehicle headers although they follow the level
    // world's classes, so search the whole list before adding a line.
    registry.Register<VehicleAudio>("VehicleAudio");
    registry.Register<NitroBoost>("NitroBoost");
}

}  // namespace game
