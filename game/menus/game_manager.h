#pragma once

#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"

namespace game {

// The in-level panels of the level-lock flow: pause, failed and complete, restart, next level
// (which opens the following level) and the way back to the start menu.
class GameManager : public engine::Component {
public:
    using Clip = engine::Asset<engine::AssetKind::SoundClip>;

    static void Describe(engine::ClassInfo<GameManager>& c);

    void OnCreate() override;

    void pauseGame();
    void resumeGame();
    void restartGame();
    void levelFailed();
    void levelComplete();
    void nextLevel();
    void backToMain();

    engine::ObjectRef pauseMenu, levelFailedMenu, levelCompleteMenu;
    Clip levelCompleteSound, levelFailSound;
    engine::Ref<engine::AudioSource> mAudioSource;

private:
    void unlockLevels(int32_t level);
    void LeaveLevel(std::string_view scene);
    void EndPanel(const engine::ObjectRef& panel, const Clip& sound);
};

}  // namespace game
