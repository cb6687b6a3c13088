/*
 * Carries a promotion fetch from request to screen in separate steps. StartFetch hands back a
 * shared record that the web fetch's callback fills in later, and the waiting sequence polls that
 * record's flag. A text body then goes through SplitAtLineFeeds, while a picture goes through
 * ShowFetchedPicture to reach a widget.
 */
#include "game/ads/promo_fetch.h"

#include "engine/core/world.h"
#include "engine/services/network_status.h"
#include "engine/services/picture_library.h"
#include "engine/ui/image.h"

namespace game {

std::shared_ptr<PendingFetch> StartFetch(engine::World& world, const std::string& link, engine::FetchKind kind) {
    // The caller and the callback share ownership, so a sequence that stops waiting early does not
    // leave the callback writing into freed memory.
    auto pending = std::make_shared<PendingFetch>();
    auto* fetch = world.Service<engine::WebFetch>();
    if (!fetch) {
        // Marking the record done here keeps a waiter from hanging; it sees a default-constructed
        // result.
        pending->done = true;
        return pending;
    }
    fetch->Fetch(link, kind, [pending](engine::FetchResult result) {
        // The result is stored before the flag is raised, so whoever sees `done` finds the answer
        // in place.
        pending->result = std::move(result);
        pending->done = true;
    });
    return pending;
}

bool DeviceReachable(const engine::World& world) {
    const auto* network = world.Service<engine::NetworkStatus>();
    return network && network->IsReachable();
}

// There is at least one piece, even for an empty body. For "a\nb\n" the feeds are at 1 and 3,
// giving "a" and "b"; `start` is then 4, the body's length, where substr is still valid and yields
// the last, empty piece.
std::vector<std::string> SplitAtLineFeeds(std::string_view body) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t feed = body.find('\n', start);
        if (feed == std::string_view::npos) {
            pieces.emplace_back(body.substr(start));
            return pieces;
        }
        pieces.emplace_back(body.substr(start, feed - start));
        start = feed + 1;
    }
}

void ShowFetchedPicture(engine::World& world, engine::Image& widget, const std::string& link,
                        const engine::FetchResult& result) {
    auto* pictures = world.Service<engine::PictureLibrary>();
    if (!pictures || !result.picture) return;
    // The link is part of the sprite name, so pictures from different links do not replace each
    // other in the library.
    const std::string sprite = "promo:" + link;
    // The picture goes in before the widget is given its name, so the name already has a picture
    // behind it.
    pictures->Put(sprite, result.picture);
    widget.SetSprite(sprite);
}

}  // namespace game
