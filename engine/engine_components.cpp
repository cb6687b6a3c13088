#include "engine/engine_components.h"

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_bar.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
    registry.Register<Label>("Label");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<ProgressBar>("ProgressBar");
    registry.Register<ScrollBar>("ScrollBar");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Animator>("Animator");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
