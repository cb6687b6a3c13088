#pragma once

#include <cstdint>
#include <string>

namespace app {

class GameSession;

// One number for the whole state a run ends in: every object's path, activity and world
// transform (the exact bits), every value in the settings store and every trace line. Two runs
// that end alike give the same number; any difference anywhere gives another.
uint64_t StateHash(GameSession& game);
std::string HashText(uint64_t hash);

}  // namespace app
