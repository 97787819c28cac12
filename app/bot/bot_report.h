// What a run reports about the game: the summary's state keys (with or
// without the bot) and the bot's part of the progress line.
#pragma once

#include <string>

#include "engine/core/field_json_fwd.h"

namespace bistro {
class World;
}

namespace bistro::app {

class Bot;

// levelNumber, coins, gems, stars, customersServed, customersLeftUnserved,
// coinsEarned, coinsGranted (rewards into the wallet), coinsPaidForFree (pads a
// video paid), tablesOpen, itemsOnPiles, customers, and what has been bought,
// read from the pads themselves (so a restored game reports the same):
//   unlocked: ["Table2Unlock", ...]  the opened unlock pads' object names, scene order
//   upgrades: {"CookerUpgrade": 2}   every upgrade pad's object name -> its level index
//                                    (a name met again: "name#<object id>")
//   staff:    ["Waiter", ...]        the active waiters' and unloaders' object names, scene order
//   customers.stuck, customers.longestStallSeconds, workers.stalled, workers.longestStallSeconds:
//                                    stalled now and the longest stall so far (StallTracker);
//                                    null when no tracker watches the world
// Reads only; creates nothing but the service totals, which every run has.
void ReportGameState(World& world, Json& state);
// Adds ReportGameState to the session's summary once per program.
void InstallGameStateReport();
// "bot: served 3, coins 41, serve at Level/Table1/Pool".
std::string BotProgress(World& world, const Bot& bot);

}  // namespace bistro::app
