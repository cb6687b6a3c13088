#pragma once

#include "engine/core/class_info.h"

namespace engine {

// The player's answer to the ad-consent question, for the first-start prompt and the settings
// panel's buttons.
class AdConsentChoice : public Component {
public:
    static void Describe(ClassInfo<AdConsentChoice>& c);

    void ChoosePersonalisedAds();
    void ChooseNonPersonalisedAds();
    void AskAdConsentAgain();
};

}  // namespace engine
