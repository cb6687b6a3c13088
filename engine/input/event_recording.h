#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/assets/load_error.h"
#include "engine/platform/platform_event.h"

namespace engine {

// Reads a recording of a player's input (docs/input.md): the events of the window, frame by
// frame, for the null window to replay. Key and gamepad names are checked and spelled as events
// spell them; an error names the file and the key at fault.
std::optional<LoadError> ReadEventRecording(const std::filesystem::path& file,
                                            std::vector<RecordedEvent>& out);

}  // namespace engine
