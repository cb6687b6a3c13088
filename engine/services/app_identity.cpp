/*
 * Fills the application's identity from the "app" config file over built-in defaults, and builds
 * the store page link from template and identifier on each call.
 */
#include "engine/services/app_identity.h"

#include "engine/assets/asset_folder.h"
#include "engine/services/config_file.h"

namespace engine {

std::string AppIdentity::StorePage() const {
    std::string page = storePageTemplate;
    const auto at = page.find("{id}");
    // 4 is the length of "{id}": "x?id={id}" with identifier "a.b" gives "x?id=a.b", and a
    // template without the marker comes back unchanged.
    if (at != std::string::npos) page.replace(at, 4, identifier);
    return page;
}

AppIdentity AppIdentity::Load(const AssetFolder& assets, Trace& trace) {
    AppIdentity identity;
    const auto path = assets.Config("app");
    const auto json = ReadConfigFile(path, trace);
    if (!json) return identity;
    ReadSetting(*json, "applicationIdentifier", identity.identifier, path, trace);
    ReadSetting(*json, "storePage", identity.storePageTemplate, path, trace);
    ReadSetting(*json, "storeScheme", identity.storeScheme, path, trace);
    ReadSetting(*json, "developerPage", identity.developerPage, path, trace);
    return identity;
}

}  // namespace engine
