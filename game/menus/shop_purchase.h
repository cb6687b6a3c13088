#pragma once

#include <optional>
#include <string_view>

#include "engine/core/ref.h"

namespace engine {
class World;
}

namespace game::menus {

// One purchase with shop coins: refused when the balance is below the price or the item is
// bought already; otherwise it covers the screen, takes the lock mark (first child) off the
// item's button, stores the item as bought and pays. Answers the new balance, or nothing when
// the purchase was refused.
std::optional<int32_t> BuyWithShopCoins(engine::World& world, int32_t price,
                                        const engine::ObjectRef& itemButton,
                                        std::string_view boughtKey,
                                        const engine::ObjectRef& blackOut);

}  // namespace game::menus
