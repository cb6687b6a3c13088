/*
 * Creates one audio source per authored clip on the first frame, on this component's own object.
 * The click is played here through the ButtonClick operation, while the photo source is only
 * prepared for others to play.
 */
#include "game/core/sound_controller.h"

#include "engine/core/world.h"
#include "game/core/game_constants.h"

namespace game {

void SoundController::Describe(engine::ClassInfo<SoundController>& c) {
    c.Field("ButtonAudioClip", &SoundController::ButtonAudioClip)
        .Field("photoAudioClip", &SoundController::photoAudioClip)
        .Operation("ButtonClick", &SoundController::ButtonClick);
}

// Two separate sources let the click and the photo sound overlap without swapping clips.
void SoundController::OnFirstFrame() {
    if (ButtonAudioClip.IsSet())
        ButtonAudioSource =
            engine::MakeRef(GameConstants::CreateAudioSource(ButtonAudioClip, Owner()));
    if (photoAudioClip.IsSet())
        photoAudioSource =
            engine::MakeRef(GameConstants::CreateAudioSource(photoAudioClip, Owner()));
}

void SoundController::ButtonClick() {
    // The source is null before the first frame or without a clip, and a click is then silent.
    if (ButtonAudioSource) ButtonAudioSource->Play();
}

}  // namespace game
