#include "engine/render/camera.h"

namespace engine {

void Camera::Describe(ClassInfo<Camera>& c) {
    c.Field("fieldOfView", &Camera::fieldOfView_)
        .Field("viewport", &Camera::viewport_)
        .Field("depth", &Camera::depth_);
}

}  // namespace engine
