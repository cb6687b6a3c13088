/*
 * Places the camera on a sphere around the target. The angles and distances live in fields between
 * frames: input changes xDeg, yDeg and desiredDistance, currentDistance eases after them, and the
 * rotation and position are then written from the result. OnFirstFrame seeds the angles from the
 * camera's own rotation, so the view starts from there.
 */
#include "game/vehicle/camera_orbit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/vehicle/angles.h"

namespace game {

void CameraOrbit::Describe(engine::ClassInfo<CameraOrbit>& c) {
    c.Field("target", &CameraOrbit::target)
        .Field("targetHeight", &CameraOrbit::targetHeight)
        .Field("distance", &CameraOrbit::distance)
        .Field("maxDistance", &CameraOrbit::maxDistance)
        .Field("minDistance", &CameraOrbit::minDistance)
        .Field("xSpeed", &CameraOrbit::xSpeed)
        .Field("ySpeed", &CameraOrbit::ySpeed)
        .Field("yMinLimit", &CameraOrbit::yMinLimit)
        .Field("yMaxLimit", &CameraOrbit::yMaxLimit)
        .Field("zoomRate", &CameraOrbit::zoomRate)
        .Field("rotationDampening", &CameraOrbit::rotationDampening)
        .Field("zoomDampening", &CameraOrbit::zoomDampening)
        .Field("xDeg", &CameraOrbit::xDeg)
        .Field("yDeg", &CameraOrbit::yDeg)
        .Field("currentDistance", &CameraOrbit::currentDistance)
        .Field("desiredDistance", &CameraOrbit::desiredDistance)
        .Field("correctedDistance", &CameraOrbit::correctedDistance);
}

void CameraOrbit::OnFirstFrame() {
    const glm::vec3 euler = Owner().EulerAngles();
    xDeg = euler.y;
    yDeg = euler.x;
    currentDistance = desiredDistance = correctedDistance = distance;
}

void CameraOrbit::OnAfterFrame() {
    if (!target) return;
    const engine::Input* input = GetWorld().Service<engine::Input>();
    const auto axis = [input](const char* name) { return input ? input->Axis(name) : 0.0f; };
    const float dt = Time().DeltaTime();
    if (input && input->PointerDown()) {
        // A drag that belongs to a button must not turn the view behind it.
        if (input->IsPointerOverUi()) return;
        // No frame time enters here: at a speed of 200, an axis value of 1 turns the view by 4
        // degrees.
        xDeg += axis("Mouse X") * xSpeed * 0.02f;
        yDeg -= axis("Mouse Y") * ySpeed * 0.02f;
    } else if (axis("Vertical") != 0.0f || axis("Horizontal") != 0.0f) {
        // Closes a share of the remaining angle each frame: a dampening of 3 and a frame of 0.02
        // seconds give 6 percent.
        xDeg = LerpAngle(Owner().EulerAngles().y, target->EulerAngles().y, rotationDampening * dt);
    }
    // Wrapping comes before the clamp: 365 becomes 5, where clamping alone would leave it at the
    // upper limit.
    if (yDeg < -360.0f) yDeg += 360.0f;
    if (yDeg > 360.0f) yDeg -= 360.0f;
    yDeg = std::clamp(yDeg, float(yMinLimit), float(yMaxLimit));
    const glm::quat orientation = engine::QuatFromEuler({yDeg, xDeg, 0.0f});

    // The zoom step grows with the distance: at distance 10, rate 40, a frame of 0.02 seconds and
    // an axis value of 0.1, it is 0.8.
    desiredDistance -= axis("Mouse ScrollWheel") * dt * float(zoomRate) * std::abs(desiredDistance);
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    correctedDistance = desiredDistance;
    // Clamp01 keeps a long frame from overshooting: 0.3 seconds times 5 counts as 1 and lands
    // exactly on the goal.
    currentDistance += (correctedDistance - currentDistance) * Clamp01(dt * zoomDampening);
    currentDistance = std::clamp(currentDistance, minDistance, maxDistance);

    Owner().SetRotation(orientation);
    // Stepping back along the view direction keeps the raised target point in the centre of the
    // view.
    Owner().SetPosition(target->Position() + glm::vec3(0.0f, targetHeight, 0.0f) -
                        orientation * glm::vec3(0.0f, 0.0f, 1.0f) * currentDistance);
}

}  // namespace game
