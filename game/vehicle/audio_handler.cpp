#include "game/vehicle/audio_handler.h"

#include <string>

#include "engine/core/world.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"

namespace game {

namespace {

// Which ambient clip each level plays; -1 leaves the source as it is.
int ClipOfTask(int32_t task) {
    switch (task) {
        case 0: case 2: case 4: return 0;
        case 1: case 3: case 5: case 8: return 1;
        case 6: case 7: case 9: case 10: return 2;
        default: return -1;
    }
}

}  // namespace

void AudioHandler::OnFirstFrame() {
    const int32_t task = Prefs(GetWorld()).Get(keys::kSelectedTask);
    const int clip = ClipOfTask(task);
    if (clip < 0) return;
    if (static_cast<size_t>(clip) >= clips.size()) {
        Log().Write("AudioHandler " + Owner().Name() + ": no ambient clip " + std::to_string(clip) +
                    " for level " + std::to_string(task));
        return;
    }
    if (!audiosource) return;
    audiosource->SetClip(clips[static_cast<size_t>(clip)].Name());
    // Switching the object off and on restarts its sources with the new clip.
    Owner().SetActive(false);
    Owner().SetActive(true);
}

}  // namespace game
