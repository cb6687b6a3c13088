#pragma once

#include "engine/core/class_info.h"

namespace game {

// Two environment-button hooks the scenes bind to; neither changes anything yet.
class GreenSelectedImage : public engine::Component {
public:
    static void Describe(engine::ClassInfo<GreenSelectedImage>& c) {
        c.Operation("SelectedGreenFunction", &GreenSelectedImage::SelectedGreenFunction)
            .Operation("SelectedSnowFunction", &GreenSelectedImage::SelectedSnowFunction);
    }

    void SelectedGreenFunction() {}
    void SelectedSnowFunction() {}
};

}  // namespace game
