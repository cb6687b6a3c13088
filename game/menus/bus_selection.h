#pragma once

#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"
#include "engine/ui/label.h"

namespace game {

// The bus panel of the shop path: marks the chosen bus, sells buses 1 and 2 for shop coins and
// leads on to the environment panel.
class BusSelection : public engine::Component {
public:
    static void Describe(engine::ClassInfo<BusSelection>& c);

    void OnFirstFrame() override;

    void SelectBus();
    void PlayClick();
    void PurchaseBus1(int32_t price);
    void PurchaseBus2(int32_t price);
    void Close();

    std::vector<engine::ObjectRef> images;
    engine::ObjectRef LockBus1, LockBus2;
    int32_t totalCoinsCount = 0;
    engine::Ref<engine::Label> TotalCoins;
    engine::ObjectRef EnvSelection, LevelSelection, MainMenu, RotationObj, VehicleSelection3D,
        SoundImage, BlackOut, LoadingSpin, GameSounds;
    engine::ObjectRef jparcing;  // carries jsonParsing

private:
    void Purchase(int32_t price, const engine::ObjectRef& button, std::string_view key);
    void ShowBalance();
    engine::Sequence HideIcons();
};

}  // namespace game
