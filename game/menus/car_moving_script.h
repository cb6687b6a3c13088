#pragma once

#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace game {

// The vehicle carousel: one vehicle at a time, the shown one chosen at once when it is unlocked,
// a locked one bought with vehicle coins.
class CarMovingScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CarMovingScript>& c);

    void OnFirstFrame() override;

    void MoveLeft();
    void MoveRight();
    void unlockCar();
    void DontHaveEnoughCoins();
    void Onpointleft_Move();
    void OFFpointleft_Move();
    void OnpointRight_Move();
    void OFFnpointRight_Move();

    std::vector<engine::ObjectRef> Cars, CarDetails;
    std::vector<int32_t> CarCoins;
    int32_t num = 0;
    int32_t carCoinsCont = 0;
    int32_t BusConter = 0;
    int32_t coins = 0;
    engine::Ref<engine::Label> coinsText;
    engine::ObjectRef playButton, unlockButton, DontEnoughCoins, DonthavecoinsButton,
        DontHaveEnoughCoin, RotationObj;
    engine::Ref<engine::Image> Left_move, Right_Move;
    engine::ObjectRef jparcing;  // carries jsonParsing

private:
    static constexpr int32_t kLastPosition = 10;

    void Step(int32_t by);
    void CheckShownVehicle();
    int32_t ShownPrice() const;
    engine::Sequence HideIcons();
    engine::Sequence NotEnough();
};

}  // namespace game
