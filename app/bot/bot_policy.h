// The built-in player's choice of what to do next, on a BotView.
//
// In order, first match wins:
//   0. nothing open yet (no table, or no cooker nor drink machine: a fresh
//      level with only the truck and the starting coins): collect the coins
//      lying about, then pour whatever the wallet holds into the cheapest
//      pad that opens what is missing (a table, a cooker or drink machine),
//      else into the cheapest pad (see 6);
//   1. carrying a dish or drink a table still waits for: serve that table (nearest);
//   2. carrying raw food a cooker of that food has room for: feed the emptiest one;
//   3. carrying things nobody takes, with full hands or for a while: dump them
//      into the nearest garbage can;
//   with room in the hands:
//   4. a station holds a dish or drink that tables wait for and nobody carries:
//      fetch it from the nearest such station;
//   5. coins lying about: walk over the nearest group;
//   6. pour coins into the cheapest armed unlock or upgrade pad the wallet
//      pays for or nearly pays for (kNearlyAffordsPercent of what is left:
//      a partial payment is kept); at one price an unlock comes before an
//      upgrade (it opens a table or a station), then scene order;
//   7. the emptiest active cooker whose raw food some pile gives: fetch it there
//      (a pile with food before a truck bay still waiting for its truck);
//   8. otherwise stand still.
// Anything the driver marked as avoided (it got stuck there) is passed over.
#pragma once

#include <set>
#include <string>

#include "app/bot/bot_view.h"

namespace bistro::app {

enum class ErrandKind { Idle, Serve, FeedCooker, Dump, FetchDish, CollectCoins, Spend, FetchRaw };

const char* ErrandName(ErrandKind kind);

struct Errand {
  ErrandKind kind = ErrandKind::Idle;
  BotSpot spot;              // where to stand
  bool walkOver = false;     // coins: reach the point itself, not a volume
  FoodType food = FoodType::Burger;  // raw food to fetch or feed
  std::string forSpot;       // fetching raw: the cooker pile it is for
  int level = 0;             // spending: the pad's level it pays toward (an upgrade ends the errand)

  // What the driver avoids after getting stuck: the kind and the place.
  std::string Key() const { return std::string(ErrandName(kind)) + " " + spot.name; }
  // "serve Level/Table1/Pool" for the progress line.
  std::string Label() const;
};

struct BotMemory {
  std::set<std::string> avoid;  // errand keys passed over for now
  float unwantedSeconds = 0;    // how long what is carried has had no taker
};

inline constexpr float kUnwantedPatience = 20;  // seconds before unwanted items go to the bin
inline constexpr int kNearlyAffordsPercent = 80;  // of a pad's price, the wallet must hold to pour

// Nothing takes customers yet: no table, or nothing to cook or pour drinks.
bool NothingOpen(const BotView& view);

Errand ChooseErrand(const BotView& view, const BotMemory& memory);
// The errand has nothing left to do in this view (its place is gone too).
bool ErrandDone(const Errand& errand, const BotView& view);
// Something the cook carries is wanted by a table or a cooker.
bool CarriesWanted(const BotView& view);

}  // namespace bistro::app
