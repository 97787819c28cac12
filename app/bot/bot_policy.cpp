#include "app/bot/bot_policy.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "app/bot/bot_steering.h"

namespace bistro::app {
namespace {

using Counts = std::map<FoodType, int>;

int Get(const Counts& m, FoodType f) {
  auto it = m.find(f);
  return it == m.end() ? 0 : it->second;
}

float Dist(const BotView& v, const BotSpot& s) { return BotSteering::FlatDistance(v.cook, s.centre); }
float Dist(const BotSpot& a, const BotSpot& b) { return BotSteering::FlatDistance(a.centre, b.centre); }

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

int CarriedRaw(const BotView& v) { return Total(v.carriedRaw); }

bool CookerTakesCarried(const BotView& v, const BotCooker& c) { return CarriedRaw(v) > 0 && c.rawCount < c.rawMax; }

// Seconds a table can still wait once the walk there is counted.
float Urgency(const BotView& v, const BotTable& t) { return t.patience - Dist(v, t.pool) / kWalkSpeed; }

// The tables waiting for something, most urgent first (scene order breaks ties).
std::vector<const BotTable*> ByUrgency(const BotView& v) {
  std::vector<const BotTable*> out;
  for (const BotTable& t : v.tables)
    if (!t.wants.empty()) out.push_back(&t);
  std::stable_sort(out.begin(), out.end(),
                   [&](const BotTable* a, const BotTable* b) { return Urgency(v, *a) < Urgency(v, *b); });
  return out;
}

// What the tables wait for beyond what the cook and the waiters carry. With `only`, what that
// table waits for beyond the cook's load, and no more than the tables want all told.
Counts Demand(const BotView& v, const BotTable* only = nullptr) {
  Counts all;
  for (const BotTable& t : v.tables)
    for (const auto& [food, count] : t.wants) all[food] += count;
  for (auto& [food, count] : all) count -= Get(v.carriedCooked, food) + Get(v.staffCarried, food);
  std::erase_if(all, [](const auto& p) { return p.second <= 0; });
  if (!only) return all;
  Counts d;
  for (const auto& [food, count] : only->wants)
    if (const int n = std::min(count - Get(v.carriedCooked, food), Get(all, food)); n > 0) d[food] = n;
  return d;
}

bool Supplies(const Counts& pile, const Counts& demand) {
  for (const auto& [food, count] : pile)
    if (count > 0 && Get(demand, food) > 0) return true;
  return false;
}

// A station pile that holds ready dishes or drinks.
struct ReadyPile {
  const BotSpot* spot;
  const Counts* items;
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

// What a cooker holds of its dish to come: raw food waiting, on the belt, cooked.
int Stock(const BotCooker& c) { return c.rawCount + c.cooking + c.cookedCount; }

float Fill(const BotCooker& c) { return c.rawMax > 0 ? static_cast<float>(Stock(c)) / c.rawMax : 1.0f; }

// The raw food a cooker should get: `urgent` for dishes ordered beyond its stock (its share
// when several cookers make the dish), `want` for those and kStockTarget more; both at most
// the room on its raw pile.
struct RawNeed {
  int urgent = 0, want = 0, room = 0;
};

RawNeed NeedOf(const BotView& v, const BotCooker& c, const Counts& demand) {
  int ordered = 0;
  if (c.dishKnown) {
    int makers = 0;
    for (const BotCooker& o : v.cookers) makers += o.dishKnown && o.dish == c.dish;
    ordered = (Get(demand, c.dish) + makers - 1) / std::max(1, makers);
  }
  const int room = std::max(0, c.rawMax - c.rawCount);
  RawNeed n;
  n.room = room;
  n.urgent = std::clamp(ordered - Stock(c), 0, room);
  n.want = std::clamp(ordered + kStockTarget - Stock(c), 0, room);
  return n;
}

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

bool AnyUrgent(const BotView& v, float seconds);

// The booster on the floor when it is worth the walk now; Idle otherwise.
Errand TakeBooster(const BotView& v, const BotMemory& m) {
  if (AnyUrgent(v, kUrgentSeconds)) return {};
  for (const BotCoinGroup& b : v.boosters) {
    Errand e;
    e.kind = ErrandKind::TakeBooster;
    e.walkOver = true;
    e.spot.name = b.name;
    e.spot.centre = e.spot.min = e.spot.max = b.at;
    if (m.avoid.count(e.Key())) continue;
    if (BotSteering::FlatDistance(v.cook, b.at) <= kBoosterDetour || !AnyUrgent(v, 2 * kUrgentSeconds)) return e;
  }
  return {};
}

bool NearlyAffords(int coins, int cost) {
  // Whole numbers avoid rounding, and 64 bits keep the products from overflowing. For a price of
  // 100, 80 coins pass (8000 against 8000) and 79 do not.
  return coins > 0 && int64_t{coins} * 100 >= int64_t{cost} * kNearlyAffordsPercent;
}

Errand SpendOn(const BotSpendTarget& s) {
  Errand e = Make(ErrandKind::Spend, s.spot);
  e.level = s.level;
  return e;
}

// The cheapest pad to pour into among those `fits` takes: one the wallet nearly pays for or,
// with `anyPrice`, any while the wallet holds a coin. At one price an unlock beats an upgrade;
// then the first listed.
Errand ChooseSpend(const BotView& v, const BotMemory& m, bool anyPrice,
                   const std::function<bool(const BotSpendTarget&)>& fits = nullptr) {
  const BotSpendTarget* best = nullptr;
  for (const BotSpendTarget& s : v.spendTargets) {
    if (s.kind == BotSpendKind::Video || s.opens == BotOpens::Exit || s.cost <= 0 || v.coins <= 0 ||
        Avoided(m, ErrandKind::Spend, s.spot))
      continue;
    if (!anyPrice && !NearlyAffords(v.coins, s.cost)) continue;
    if (fits && !fits(s)) continue;
    if (!best || s.cost < best->cost ||
        (s.cost == best->cost && s.kind == BotSpendKind::Unlock && best->kind == BotSpendKind::Upgrade))
      best = &s;
  }
  return best ? SpendOn(*best) : Errand{};
}

// The exit, once its stars are there: paid (a step onto it completes the level) or payable now,
// or nearly, as any pad. Walking onto it is the errand.
Errand Exit(const BotView& v, const BotMemory& m) {
  for (const BotSpendTarget& s : v.spendTargets)
    if (s.opens == BotOpens::Exit && !Avoided(m, ErrandKind::Spend, s.spot) &&
        (s.cost <= 0 || (v.coins > 0 && NearlyAffords(v.coins, s.cost))))
      return SpendOn(s);
  return {};
}

// Pouring (rules 5 and 9). A worker's unlock, once armed, takes every coin until it is paid:
// a worker does more than any upgrade. A new table only while service keeps up: it brings
// more guests.
Errand Spend(const BotView& v, const BotMemory& m) {
  // An exit with its stars takes every coin until it is paid: it ends the level.
  for (const BotSpendTarget& s : v.spendTargets)
    if (s.opens == BotOpens::Exit && !Avoided(m, ErrandKind::Spend, s.spot)) return Exit(v, m);
  for (const BotSpendTarget& s : v.spendTargets)
    if (s.kind == BotSpendKind::Unlock && s.opens == BotOpens::Staff && s.cost > 0 &&
        !Avoided(m, ErrandKind::Spend, s.spot))
      return NearlyAffords(v.coins, s.cost) ? SpendOn(s) : Errand{};
  const bool keepingUp = m.sinceLeftUnserved >= kKeepUpSeconds;
  return ChooseSpend(v, m, false, [&](const BotSpendTarget& s) {
    if (!s.changes) return false;
    return keepingUp || !(s.kind == BotSpendKind::Unlock && s.opens == BotOpens::Table);
  });
}

// Fetching raw food for `c` from the nearest pile that has some (else a truck bay waiting for
// its truck), holding `hold` items when done; Idle when there is no pile.
Errand FetchRawFor(const BotView& v, const BotMemory& m, const BotCooker& c, int hold) {
  auto fits = [&](bool stocked) {
    return [&, stocked](const BotRawSource& s) {
      if (Avoided(m, ErrandKind::FetchRaw, s.spot)) return false;
      return stocked ? Get(s.raw, c.food) > 0 : (s.refills && s.refillFood == c.food);
    };
  };
  auto spotOfSource = [](const BotRawSource& s) -> const BotSpot& { return s.spot; };
  const BotRawSource* src = Nearest(v, v.rawSources, fits(true), spotOfSource);
  if (!src) src = Nearest(v, v.rawSources, fits(false), spotOfSource);
  if (!src) return {};
  Errand e = Make(ErrandKind::FetchRaw, src->spot);
  e.food = c.food;
  e.forSpot = c.rawPile.name;
  e.count = std::clamp(hold, 1, std::max(1, v.capacity - Total(v.carriedCooked)));
  return e;
}

// Raw food for the first of `cookers` (in the order given) that `needs`, holding what every
// cooker wants (with `fill`, what fills every raw pile); Idle when none.
Errand FetchRaw(const BotView& v, const BotMemory& m, const std::vector<const BotCooker*>& cookers,
                const std::function<bool(const BotCooker&, const RawNeed&)>& needs, bool fill = false) {
  const Counts demand = Demand(v);
  int wanted = 0;
  for (const BotCooker& c : v.cookers) {
    const RawNeed n = NeedOf(v, c, demand);
    wanted += fill ? n.room : n.want;
  }
  for (const BotCooker* c : cookers)
    if (needs(*c, NeedOf(v, *c, demand)))
      if (Errand e = FetchRawFor(v, m, *c, wanted); e.kind != ErrandKind::Idle) return e;
  return {};
}

// The cookers, the most in need of raw food first: dishes ordered beyond their stock, then
// the least in stock for their size (scene order breaks ties).
std::vector<const BotCooker*> ByNeed(const BotView& v) {
  const Counts demand = Demand(v);
  std::vector<const BotCooker*> out;
  for (const BotCooker& c : v.cookers) out.push_back(&c);
  std::stable_sort(out.begin(), out.end(), [&](const BotCooker* a, const BotCooker* b) {
    const int ua = NeedOf(v, *a, demand).urgent, ub = NeedOf(v, *b, demand).urgent;
    if (ua != ub) return ua > ub;
    return Fill(*a) < Fill(*b);
  });
  return out;
}

// Rule 1: the table the load goes to, or first a station a short way off with more for it.
Errand ServeOrTopUp(const BotView& v, const BotMemory& m) {
  // Full hands have nothing else to do: a table passed over for now is tried again.
  const BotTable* serve = nullptr;
  for (const bool anyway : {false, true}) {
    if (anyway && !v.full()) break;
    for (const BotTable* t : ByUrgency(v))
      if (TableTakesCarried(v, *t) && (anyway || !Avoided(m, ErrandKind::Serve, t->pool))) {
        serve = t;
        break;
      }
    if (serve) break;
  }
  if (!serve) return {};
  if (!v.full() && Urgency(v, *serve) > kUrgentSeconds) {
    const std::vector<ReadyPile> piles = ReadyPiles(v);
    const float direct = Dist(v, serve->pool);
    for (const Counts& demand : {Demand(v, serve), Demand(v)}) {
      const ReadyPile* best = nullptr;
      float bestDetour = kTopUpDetour;
      for (const ReadyPile& p : piles) {
        if (!Supplies(*p.items, demand) || Avoided(m, ErrandKind::FetchDish, *p.spot)) continue;
        const float detour = Dist(v, *p.spot) + Dist(*p.spot, serve->pool) - direct;
        if (detour < bestDetour) {
          best = &p;
          bestDetour = detour;
        }
      }
      if (best) return Make(ErrandKind::FetchDish, *best->spot);
    }
  }
  return Make(ErrandKind::Serve, serve->pool);
}

// Rule 2: the cooker that needs the raw food in hand most, and how much to keep for the others.
Errand Feed(const BotView& v, const BotMemory& m) {
  const Counts demand = Demand(v);
  const int carried = CarriedRaw(v);
  // The most urgent need, then the least in stock, then the nearer raw pile.
  const BotCooker* feed = nullptr;
  RawNeed best;
  auto before = [&](const BotCooker& c, const RawNeed& n) {
    if (n.urgent != best.urgent) return n.urgent > best.urgent;
    if (Fill(c) != Fill(*feed)) return Fill(c) < Fill(*feed);
    return Dist(v, c.rawPile) < Dist(v, feed->rawPile);
  };
  for (const BotCooker& c : v.cookers) {
    if (!CookerTakesCarried(v, c) || Avoided(m, ErrandKind::FeedCooker, c.rawPile)) continue;
    const RawNeed n = NeedOf(v, c, demand);
    if (!feed || before(c, n)) {
      feed = &c;
      best = n;
    }
  }
  if (!feed) return {};
  int others = 0;
  for (const BotCooker& o : v.cookers)
    if (&o != feed && !Avoided(m, ErrandKind::FeedCooker, o.rawPile)) others += NeedOf(v, o, demand).want;
  // Its share: what its orders need, else what its stock wants; the rest is kept for others.
  Errand e = Make(ErrandKind::FeedCooker, feed->rawPile);
  e.food = feed->food;
  e.count = std::clamp(carried - std::max(1, best.urgent > 0 ? best.urgent : best.want), 0, others);
  return e;
}

// Rule 6: a ready dish or drink for the most urgent table that one can help.
Errand FetchDish(const BotView& v, const BotMemory& m) {
  const std::vector<ReadyPile> piles = ReadyPiles(v);
  for (const BotTable* t : ByUrgency(v)) {
    const Counts demand = Demand(v, t);
    if (demand.empty()) continue;
    if (const ReadyPile* p = Nearest(
            v, piles,
            [&](const ReadyPile& r) { return Supplies(*r.items, demand) && !Avoided(m, ErrandKind::FetchDish, *r.spot); },
            [](const ReadyPile& r) -> const BotSpot& { return *r.spot; }))
      return Make(ErrandKind::FetchDish, *p->spot);
  }
  return {};
}

bool AnyUrgent(const BotView& v, float seconds) {
  for (const BotTable& t : v.tables)
    if (!t.wants.empty() && Urgency(v, t) < seconds) return true;
  return false;
}

// The urgency of the table an errand serves or fetches for; none for other errands.
float UrgencyOf(const Errand& e, const BotView& v) {
  if (e.kind == ErrandKind::Serve)
    if (const BotTable* t = FindTable(v, e.spot.name)) return Urgency(v, *t);
  if (e.kind == ErrandKind::FetchDish) {
    float best = std::numeric_limits<float>::infinity();
    for (const ReadyPile& p : ReadyPiles(v))
      if (p.spot->name == e.spot.name)
        for (const BotTable& t : v.tables)
          if (Supplies(*p.items, Demand(v, &t))) best = std::min(best, Urgency(v, t));
    return best;
  }
  return std::numeric_limits<float>::infinity();
}

// The tips pad, when armed: standing on it opens its offer, whose video the
// bot's taps watch. Only while no table is near the end of its patience.
Errand VisitTipsPad(const BotView& v, const BotMemory& m) {
  if (AnyUrgent(v, 2 * kUrgentSeconds)) return {};
  for (const BotSpendTarget& s : v.spendTargets)
    if (s.kind == BotSpendKind::Video && !Avoided(m, ErrandKind::Spend, s.spot)) return SpendOn(s);
  return {};
}

}  // namespace

bool NothingOpen(const BotView& v) { return v.tables.empty() || (v.cookers.empty() && v.drinkMachines.empty()); }

const char* ErrandName(ErrandKind kind) {
  switch (kind) {
    case ErrandKind::Idle: return "idle";
    case ErrandKind::Serve: return "serve";
    case ErrandKind::FeedCooker: return "feed";
    case ErrandKind::Dump: return "dump";
    case ErrandKind::FetchDish: return "fetch-dish";
    case ErrandKind::CollectCoins: return "collect-coins";
    case ErrandKind::Spend: return "spend";
    case ErrandKind::FetchRaw: return "fetch-raw";
    case ErrandKind::TakeBooster: return "take-booster";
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

std::vector<const BotSpot*> UnwantedOnTheWay(const BotView& v, const Errand& e) {
  std::vector<const BotSpot*> out;
  auto add = [&](const BotSpot& s) {
    if (s.name != e.spot.name) out.push_back(&s);
  };
  const bool raw = CarriedRaw(v) > 0, cooked = Total(v.carriedCooked) > 0;
  if (v.carried > 0 && e.kind != ErrandKind::Dump)
    for (const BotSpot& bin : v.garbageCans) add(bin);
  if (raw || e.kind == ErrandKind::FetchRaw)
    for (const BotCooker& c : v.cookers) add(c.rawPile);
  if ((!v.full() && e.kind != ErrandKind::FetchRaw) || (v.full() && cooked))
    for (const BotRawSource& s : v.rawSources) add(s.spot);
  const Counts demand = Demand(v);
  for (const ReadyPile& p : ReadyPiles(v))
    if ((!v.full() && !Supplies(*p.items, demand)) || (v.full() && raw)) add(*p.spot);
  if (v.coins > 0)
    for (const BotSpendTarget& s : v.spendTargets) add(s.spot);
  return out;
}

Errand ChooseErrand(const BotView& v, const BotMemory& m) {
  if (!v.hasCook) return {};
  if (NothingOpen(v)) {
    if (Errand e = CollectCoins(v, m); e.kind != ErrandKind::Idle) return e;
    // What is missing first (a table, a kitchen station), then anything.
    const bool noTable = v.tables.empty(), noKitchen = v.cookers.empty() && v.drinkMachines.empty();
    auto missing = [&](const BotSpendTarget& s) {
      return (noTable && s.opens == BotOpens::Table) || (noKitchen && s.opens == BotOpens::Kitchen);
    };
    if (Errand e = ChooseSpend(v, m, true, missing); e.kind != ErrandKind::Idle) return e;
    if (Errand e = ChooseSpend(v, m, true); e.kind != ErrandKind::Idle) return e;
  }

  // Finishing the level comes before all but a table about to leave.
  if (!AnyUrgent(v, kUrgentSeconds))
    if (Errand e = Exit(v, m); e.kind != ErrandKind::Idle) return e;
  if (Errand e = TakeBooster(v, m); e.kind != ErrandKind::Idle) return e;
  if (Errand e = ServeOrTopUp(v, m); e.kind != ErrandKind::Idle) return e;
  if (Errand e = Feed(v, m); e.kind != ErrandKind::Idle) return e;

  if (v.carried > 0 && (v.full() || m.unwantedSeconds >= kUnwantedPatience))
    if (const BotSpot* bin = Nearest(
            v, v.garbageCans, [&](const BotSpot& s) { return !Avoided(m, ErrandKind::Dump, s); },
            [](const BotSpot& s) -> const BotSpot& { return s; }))
      return Make(ErrandKind::Dump, *bin);

  if (v.full()) return {};

  const std::vector<const BotCooker*> byNeed = ByNeed(v);
  const std::vector<const BotTable*> urgent = ByUrgency(v);
  if (!urgent.empty()) {
    const Counts first = Demand(v, urgent.front());
    Errand e = FetchRaw(v, m, byNeed, [&](const BotCooker& c, const RawNeed& n) {
      return n.urgent > 0 && c.dishKnown && Get(first, c.dish) > 0;
    });
    if (e.kind != ErrandKind::Idle) return e;
  }
  if (!AnyUrgent(v, 2 * kUrgentSeconds))
    if (Errand e = Spend(v, m); e.kind != ErrandKind::Idle) return e;
  if (Errand e = FetchDish(v, m); e.kind != ErrandKind::Idle) return e;
  if (Errand e = FetchRaw(v, m, byNeed, [](const BotCooker&, const RawNeed& n) { return n.urgent > 0; });
      e.kind != ErrandKind::Idle)
    return e;
  if (Errand e = CollectCoins(v, m); e.kind != ErrandKind::Idle) return e;
  if (Errand e = Spend(v, m); e.kind != ErrandKind::Idle) return e;
  if (Errand e = VisitTipsPad(v, m); e.kind != ErrandKind::Idle) return e;
  return FetchRaw(v, m, byNeed, [](const BotCooker&, const RawNeed& n) { return n.room > 0; }, true);
}

bool Preempts(const Errand& next, const Errand& current, const BotView& v) {
  if (next.kind != ErrandKind::Serve && next.kind != ErrandKind::FetchDish) return false;
  if (next.Key() == current.Key()) return false;
  const float urgency = UrgencyOf(next, v);
  if (urgency >= kUrgentSeconds) return false;
  switch (current.kind) {
    case ErrandKind::Idle:
    case ErrandKind::CollectCoins:
    case ErrandKind::Spend:
    case ErrandKind::FetchRaw:
    case ErrandKind::TakeBooster:
      return true;
    case ErrandKind::Serve:
    case ErrandKind::FetchDish:
      return urgency + kUrgentSeconds * 0.5f < UrgencyOf(current, v);
    default:
      return false;
  }
}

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
      return !c || !CookerTakesCarried(v, *c) || CarriedRaw(v) <= e.count;
    }
    case ErrandKind::Dump:
      return v.carried == 0 || CarriesWanted(v);
    case ErrandKind::FetchDish: {
      if (v.full()) return true;
      const Counts demand = Demand(v);
      for (const ReadyPile& p : ReadyPiles(v))
        if (p.spot->name == e.spot.name) return !Supplies(*p.items, demand);
      return true;
    }
    case ErrandKind::CollectCoins:
      for (const BotCoinGroup& g : v.coinGroups)
        if (g.name == e.spot.name) return false;
      return true;
    case ErrandKind::TakeBooster:
      for (const BotCoinGroup& b : v.boosters)
        if (b.name == e.spot.name) return false;
      return true;
    case ErrandKind::Spend:
      for (const BotSpendTarget& s : v.spendTargets)
        if (s.spot.name == e.spot.name) {
          // The exit's errand lasts while it is there: paid, it still wants the step onto it.
          if (s.opens == BotOpens::Exit) return s.cost > 0 && v.coins <= 0;
          return s.cost <= 0 || (v.coins <= 0 && s.kind != BotSpendKind::Video) || s.level != e.level;
        }
      return true;
    case ErrandKind::FetchRaw: {
      const int carried = Get(v.carriedRaw, e.food);
      if (v.full() || carried >= e.count || !FindCookerByRawPile(v, e.forSpot)) return true;
      for (const BotRawSource& s : v.rawSources)
        if (s.spot.name == e.spot.name)
          return Get(s.raw, e.food) == 0 && (carried > 0 || !(s.refills && s.refillFood == e.food));
      return true;
    }
  }
  return true;
}

void NoteService(const BotView& v, BotMemory& m, float dt) {
  m.sinceLeftUnserved += dt;
  std::map<std::string, bool> waiting;
  for (const BotTable& t : v.tables) {
    const bool waits = !t.wants.empty();
    auto it = m.tablesWaiting.find(t.pool.name);
    if (it != m.tablesWaiting.end() && it->second && !waits && t.patience <= 0) m.sinceLeftUnserved = 0;
    waiting[t.pool.name] = waits;
  }
  m.tablesWaiting = std::move(waiting);
}

}  // namespace bistro::app
