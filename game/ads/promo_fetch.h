#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/web_fetch.h"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace game {

// One fetch as a timed sequence waits for it: `done` turns true in the frame the answer arrives.
// Wait on it through a plain pointer (`Until([p = fetch.get()] { return p->done; })`): g++ 12
// destroys a co_await operand's captures twice, which a captured shared_ptr does not survive.
struct PendingFetch {
    bool done = false;
    engine::FetchResult result;
};

// Starts a fetch through the platform's web fetch; without one it is done at once, empty.
std::shared_ptr<PendingFetch> StartFetch(engine::World& world, const std::string& link, engine::FetchKind kind);

// Whether the device reports network reachability (false without a network service).
bool DeviceReachable(const engine::World& world);

// The pieces of a promotion file between line feeds, verbatim: a carriage return before a line
// feed stays in its piece, and a final line feed leaves one more, empty, piece.
std::vector<std::string> SplitAtLineFeeds(std::string_view body);

// Puts the fetched picture of `link` on the widget; a body that did not decode leaves it as it was.
void ShowFetchedPicture(engine::World& world, engine::Image& widget, const std::string& link,
                        const engine::FetchResult& result);

}  // namespace game
