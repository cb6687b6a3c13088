/*
 * Registers the game's components and hands the command line, without the program name, to
 * RunMain.
 */
#include <string>
#include <vector>

#include "app/all_components.h"
#include "app/run_main.h"
#include "engine/core/registry.h"

int main(int argc, char** argv) {
    engine::Registry components;
    app::RegisterAllComponents(components);
    return app::RunMain(std::vector<std::string>(argv + 1, argv + argc), components);
}
