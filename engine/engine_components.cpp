/*
 * Fills a registry with the engine's component classes, pairing each C++ type with the text name
 * it is registered under. It runs as one straight pass of calls and keeps no state of its own: the
 * registry passed in holds the whole result. A World is built on a const reference to a registry,
 * so the classes have to be registered through the caller's own non-const registry, and that
 * registry has to outlive the world. Each call names a concrete type, which is why the include
 * list grows along with the list of calls.
 */
#include "engine/engine_components.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_switch.h"
#include "engine/core/call_on_start.h"
#include "engine/core/registry.h"
#include "engine/core/show_hide.h"
#include "engine/input/touch_axis.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/car_ai_driver.h"
#include "engine/physics/character_walker.h"
#include "engine/physics/contents_watch.h"
#include "engine/physics/driving_route.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/piece_generator.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/surface.h"
#include "engine/physics/trigger_events.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/vehicle_follow_camera.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/precipitation.h"
#include "engine/render/walk_animator.h"
#include "engine/services/ad_consent_choice.h"
#include "engine/terrain/area_scatter.h"
#include "engine/terrain/road_network.h"
#include "engine/terrain/roadside_scatter.h"
#include "engine/terrain/terrain.h"
#include "engine/services/banner_interstitial_ads.h"
#include "engine/services/connectivity_probe.h"
#include "engine/services/large_banner_ads.h"
#include "engine/ui/activation_events.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/touch_steering.h"
#include "engine/ui/ui_fade.h"
#include "engine/ui/toast.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/selection_mark.h"
#include "engine/ui/ui_spinner.h"

namespace engine {

// GameObject::AddComponent<T>() asks the world's registry for the class information of T and
// returns null when there is none. A class that nobody registers therefore cannot be added that
// way, and the caller gets a null pointer rather than an error. A new engine component needs its
// include above and its line here.
void RegisterEngineComponents(Registry& registry) {
    // The text is a literal of its own, not derived from the type. Renaming a class in C++ leaves
    // its text as it was, so scenes that spell the class this way are not affected; changing the
    // text means changing the scenes that use it too.
    registry.Register<Label>("Label");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<ProgressBar>("ProgressBar");
    registry.Register<ScrollBar>("ScrollBar");
    registry.Register<UiRect>("UiRect");
    registry.Register<UiFade>("UiFade");
    registry.Register<SelectionMark>("SelectionMark");
    registry.Register<TouchSteering>("TouchSteering");
    registry.Register<Toast>("Toast");
    registry.Register<UiSpinner>("UiSpinner");
    registry.Register<ActivationEvents>("ActivationEvents");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<SoundSwitch>("SoundSwitch");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Animator>("Animator");
    registry.Register<Precipitation>("Precipitation");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<VehicleController>("VehicleController");
    registry.Register<Surface>("Surface");
    registry.Register<TriggerEvents>("TriggerEvents");
    registry.Register<CarAIDriver>("CarAIDriver");
    registry.Register<DrivingRoute>("DrivingRoute");
    registry.Register<NavAgent>("NavAgent");
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<PathFollower>("PathFollower");
    registry.Register<CharacterWalker>("CharacterWalker");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<WalkAnimator>("WalkAnimator");
    registry.Register<PieceGenerator>("PieceGenerator");
    registry.Register<VehicleFollowCamera>("VehicleFollowCamera");
    registry.Register<TouchAxis>("TouchAxis");
    registry.Register<CallOnStart>("CallOnStart");
    registry.Register<ShowHide>("ShowHide");
    registry.Register<ContentsWatch>("ContentsWatch");
    // Each call stands alone and uses nothing returned by the one before it. The neighbouring
    // lines are grouped only loosely by area, so search the whole list before adding a class.
    registry.Register<Terrain>("Terrain");
    registry.Register<RoadNetwork>("RoadNetwork");
    registry.Register<RoadsideScatter>("RoadsideScatter");
    registry.Register<AreaScatter>("AreaScatter");
    registry.Register<ConnectivityProbe>("ConnectivityProbe");
    registry.Register<BannerInterstitialAds>("BannerInterstitialAds");
    registry.Register<LargeBannerAds>("LargeBannerAds");
    registry.Register<AdConsentChoice>("AdConsentChoice");
}

}  // namespace engine
