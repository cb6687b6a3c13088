/*
 * Clamps intensity and radius on reading rather than on setting, so the fields keep whatever was
 * stored while callers get usable values: a radius of 500 reads as 80.
 */
#include "engine/render/precipitation.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kMinimumRadius = 2.0f;
constexpr float kMaximumRadius = 80.0f;

}  // namespace

void Precipitation::Describe(ClassInfo<Precipitation>& c) {
    c.Field("snow", &Precipitation::snow_)
        .Field("intensity", &Precipitation::intensity_)
        .Field("radius", &Precipitation::radius_);
}

float Precipitation::Intensity() const {
    return std::clamp(intensity_, 0.0f, 1.0f);
}

float Precipitation::Radius() const {
    return std::clamp(radius_, kMinimumRadius, kMaximumRadius);
}

}  // namespace engine
