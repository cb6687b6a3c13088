#pragma once

#include <glm/vec4.hpp>

#include "engine/core/class_info.h"

namespace engine {

// A passing overlay, such as a camera flash: each time its object is shown, the Image on it
// keeps its authored colour for `hold` seconds and then fades out over `duration` seconds, after
// which the object hides itself. It counts real time, so a slow-motion or paused game cannot
// leave the overlay over the screen, where it would catch every press.
class UiFade : public Component {
public:
    static void Describe(ClassInfo<UiFade>& c);

    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    float hold_ = 0.0f;
    float duration_ = 0.35f;
    float elapsed_ = 0.0f;
    glm::vec4 authored_{1.0f};
    bool running_ = false;
};

}  // namespace engine
