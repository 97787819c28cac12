/*
 * Ranks what the cook could do in one view and decides when a chosen errand is used up.
 * ChooseErrand runs its rules from top to bottom, and an Idle result from a helper means that rule
 * found nothing and the next may try. ErrandDone finds the errand's place again by name, because
 * pointers into an earlier view do not carry over. Both use the same tests of what is wanted, so
 * choosing and finishing agree on what counts as useful. No state is kept here; avoided places and
 * waiting time arrive in BotMemory.
 */
#include "app/bot/bot_policy.h"

#include <cstdint>
#include <functional>
#include <limits>

#include "app/bot/bot_steering.h"

namespace bistro::app {
namespace {

// A missing food reads as 0, and unlike operator[] the lookup adds no entry.
int Get(const std::map<FoodType, int>& m, FoodType f) {
  auto it = m.find(f);
  return it == m.end() ? 0 : it->second;
}

float Dist(const BotView& v, const BotSpot& s) { return BotSteering::FlatDistance(v.cook, s.centre); }

// Builds a real Errand so the key has exactly the text Bot::Avoid stored. The kind is part of it,
// so a place avoided for one kind stays open to another.
bool Avoided(const BotMemory& m, ErrandKind kind, const BotSpot& spot) {
  Errand e;
  e.kind = kind;
  e.spot = spot;
  return m.avoid.count(e.Key()) > 0;
}

// Leaves food, level and forSpot at their defaults. Callers must set those that ErrandDone reads
// for the kind, or the errand may end at once or too late.
Errand Make(ErrandKind kind, const BotSpot& spot) {
  Errand e;
  e.kind = kind;
  e.spot = spot;
  return e;
}

// The nearest of `items` that `fits`; strictly nearer wins, so the first in scene order breaks ties.
template <class T, class Fits, class SpotOfItem>
const T* Nearest(const BotView& v, const std::vector<T>& items, Fits fits, SpotOfItem spotOf) {
  // Stays null when nothing fits; otherwise the result points into items, which must outlive its
  // use.
  const T* best = nullptr;
  float bestDist = std::numeric_limits<float>::infinity();
  for (const T& item : items) {
    if (!fits(item)) continue;
    const float d = Dist(v, spotOf(item));
    if (d < bestDist) {
      best = &item;
      bestDist = d;
    }
  }
  return best;
}

bool TableTakesCarried(const BotView& v, const BotTable& t) {
  for (const auto& [food, count] : v.carriedCooked)
    if (count > 0 && Get(t.wants, food) > 0) return true;
  return false;
}

// Needs both the right food in hand and a free place, so a full cooker stops counting even while
// the cook still holds its food.
bool CookerTakesCarried(const BotView& v, const BotCooker& c) {
  return Get(v.carriedRaw, c.food) > 0 && c.rawCount < c.rawMax;
}

// The table served first: the one nearest to paying (fewest items still to
// bring, then the least patience left). Spreading dishes over every table
// finishes none of them before their patience runs out.
const BotTable* Focus(const BotView& v) {
  const BotTable* best = nullptr;
  for (const BotTable& t : v.tables) {
    if (t.wants.empty()) continue;
    // A table missing 1 item beats one missing 3, however impatient the latter is. Patience
    // decides between equal totals, and on a full tie the earlier table stays.
    if (!best || Total(t.wants) < Total(best->wants) ||
        (Total(t.wants) == Total(best->wants) && t.patience < best->patience))
      best = &t;
  }
  return best;
}

// Dishes and drinks that tables (or only `focus`) wait for beyond what the cook already carries.
std::map<FoodType, int> Demand(const BotView& v, const BotTable* focus = nullptr) {
  // The focus is matched by address, so it must point into v.tables and not at a copy.
  std::map<FoodType, int> d;
  for (const BotTable& t : v.tables)
    if (!focus || &t == focus)
      for (const auto& [food, count] : t.wants) d[food] += count;
  // Subtracted once after summing, so one carried dish cannot cover two tables: wants of 2 and 1
  // with 2 in hand leave 1.
  for (auto& [food, count] : d) count -= Get(v.carriedCooked, food);
  // Covered foods are removed so that an empty map means nothing is left to fetch.
  std::erase_if(d, [](const auto& p) { return p.second <= 0; });
  return d;
}

bool Supplies(const std::map<FoodType, int>& pile, const std::map<FoodType, int>& demand) {
  for (const auto& [food, count] : pile)
    if (count > 0 && Get(demand, food) > 0) return true;
  return false;
}

// A station pile that holds ready dishes or drinks.
struct ReadyPile {
  const BotSpot* spot;
  const std::map<FoodType, int>* items;
};

// The entries borrow from v and are valid only while that view lives.
std::vector<ReadyPile> ReadyPiles(const BotView& v) {
  std::vector<ReadyPile> out;
  for (const BotCooker& c : v.cookers) out.push_back({&c.cookedPile, &c.cooked});
  for (const BotDrinkMachine& d : v.drinkMachines) out.push_back({&d.filledPile, &d.filled});
  return out;
}

const BotTable* FindTable(const BotView& v, const std::string& name) {
  for (const BotTable& t : v.tables)
    if (t.pool.name == name) return &t;
  return nullptr;
}

// The raw pile's name identifies the cooker, both as the place of a feeding errand and as forSpot
// when fetching raw food.
const BotCooker* FindCookerByRawPile(const BotView& v, const std::string& name) {
  for (const BotCooker& c : v.cookers)
    if (c.rawPile.name == name) return &c;
  return nullptr;
}

// 3 of 12 gives 0.25. A cooker with no capacity counts as full, which avoids a division by zero
// and ranks it last.
float Fill(const BotCooker& c) { return c.rawMax > 0 ? static_cast<float>(c.rawCount) / c.rawMax : 1.0f; }

// The nearest coin group not avoided; Idle when none.
Errand CollectCoins(const BotView& v, const BotMemory& m) {
  const BotCoinGroup* coins = nullptr;
  float coinDist = std::numeric_limits<float>::infinity();
  for (const BotCoinGroup& g : v.coinGroups) {
    Errand e;
    e.kind = ErrandKind::CollectCoins;
    // The key is made of kind and name only, so the position can be left out for this check.
    e.spot.name = g.name;
    if (m.avoid.count(e.Key())) continue;
    const float d = BotSteering::FlatDistance(v.cook, g.at);
    if (d < coinDist) {
      coins = &g;
      coinDist = d;
    }
  }
  if (!coins) return {};
  Errand e;
  e.kind = ErrandKind::CollectCoins;
  e.walkOver = true;
  e.spot.name = coins->name;
  // A box of no size at the coin itself; walkOver makes Bot::Inside judge arrival by distance
  // instead.
  e.spot.centre = e.spot.min = e.spot.max = coins->at;
  return e;
}

bool NearlyAffords(int coins, int cost) {
  // Whole numbers avoid rounding, and 64 bits keep the products from overflowing. For a price of
  // 100, 80 coins pass (8000 against 8000) and 79 do not.
  return coins > 0 && int64_t{coins} * 100 >= int64_t{cost} * kNearlyAffordsPercent;
}

// The cheapest pad to pour into: one the wallet nearly pays for or, with `anyPrice`, any while
// the wallet holds a coin; with `opens`, only those that open what `opens` accepts. At one
// price an unlock beats an upgrade; then the first listed.
Errand ChooseSpend(const BotView& v, const BotMemory& m, bool anyPrice,
                   const std::function<bool(BotOpens)>& opens = nullptr) {
  const BotSpendTarget* best = nullptr;
  for (const BotSpendTarget& s : v.spendTargets) {
    if (s.cost <= 0 || v.coins <= 0 || Avoided(m, ErrandKind::Spend, s.spot)) continue;
    if (!anyPrice && !NearlyAffords(v.coins, s.cost)) continue;
    if (opens && !opens(s.opens)) continue;
    if (!best || s.cost < best->cost ||
        (s.cost == best->cost && s.kind == BotSpendKind::Unlock && best->kind == BotSpendKind::Upgrade))
      best = &s;
  }
  if (!best) return {};
  Errand e = Make(ErrandKind::Spend, best->spot);
  // The level is remembered so that ErrandDone notices when the pad has moved on to the next one.
  e.level = best->level;
  return e;
}

}  // namespace

bool NothingOpen(const BotView& v) { return v.tables.empty() || (v.cookers.empty() && v.drinkMachines.empty()); }

const char* ErrandName(ErrandKind kind) {
  // These names are also part of Errand::Key, so they must stay distinct or avoiding one kind
  // would block another at the same place.
  switch (kind) {
    case ErrandKind::Idle: return "idle";
    case ErrandKind::Serve: return "serve";
    case ErrandKind::FeedCooker: return "feed";
    case ErrandKind::Dump: return "dump";
    case ErrandKind::FetchDish: return "fetch-dish";
    case ErrandKind::CollectCoins: return "collect-coins";
    case ErrandKind::Spend: return "spend";
    case ErrandKind::FetchRaw: return "fetch-raw";
  }
  return "?";
}

std::string Errand::Label() const {
  std::string s = ErrandName(kind);
  if (!spot.name.empty()) s += " at " + spot.name;
  return s;
}

// Ignores avoided places: a dish wanted only by an avoided table still counts as wanted, so the
// time toward dumping it does not build up.
bool CarriesWanted(const BotView& v) {
  for (const BotTable& t : v.tables)
    if (TableTakesCarried(v, t)) return true;
  for (const BotCooker& c : v.cookers)
    if (CookerTakesCarried(v, c)) return true;
  return false;
}

Errand ChooseErrand(const BotView& v, const BotMemory& m) {
  if (!v.hasCook) return {};
  // When there are neither coins to collect nor a pad to pay, control falls through to the
  // ordinary rules below.
  if (NothingOpen(v)) {
    if (Errand e = CollectCoins(v, m); e.kind != ErrandKind::Idle) return e;
    // What is missing first (a table, a kitchen station), then anything.
    const bool noTable = v.tables.empty(), noKitchen = v.cookers.empty() && v.drinkMachines.empty();
    auto missing = [&](BotOpens o) {
      return (noTable && o == BotOpens::Table) || (noKitchen && o == BotOpens::Kitchen);
    };
    if (Errand e = ChooseSpend(v, m, true, missing); e.kind != ErrandKind::Idle) return e;
    if (Errand e = ChooseSpend(v, m, true); e.kind != ErrandKind::Idle) return e;
  }
  auto spotOfTable = [](const BotTable& t) -> const BotSpot& { return t.pool; };

  const BotTable* focus = Focus(v);
  // The focus table is tried before distance matters, so the cook may pass a nearer table to
  // finish this one.
  if (focus && TableTakesCarried(v, *focus) && !Avoided(m, ErrandKind::Serve, focus->pool))
    return Make(ErrandKind::Serve, focus->pool);
  if (const BotTable* t = Nearest(
          v, v.tables, [&](const BotTable& x) { return TableTakesCarried(v, x) && !Avoided(m, ErrandKind::Serve, x.pool); },
          spotOfTable))
    return Make(ErrandKind::Serve, t->pool);

  const BotCooker* feed = nullptr;
  for (const BotCooker& c : v.cookers) {
    if (!CookerTakesCarried(v, c) || Avoided(m, ErrandKind::FeedCooker, c.rawPile)) continue;
    // Fill comes first and distance only breaks ties, so a far empty cooker is fed before a near
    // one that is half full.
    if (!feed || Fill(c) < Fill(*feed) || (Fill(c) == Fill(*feed) && Dist(v, c.rawPile) < Dist(v, feed->rawPile)))
      feed = &c;
  }
  if (feed) {
    Errand e = Make(ErrandKind::FeedCooker, feed->rawPile);
    e.food = feed->food;
    return e;
  }

  // Reached when nothing in hand can be delivered to a place that is not avoided. Full hands go to
  // a can at once; otherwise the cook keeps its load until kUnwantedPatience has passed.
  if (v.carried > 0 && (v.full() || m.unwantedSeconds >= kUnwantedPatience))
    if (const BotSpot* bin = Nearest(
            v, v.garbageCans, [&](const BotSpot& s) { return !Avoided(m, ErrandKind::Dump, s); },
            [](const BotSpot& s) -> const BotSpot& { return s; }))
      return Make(ErrandKind::Dump, *bin);

  // Full hands with no can to go to end the search here, before coins and pads are considered.
  if (v.full()) return {};

  // What the focus table waits for first, then what any table does.
  for (const std::map<FoodType, int>& demand : {Demand(v, focus), Demand(v)}) {
    // An empty demand for the focus table means its dishes are already in hand, so the second pass
    // looks at what the other tables lack.
    if (demand.empty()) continue;
    const std::vector<ReadyPile> piles = ReadyPiles(v);
    if (const ReadyPile* p = Nearest(
            v, piles,
            [&](const ReadyPile& r) { return Supplies(*r.items, demand) && !Avoided(m, ErrandKind::FetchDish, *r.spot); },
            [](const ReadyPile& r) -> const BotSpot& { return *r.spot; }))
      return Make(ErrandKind::FetchDish, *p->spot);
  }

  if (Errand e = CollectCoins(v, m); e.kind != ErrandKind::Idle) return e;
  if (Errand e = ChooseSpend(v, m, false); e.kind != ErrandKind::Idle) return e;

  std::vector<const BotCooker*> hungry;
  for (const BotCooker& c : v.cookers)
    if (c.rawCount < c.rawMax) hungry.push_back(&c);
  // Stable, so equally full cookers keep the order of the view and the choice does not jump
  // between frames.
  std::stable_sort(hungry.begin(), hungry.end(), [](const BotCooker* a, const BotCooker* b) { return Fill(*a) < Fill(*b); });
  for (const BotCooker* c : hungry) {
    auto fits = [&](bool stocked) {
      // stocked is captured by value because the outer lambda's parameter is gone by the time
      // Nearest calls this one.
      return [&, stocked](const BotRawSource& s) {
        if (Avoided(m, ErrandKind::FetchRaw, s.spot)) return false;
        return stocked ? Get(s.raw, c->food) > 0 : (s.refills && s.refillFood == c->food);
      };
    };
    auto spotOfSource = [](const BotRawSource& s) -> const BotSpot& { return s.spot; };
    const BotRawSource* src = Nearest(v, v.rawSources, fits(true), spotOfSource);
    // Tried only when no source has the food now, so a stocked pile far away wins over an empty
    // bay close by.
    if (!src) src = Nearest(v, v.rawSources, fits(false), spotOfSource);
    // A cooker whose food has no usable source gives way to the next emptiest instead of ending
    // the search.
    if (!src) continue;
    Errand e = Make(ErrandKind::FetchRaw, src->spot);
    e.food = c->food;
    e.forSpot = c->rawPile.name;
    return e;
  }
  return {};
}

// A place that has vanished from the view counts as done in each case that looks one up, so the
// cook does not walk to something that is gone.
bool ErrandDone(const Errand& e, const BotView& v) {
  if (!v.hasCook) return true;
  switch (e.kind) {
    case ErrandKind::Idle:
      return true;
    case ErrandKind::Serve: {
      const BotTable* t = FindTable(v, e.spot.name);
      return !t || !TableTakesCarried(v, *t);
    }
    case ErrandKind::FeedCooker: {
      const BotCooker* c = FindCookerByRawPile(v, e.spot.name);
      return !c || !CookerTakesCarried(v, *c);
    }
    case ErrandKind::Dump:
      return v.carried == 0;
    case ErrandKind::FetchDish: {
      if (v.full()) return true;
      // Uses the demand of all tables, even if the focus table led to the choice, so the cook goes
      // on taking while any table still lacks something in this pile.
      const std::map<FoodType, int> demand = Demand(v);
      for (const ReadyPile& p : ReadyPiles(v))
        if (p.spot->name == e.spot.name) return !Supplies(*p.items, demand);
      return true;
    }
    case ErrandKind::CollectCoins:
      for (const BotCoinGroup& g : v.coinGroups)
        if (g.name == e.spot.name) return false;
      return true;
    case ErrandKind::Spend:
      // A changed level ends the errand even with coins left, so the policy weighs the new price
      // against everything else.
      for (const BotSpendTarget& s : v.spendTargets)
        if (s.spot.name == e.spot.name) return s.cost <= 0 || v.coins <= 0 || s.level != e.level;
      return true;
    case ErrandKind::FetchRaw: {
      if (v.full()) return true;
      const BotCooker* c = FindCookerByRawPile(v, e.forSpot);
      // Ends once the load fills the free room: a cooker holding 7 of 10 needs 3, so the third raw
      // item in hand finishes it.
      if (!c || Get(v.carriedRaw, e.food) >= c->rawMax - c->rawCount) return true;
      for (const BotRawSource& s : v.rawSources)
        if (s.spot.name == e.spot.name) return Get(s.raw, e.food) == 0 && !(s.refills && s.refillFood == e.food);
      return true;
    }
  }
  // Each case above returns, so only a value outside the enum gets here; it counts as done and is
  // replaced.
  return true;
}

}  // namespace bistro::app
