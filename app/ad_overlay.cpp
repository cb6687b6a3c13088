#include "app/ad_overlay.h"

#include <optional>
#include <string>

#include "engine/services/ad_network_stand_in.h"
#include "engine/ui/ui_overlay.h"

namespace app {

namespace {

using engine::AdKind;
using engine::AdNetworkStandIn;
using engine::OverlayItem;
using engine::UiBox;

constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.14f, 1.0f};
constexpr glm::vec4 kMarker{1.0f, 0.82f, 0.1f, 1.0f};
constexpr glm::vec4 kInk{0.05f, 0.05f, 0.05f, 1.0f};
constexpr glm::vec4 kClose{0.85f, 0.18f, 0.18f, 1.0f};
constexpr glm::vec4 kBigBanner{0.95f, 0.55f, 0.15f, 1.0f};
constexpr glm::vec4 kDialog{0.2f, 0.22f, 0.3f, 1.0f};
constexpr glm::vec4 kChoice{0.25f, 0.55f, 0.9f, 1.0f};
constexpr glm::vec4 kNone{0.0f};

constexpr glm::vec2 kSmallBanner{320.0f, 50.0f};
constexpr glm::vec2 kMediumRectangle{300.0f, 250.0f};
constexpr float kCloseSize = 80.0f;
constexpr float kMargin = 16.0f;
constexpr glm::vec2 kDialogSize{600.0f, 260.0f};
constexpr glm::vec2 kChoiceSize{260.0f, 70.0f};

// The defaults describe a plain panel without text. Callers that want a button set onClick on the
// returned item before adding it.
OverlayItem Box(UiBox box, glm::vec4 color, std::string text = {}, glm::vec4 textColor = kInk,
                float fontSize = 0.0f) {
    return OverlayItem{box, color, std::move(text), textColor, fontSize, {}};
}

void AddFullScreen(AdNetworkStandIn& networks, AdKind kind, glm::vec2 canvas,
                   engine::UiOverlay& overlay) {
    overlay.SetModal(true);
    overlay.Add(Box({{0.0f, 0.0f}, canvas}, kPanel));
    const std::string title =
        std::string("TEST AD - ") + (kind == AdKind::Video ? "video" : "interstitial");
    // On a canvas 720 high the title band runs from 300 to 380 and the unit line below it from 400
    // to 440.
    overlay.Add(
        Box({{0.0f, canvas.y * 0.5f - 60.0f}, {canvas.x, 80.0f}}, kMarker, title, kInk, 56.0f));
    if (const std::string& unit = networks.Settings().Of(kind).unit; !unit.empty())
        overlay.Add(
            Box({{0.0f, canvas.y * 0.5f + 40.0f}, {canvas.x, 40.0f}}, kNone, unit, kMarker, 24.0f));
    // On a canvas 1280 wide the button starts at x 1184 and ends 16 units from the right edge.
    OverlayItem close = Box({{canvas.x - kCloseSize - kMargin, kMargin}, glm::vec2(kCloseSize)},
                            kClose, "X", glm::vec4(1.0f), 48.0f);
    // The networks are captured by reference, so they must outlive the items held by the overlay.
    close.onClick = [&networks] { networks.CloseFullScreen(); };
    overlay.Add(std::move(close));
}

void AddConsentDialog(AdNetworkStandIn& networks, glm::vec2 canvas, engine::UiOverlay& overlay) {
    const glm::vec2 at = (canvas - kDialogSize) * 0.5f;
    overlay.Add(Box({at, kDialogSize}, kDialog));
    overlay.Add(Box({at + glm::vec2(0.0f, 30.0f), {kDialogSize.x, 60.0f}}, kNone,
                    "Show personalised ads?", glm::vec4(1.0f), 32.0f));
    // The two buttons leave 600 - 520 = 80 units, shared as three equal gaps of about 26.7: left,
    // between and right.
    const float gap = (kDialogSize.x - 2.0f * kChoiceSize.x) / 3.0f;
    // The buttons' lower edge stays 40 units above the dialog's.
    const float y = at.y + kDialogSize.y - kChoiceSize.y - 40.0f;
    OverlayItem yes =
        Box({{at.x + gap, y}, kChoiceSize}, kChoice, "Personalised", glm::vec4(1.0f), 26.0f);
    yes.onClick = [&networks] { networks.SetConsent(AdNetworkStandIn::Consent::Personalised); };
    // Past two gaps and the first button: about 313.3 from the dialog's left edge, ending at
    // 573.3.
    OverlayItem no = Box({{at.x + 2.0f * gap + kChoiceSize.x, y}, kChoiceSize}, kChoice,
                         "Not personalised", glm::vec4(1.0f), 26.0f);
    no.onClick = [&networks] { networks.SetConsent(AdNetworkStandIn::Consent::NonPersonalised); };
    overlay.Add(std::move(yes));
    overlay.Add(std::move(no));
}

}  // namespace

void AdOverlay::Build(AdNetworkStandIn& networks, glm::vec2 canvas, engine::UiOverlay& overlay) {
    overlay.Clear();
    if (networks.IsBannerVisible(AdKind::Banner))
        overlay.Add(
            Box({{(canvas.x - kSmallBanner.x) * 0.5f, canvas.y - kSmallBanner.y}, kSmallBanner},
                kMarker, "TEST BANNER", kInk, 24.0f));
    if (networks.IsBannerVisible(AdKind::BigBanner))
        overlay.Add(Box({{0.0f, canvas.y - kMediumRectangle.y}, kMediumRectangle}, kBigBanner,
                        "TEST AD", kInk, 40.0f));
    if (networks.NeedsConsent()) AddConsentDialog(networks, canvas, overlay);
    if (std::optional<AdKind> kind = networks.FullScreenShowing())
        AddFullScreen(networks, *kind, canvas, overlay);
}

}  // namespace app
