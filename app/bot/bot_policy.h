// The built-in player's choice of what to do next, on a BotView.
//
// Tables are served in order of urgency: the least patience left once the
// walk there is counted, so the group nearest to leaving is seen to first.
// Dishes and drinks count as wanted when tables wait for them beyond what the
// cook and the waiters already carry.
//
// In order, first match wins:
//   0. nothing open yet (no table, or no cooker nor drink machine: a fresh
//      level with only the truck and the starting coins): collect the coins
//      lying about, then pour whatever the wallet holds into the cheapest
//      pad that opens what is missing (a table, a cooker or drink machine),
//      else into the cheapest pad;
//   0b. the level's exit, once its stars are there and it is paid or (nearly) payable,
//      while no table is about to leave: walk onto it (paying as any pad);
//   1. carrying a dish or drink a table waits for: serve the most urgent such
//      table, unless the hands have room, that table is not about to leave
//      and a station a short way off holds more of what it (or another
//      table) still waits for: then that station first, for a mixed load.
//      Full hands serve a table even if it was passed over for now;
//   2. carrying raw food a cooker has room for: feed the cooker that needs it
//      most (its dish is ordered beyond what it holds and cooks, else the
//      least stocked, then the nearer), only its share when others want some;
//   3. carrying only things nobody takes, with full hands or for a while:
//      dump them into the nearest garbage can;
//   with room in the hands:
//   4. raw food for a cooker whose dish the most urgent table waits for and
//      that has too little left to cook: fetch it first (cooking takes a while);
//   5. pour coins into a pad (see below), while no table is anywhere near leaving;
//   6. a station holds a dish or drink a table waits for: fetch it from the
//      nearest such station, for the most urgent table that can be helped;
//   7. raw food for any cooker whose dish is ordered beyond what it holds;
//   8. coins lying about: walk over the nearest group;
//   9. pour coins into a pad;
//  10. raw food for the least stocked cooker with room on its raw pile.
//   Fetching raw food holds what the cookers want all told (kStockTarget beyond
//   their orders), as much as the hands take.
// A booster on the floor is walked into (and taken in its offer, bot_taps.cpp)
// while no table is about to leave, when it lies within kBoosterDetour of the
// cook or nothing is anywhere near urgent (after the exit's errand).
// Pouring: the exit, once its stars are there, takes every coin until it is
// paid (nothing else is bought meanwhile); then an armed worker's unlock first, whenever the wallet nearly pays for
// it (nothing else is bought while it waits); else the cheapest armed unlock or
// upgrade pad the wallet pays for or nearly pays for (kNearlyAffordsPercent of
// what is left: a partial payment is kept; at one price an unlock before an
// upgrade, then scene order). Upgrades that change nothing (a worker past the
// end of its lists) are passed over, and a new table is bought only while
// service keeps up (no group left unserved for kKeepUpSeconds).
// Anything the driver marked as avoided (it got stuck there) is passed over.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/bot/bot_view.h"

namespace bistro::app {

enum class ErrandKind { Idle, Serve, FeedCooker, Dump, FetchDish, CollectCoins, Spend, FetchRaw, TakeBooster };

const char* ErrandName(ErrandKind kind);

struct Errand {
  ErrandKind kind = ErrandKind::Idle;
  BotSpot spot;              // where to stand
  bool walkOver = false;     // coins: reach the point itself, not a volume
  FoodType food = FoodType::Burger;  // raw food to fetch or feed
  std::string forSpot;       // fetching raw: the cooker pile it is for
  int count = 0;             // fetching raw: hold this many; feeding: keep this many for other cookers
  int level = 0;             // spending: the pad's level it pays toward (an upgrade ends the errand)

  // What the driver avoids after getting stuck: the kind and the place.
  std::string Key() const { return std::string(ErrandName(kind)) + " " + spot.name; }
  // "serve Level/Table1/Pool" for the progress line.
  std::string Label() const;
};

struct BotMemory {
  std::set<std::string> avoid;  // errand keys passed over for now
  float unwantedSeconds = 0;    // how long what is carried has had no taker
  float sinceLeftUnserved = 1e9f;  // seconds since a group last left a table unserved
  std::map<std::string, bool> tablesWaiting;  // by table pool: it waited for something at the last look
};

inline constexpr float kUnwantedPatience = 20;  // seconds before unwanted items go to the bin
inline constexpr int kNearlyAffordsPercent = 80;  // of a pad's price, the wallet must hold to pour
inline constexpr float kWalkSpeed = 6;          // metres a second, to weigh a walk against patience
inline constexpr float kUrgentSeconds = 15;     // patience left (after the walk) that comes before anything else
inline constexpr float kTopUpDetour = 6;        // metres more a load may walk to take more for its table
inline constexpr int kStockTarget = 6;          // raw, cooking and cooked a cooker keeps beyond its orders
inline constexpr float kKeepUpSeconds = 180;
inline constexpr float kBoosterDetour = 5;         // metres from the cook a booster is taken on the way    // no group left unserved this long: a new table is bought

// Nothing takes customers yet: no table, or nothing to cook or pour drinks.
bool NothingOpen(const BotView& view);

Errand ChooseErrand(const BotView& view, const BotMemory& memory);
// `next` (the choice now) should replace `current` before it is done: it serves or fetches
// for a table about to leave, and `current` does something that can wait or is for a table
// with a good deal more patience.
bool Preempts(const Errand& next, const Errand& current, const BotView& view);
// The errand has nothing left to do in this view (its place is gone too).
bool ErrandDone(const Errand& errand, const BotView& view);
// Keeps the memory's account of the service up to date (call once a frame): a table that
// stops waiting with its patience run out lost its group.
void NoteService(const BotView& view, BotMemory& memory, float dt);
// Something the cook carries is wanted by a table or a cooker.
bool CarriesWanted(const BotView& view);
// The volumes that would take or give something unwanted if the cook walked through them
// on the way to the errand's place: a garbage can or a cooker's raw pile with things in
// hand, a raw pile (it fills the hands, or swaps dishes away from full ones), a station's
// ready pile of things nobody waits for (or that swaps raw food away from full hands), a
// pad that would take coins. The errand's own place is never among them.
std::vector<const BotSpot*> UnwantedOnTheWay(const BotView& view, const Errand& errand);

}  // namespace bistro::app
