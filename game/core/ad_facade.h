#pragma once

#include "engine/core/ref.h"

namespace game {

// The one ad facade of the run, as the screens that ask for ads find it: the facade fills the
// slot (in World::Shared) when it is created, and the callers send it its operations by name
// ("showAdds", "ShowBigBanner", "HideBigBanner", ...). A run without a facade leaves it empty,
// and the callers skip their ad calls.
struct AdFacadeSlot {
    engine::ObjectRef facade;
};

}  // namespace game
