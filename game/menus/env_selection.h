#pragma once

#include <vector>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"

namespace game {

// The environment panel of the shop path: records the pick, sells environment 1 for shop coins
// and starts the level when an unlocked environment is tapped.
class EnvSelection : public engine::Component {
public:
    static void Describe(engine::ClassInfo<EnvSelection>& c);

    void OnFirstFrame() override;

    void SelectEnvNum(int32_t envNum);
    void SelectEnv(engine::GameObject* env);
    void PurchaseEnv1(int32_t price);
    void Close();

    engine::ObjectRef LockEnv1;
    int32_t totalCoinsCount = 0;
    engine::Ref<engine::Label> TotalCoins;
    engine::ObjectRef busSelection, LoadingSpin, BlackOut;
    // The level environment ("Jungle") each button stands for, by the index SelectEnvNum takes;
    // an index without one leaves the level's environment as the main path chose it.
    std::vector<int32_t> environments;

private:
    void ShowBalance();
};

}  // namespace game
