// What a run reports about the game: the summary's state keys (with or
// without the bot) and the bot's part of the progress line.
#pragma once

#include <string>

#include "engine/core/field_json.h"

namespace bistro {
class World;
}

namespace bistro::app {

class Bot;

// levelNumber, coins, gems, stars, customersServed, customersLeftUnserved,
// coinsEarned, tablesOpen, itemsOnPiles. Reads only; creates nothing but the
// service totals, which every run has.
void ReportGameState(World& world, Json& state);
// Adds ReportGameState to the session's summary once per program.
void InstallGameStateReport();
// "bot: served 3, coins 41, serve at Level/Table1/Pool".
std::string BotProgress(World& world, const Bot& bot);

}  // namespace bistro::app
