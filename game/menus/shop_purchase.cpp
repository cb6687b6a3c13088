#include "game/menus/shop_purchase.h"

#include "engine/core/world.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/menus/menu_panels.h"

namespace game::menus {

std::optional<int32_t> BuyWithShopCoins(engine::World& world, int32_t price,
                                        const engine::ObjectRef& itemButton,
                                        std::string_view boughtKey,
                                        const engine::ObjectRef& blackOut) {
    const int32_t balance = Prefs(world).Get(keys::kBusTotalCoins);
    // A negative price would pay the player: the button's argument is scene data, not trusted.
    if (price < 0) {
        world.Log().Write("shop: refused the price " + std::to_string(price) + " for " +
                          std::string(boughtKey));
        return std::nullopt;
    }
    if (balance < price) return std::nullopt;
    // A bought item stays bought; tapping it again must not take its price a second time.
    if (Prefs(world).Get(boughtKey) != 0) {
        world.Log().Write("shop: " + std::string(boughtKey) + " is bought already");
        return std::nullopt;
    }
    Show(blackOut, true);
    if (itemButton) Show(itemButton->Child(0), false);
    Prefs(world).Set(boughtKey, 1);
    Prefs(world).Set(keys::kBusTotalCoins, balance - price);
    return balance - price;
}

}  // namespace game::menus
