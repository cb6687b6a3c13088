#pragma once

#include "engine/core/class_info.h"

namespace engine {

// Rain or snow falling around whichever camera draws, for as long as its object is active: a
// scene switches the weather by showing or hiding that object. Rain also wets the ground.
class Precipitation : public Component {
public:
    static void Describe(ClassInfo<Precipitation>& c);

    bool IsSnow() const { return snow_; }
    // 0 to 1: the share of the quality level's drops that fall, and how wet the ground looks.
    float Intensity() const;
    // Metres around the eye in which drops fall.
    float Radius() const;

private:
    bool snow_ = false;
    float intensity_ = 1.0f;
    float radius_ = 22.0f;
};

}  // namespace engine
