#pragma once

#include <memory>
#include <string>

#include "engine/core/class_info.h"
#include "engine/core/sequence.h"
#include "engine/ui/progress_bar.h"

namespace engine {
class AsyncLoad;
}

namespace game {

// A loading screen with a progress bar: it loads `LevelName` in the background and lets it in
// as soon as the load is past 0.8.
class LoadingManager : public engine::Component {
public:
    static void Describe(engine::ClassInfo<LoadingManager>& c);

    void OnFirstFrame() override { startLoading(); }
    void OnFrame() override;

    void startLoading();
    void ActivateScene();

    std::string LevelName;
    engine::Ref<engine::ProgressBar> loadingSlider;
    std::shared_ptr<engine::AsyncLoad> asyncOper;

private:
    engine::Sequence Load();
};

}  // namespace game
