#include "engine/services/ad_consent_choice.h"

#include "engine/core/world.h"
#include "engine/services/ad_network_stand_in.h"

namespace engine {

namespace {
void Answer(World& world, AdNetworkStandIn::Consent consent) {
    // In a world without the ad service the answer is dropped and nothing is stored.
    if (auto* networks = world.Service<AdNetworkStandIn>()) networks->SetConsent(consent);
}
}  // namespace

void AdConsentChoice::Describe(ClassInfo<AdConsentChoice>& c) {
    c.Operation("ChoosePersonalisedAds", &AdConsentChoice::ChoosePersonalisedAds)
        .Operation("ChooseNonPersonalisedAds", &AdConsentChoice::ChooseNonPersonalisedAds)
        .Operation("AskAdConsentAgain", &AdConsentChoice::AskAdConsentAgain);
}

void AdConsentChoice::ChoosePersonalisedAds() { Answer(GetWorld(), AdNetworkStandIn::Consent::Personalised); }
void AdConsentChoice::ChooseNonPersonalisedAds() { Answer(GetWorld(), AdNetworkStandIn::Consent::NonPersonalised); }
// Reopens the question: ad loads requested from now on queue until one of the two answers above
// arrives.
void AdConsentChoice::AskAdConsentAgain() { Answer(GetWorld(), AdNetworkStandIn::Consent::Unanswered); }

}  // namespace engine
