#pragma once

#include <string>

namespace engine {

class AssetFolder;
class Trace;

// Who the game is to the outside world: its application identifier, the link of its page in the
// app store and the link scheme of that store. All are settings (assets/config/app.json), never
// built into the code.
struct AppIdentity {
    std::string identifier;
    std::string storePageTemplate;  // "{id}" stands for the identifier
    std::string storeScheme = "market";
    std::string developerPage;  // the maker's page in the store, listing its other games

    std::string StorePage() const;

    // Reads config/app.json. A malformed file or value is traced; missing values stay empty.
    static AppIdentity Load(const AssetFolder& assets, Trace& trace);
};

}  // namespace engine
