#pragma once

#include "engine/core/class_info.h"
#include "game/gameplay/photo_camera_handle.h"
#include "game/gameplay/photos_hander.h"

namespace game {

// One photo spot. The player's arrival slows the game down and switches on the roadside camera,
// which photographs the vehicle; a moment of game time later the game speeds up again, the spot
// goes, the next one opens and the photo counts.
class PhotoController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PhotoController>& c);

    void OnFirstFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    void Reset();

    engine::Ref<photoCameraHandle> PCH;
    engine::ObjectRef camera;
    engine::ObjectRef MainCamera;
    engine::ObjectRef NextPhoto;
    bool isFinal = false;
    engine::Ref<PhotosHander> PH;
    engine::ObjectRef gameplay;
};

}  // namespace game
