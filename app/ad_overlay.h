#pragma once

#include <glm/vec2.hpp>

namespace engine {
class AdNetworkStandIn;
class UiOverlay;
}  // namespace engine

namespace app {

// What the stand-in ad networks show, as the window draws it: a marked test ad over the whole
// canvas with a close button while a full-screen ad is up (nothing beneath can be pressed), the
// small banner at the bottom centre, the large one in the bottom-left corner, and the consent
// question as a dialog while it is unanswered. The clicks answer through the networks.
class AdOverlay {
public:
    // Rebuilds `overlay` for a canvas of `canvasSize` units from the networks' state now.
    static void Build(engine::AdNetworkStandIn& networks, glm::vec2 canvasSize,
                      engine::UiOverlay& overlay);
};

}  // namespace app
