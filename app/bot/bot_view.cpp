/*
 * Fills a BotView by walking the object lists that BotScene holds and copying out positions,
 * counts and costs, leaving out what is inactive or not usable now. SeeWorld refreshes the scene
 * first, then runs the See functions, each appending to its own part of the view; the cook is read
 * early because the pass over people compares against its position. SpotOn and PadSpot turn
 * trigger colliders into ground footprints through entries the scene hands out. The overloads
 * without a BotScene make a temporary one, so they give the same answers without keeping lists
 * between calls.
 */
#include "app/bot/bot_view.h"

#include "app/bot/bot_scene.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/customers/customer.h"
#include "game/customers/table.h"
#include "game/customers/table_link.h"
#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/economy/level_complete_unlock_area.h"
#include "game/economy/unlock_area.h"
#include "game/economy/carry_pad.h"
#include "game/economy/tips_upgradable.h"
#include "game/economy/upgradable.h"
#include "game/items/food.h"
#include "game/items/garbage_can.h"
#include "game/items/item_pool.h"
#include "game/items/main_player.h"
#include "game/items/player.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/monetization/booster_manager.h"
#include "game/staff/waiter.h"

namespace bistro::app {
namespace {

// The trigger volume on `object`, or a 1 m square at its position.
BotSpot SpotOn(const GameObject& object, BotScene& scene) {
  BotScene::SpotEntry& entry = scene.Spot(object);
  BotSpot s;
  s.name = entry.name;
  for (const Collider* c : entry.colliders) {
    // The first enabled trigger in the entry's order wins; solid colliders and later triggers are
    // passed over.
    if (!c->isTrigger || !c->enabled()) continue;
    BotScene::Bounds(entry, *c, s.min, s.max);
    s.centre = (s.min + s.max) * 0.5f;
    // The centre takes the object's own height rather than the middle of the volume, while min and
    // max keep the collider's full extent.
    s.centre.y = object.transform().position().y;
    return s;
  }
  // No usable trigger: an object at x 2, z 3 gets a footprint from 1.5 to 2.5 in x and 2.5 to 3.5
  // in z.
  s.centre = object.transform().position();
  s.min = s.centre - Vector3{0.5f, 0.5f, 0.5f};
  s.max = s.centre + Vector3{0.5f, 0.5f, 0.5f};
  return s;
}

BotSpot SpotOf(const ItemPool& pool, BotScene& scene) { return SpotOn(pool.gameObject(), scene); }

bool Active(const Component* c) { return c->gameObject().activeInHierarchy(); }

MainPlayer* FindCook(World& world) {
  if (MainPlayer* mp = MainPlayer::Instance.Get(); mp && mp->gameObject().activeInHierarchy()) return mp;
  auto all = world.FindObjectsOfType<MainPlayer>(false);
  return all.empty() ? nullptr : all.front();
}

// Without an active cook the view keeps its defaults, hasCook false and capacity 0, and full() is
// then false. A cook without a stack still gets its position and radius, only the load stays at
// zero.
void SeeCook(World& world, BotScene& scene, BotView& v) {
  MainPlayer* mp = FindCook(world);
  if (!mp) return;
  v.hasCook = true;
  v.cook = mp->transform().position();
  if (const auto* capsule = mp->GetComponent<CapsuleCollider>()) v.cookRadius = capsule->radius;
  Player* carrier = mp->player.Get();
  if (!carrier) carrier = mp->GetComponent<Player>();
  const Stack* pile = carrier ? carrier->stack.Get() : nullptr;
  if (!pile) return;
  v.carriedRaw = scene.CountOf(pile, ItemType::Raw);
  v.carriedCooked = scene.CountOf(pile, ItemType::Cooked);
  // Taken from the pile itself, not summed from the two maps, because full() compares this number
  // with the pile's own limit.
  v.carried = pile->Count();
  v.capacity = pile->maxNumItems;
}

void SeeKitchen(BotScene& scene, BotView& v) {
  for (Cooker* c : scene.cookers) {
    if (!Active(c)) continue;
    ItemPool* in = scene.PoolOn(c->rawStack.Get());
    ItemPool* out = scene.PoolOn(c->cookedStack.Get());
    BotCooker b;
    // A cooker is listed only with both piles present and the station running, so readers of the
    // view can count on both spots being filled.
    if (!in || !out || !c->IsActive()) continue;
    b.rawPile = SpotOf(*in, scene);
    b.cookedPile = SpotOf(*out, scene);
    b.rawCount = in->Count();
    b.rawMax = in->MaxCount();
    b.cooking = static_cast<int>(c->movingItems.size());
    b.cooked = scene.CountOf(c->cookedStack.Get(), ItemType::Cooked);
    b.cookedCount = Total(b.cooked);
    // The cooker's own food names the dish. Failing that, the cooked pile does, through the lowest
    // FoodType in it since the map is ordered. With neither, dishKnown stays false and dish holds
    // just its default.
    if (const Food* dish = c->GetFood()) {
      b.dish = dish->foodType;
      b.dishKnown = true;
    } else if (!b.cooked.empty()) {
      b.dish = b.cooked.begin()->first;
      b.dishKnown = true;
    }
    v.cookers.push_back(std::move(b));
  }
  for (DrinkMachine* d : scene.drinkMachines) {
    if (!Active(d)) continue;
    ItemPool* out = scene.PoolOn(d->filledStack.Get());
    if (!out || !d->IsActive()) continue;
    v.drinkMachines.push_back({SpotOf(*out, scene), scene.CountOf(d->filledStack.Get(), ItemType::Cooked)});
  }
  // A truck's load is not a source; its bay pile is, and it refills.
  std::vector<const Truck*> trucks;
  // Inactive trucks are dropped here, so they can neither hide a pool as a load nor mark one as
  // refilling below.
  for (const Truck* t : scene.trucks)
    if (Active(t)) trucks.push_back(t);
  for (ItemPool* pool : scene.pools) {
    if (!Active(pool) || pool->poolType != PoolType::Source || pool->itemType != ItemType::Raw) continue;
    BotRawSource s;
    bool isLoad = false;
    for (const Truck* t : trucks) {
      // Pools and trucks are matched by the stack they share. A truck with no raw item prefab
      // brings nothing, so its bay does not count as refilling.
      if (t->rawStack.Get() == pool->stack.Get()) isLoad = true;
      if (t->unloadedRawStack.Get() == pool->stack.Get() && t->rawItemPrefab) s.refills = true;
    }
    if (isLoad) continue;
    s.raw = scene.CountOf(pool->stack.Get(), ItemType::Raw);
    // An empty pile stays in the view only when a truck will fill it again; an empty crate is
    // dropped until it holds something.
    if (s.raw.empty() && !s.refills) continue;
    s.spot = SpotOf(*pool, scene);
    v.rawSources.push_back(std::move(s));
  }
  for (const GarbageCan* bin : scene.garbageCans)
    if (Active(bin)) v.garbageCans.push_back(SpotOn(bin->gameObject(), scene));
}

void SeeDiningRoom(BotScene& scene, BotView& v) {
  for (const BotScene::TableEntry& entry : scene.tables) {
    if (!Active(entry.component)) continue;
    ITable* table = entry.table;
    GameObject* object = table->GetGameObject();
    if (!object || !object->activeInHierarchy()) continue;
    ItemPool* pool = nullptr;
    // Dishes are handed over at the first active pool that is a sink for cooked items; a table
    // without one is left out entirely.
    for (ItemPool* p : entry.pools)
      if (Active(p) && p->poolType == PoolType::Sink && p->itemType == ItemType::Cooked) {
        pool = p;
        break;
      }
    if (!pool) continue;
    BotTable t;
    t.pool = SpotOf(*pool, scene);
    // Orders for the same food type add up: entries of 2 and 1 make 3. Dead references and counts
    // of zero or less are skipped, and a table that wants nothing is still listed with an empty
    // map.
    for (const auto& [food, count] : table->GetOrders())
      if (const Food* f = food.Get(); f && count > 0) t.wants[f->foodType] += count;
    // Before the group has ordered, patience keeps its huge default, so the table does not look
    // urgent.
    if (entry.dining && entry.dining->hasOrdered) t.patience = entry.dining->curPatience;
    v.tables.push_back(std::move(t));
  }
  // Walked by index because coinGroupNames runs parallel to coinGroups. A group whose coins are
  // all collected or inactive adds nothing.
  for (size_t i = 0; i < scene.coinGroups.size(); ++i) {
    const CoinGroup* group = scene.coinGroups[i];
    if (!Active(group) || group->collected) continue;
    for (const Ref<Coin>& r : group->coins)
      if (const Coin* coin = r.Get(); coin && !coin->collected && coin->gameObject().activeInHierarchy()) {
        v.coinGroups.push_back({scene.coinGroupNames[i], coin->transform().position()});
        break;
      }
  }
}

// A pad's trigger sphere, as a circle on the ground; false when its volume is off.
bool PadSpot(const GameObject& pad, BotScene& scene, BotSpot& s) {
  // Nothing is written to s until a usable trigger is found, so a false return leaves it as it
  // came.
  BotScene::SpotEntry& entry = scene.Spot(pad);
  for (const Collider* c : entry.colliders) {
    if (!c->isTrigger || !c->enabled()) continue;
    s.name = entry.name;
    BotScene::Bounds(entry, *c, s.min, s.max);
    s.centre = (s.min + s.max) * 0.5f;
    s.centre.y = pad.transform().position().y;
    // Half the width of the world bounds: from x 1 to x 4 the radius is 1.5. Other collider shapes
    // leave radius at 0, which makes Contains fall back to the box.
    if (dynamic_cast<const SphereCollider*>(c)) s.radius = (s.max.x - s.min.x) * 0.5f;
    return true;
  }
  return false;
}

// The cook's own pads: a carry pad with a step for sale is a coin sink like a
// station's; the tips pad, while armed, is a place to watch a video.
void SeePlayerPads(BotScene& scene, BotView& v) {
  for (CarryPad* pad : scene.carryPads) {
    BotSpendTarget t;
    if (!Active(pad) || !pad->ForSale() || pad->amtLeft <= 0 || !PadSpot(pad->gameObject(), scene, t.spot)) continue;
    t.kind = BotSpendKind::Upgrade;
    t.cost = pad->amtLeft;
    t.level = pad->currIdx;
    v.spendTargets.push_back(std::move(t));
  }
  for (TipsUpgradable* pad : scene.tipsPads) {
    BotSpendTarget t;
    if (!Active(pad) || !pad->ForSale() || !PadSpot(pad->gameObject(), scene, t.spot)) continue;
    t.kind = BotSpendKind::Video;
    t.cost = 1;
    t.level = pad->currIdx;
    v.spendTargets.push_back(std::move(t));
  }
}

void SeeCoinSinks(BotScene& scene, BotView& v) {
  for (UnlockArea* area : scene.unlockAreas) {
    BotSpendTarget t;
    // The exit is told apart before the ordinary check below, which would drop it once nothing is
    // left to pay. Its cost is held at 0 or above.
    if (dynamic_cast<const LevelCompleteUnlockArea*>(area)) {
      if (!area->IsArmed() || !LevelCompleteUnlockArea::StarsSuffice() || !PadSpot(area->gameObject(), scene, t.spot))
        continue;
      t.cost = std::max(0, area->amtLeft);
      t.opens = BotOpens::Exit;
      v.spendTargets.push_back(std::move(t));
      continue;
    }
    if (!area->IsArmed() || area->amtLeft <= 0 || !PadSpot(area->gameObject(), scene, t.spot))
      continue;
    t.cost = area->amtLeft;
    // The scene's answer is cast straight to BotOpens, so its values must stay in step with the
    // order of that enum.
    t.opens = static_cast<BotOpens>(scene.GuardedBy(*area));
    v.spendTargets.push_back(std::move(t));
  }
  for (Upgradable* pad : scene.upgradePads) {
    BotSpendTarget t;
    if (!pad->IsArmed() || !pad->HasUpgrade() || pad->amtLeft <= 0 ||
        !PadSpot(pad->gameObject(), scene, t.spot))
      continue;
    t.kind = BotSpendKind::Upgrade;
    t.cost = pad->amtLeft;
    t.level = pad->currIdx;
    // A pad that refuses the cook for the moment is listed all the same, with ready false, so its
    // cost and level remain visible.
    t.ready = pad->CanTrigger();
    const auto [improves, workerLevels] = scene.Improves(*pad);
    t.opens = static_cast<BotOpens>(improves);
    // Only worker pads can run out of effect. With 3 worker levels, a pad at index 1 still changes
    // something (2 < 3), while at index 2 it does not (3 < 3 fails).
    t.changes = improves != static_cast<int>(BotOpens::Staff) || pad->currIdx + 1 < workerLevels;
    v.spendTargets.push_back(std::move(t));
  }
  // Called last so that the cook's own pads follow the unlock and station pads in spendTargets.
  SeePlayerPads(scene, v);
}

}  // namespace

int Total(const std::map<FoodType, int>& counts) {
  int n = 0;
  for (const auto& [food, count] : counts) n += count;
  return n;
}

// The scene here is never refreshed; it serves only to look up this one object's name and
// colliders.
BotSpot SpotOf(const ItemPool& pool) {
  BotScene scene;
  return SpotOf(pool, scene);
}

// The booster the manager has on the floor, if the cook may take it.
void SeeBoosters(BotView& v) {
  const BoosterManager* manager = BoosterManager::Instance.Get();
  const GameObject* booster = manager ? manager->currBooster.Get() : nullptr;
  if (!booster || !booster->activeInHierarchy()) return;
  const ObjectId id = booster->id();
  // The path alone may repeat, so the object's id is added: index 12, generation 3 ends the name
  // in "#12.3".
  v.boosters.push_back({booster->Path() + "#" + std::to_string(id.index) + "." + std::to_string(id.generation),
                        booster->transform().position()});
}

BotView SeeWorld(World& world, BotScene& scene) {
  // Must come before the passes below, which read the scene's lists as they stand.
  scene.Refresh(world);
  BotView v;
  SeeCook(world, scene, v);
  if (CoinCount* wallet = CoinCount::Instance.Get()) v.coins = wallet->GetCoins();
  SeeKitchen(scene, v);
  SeeDiningRoom(scene, v);
  SeeCoinSinks(scene, v);
  SeeBoosters(v);
  // A waiter's load counts as on its way only while it walks it to a table.
  for (const Waiter* w : scene.waiters) {
    if (!Active(w) || w->targetType != Waiter::TargetType::Table || w->waitingForTable) continue;
    const NavMeshAgent* agent = w->agent.Get();
    // Below 0.3 the waiter counts as standing, and its load is not yet on its way.
    if (!agent || !agent->enabled() || math::Magnitude(agent->velocity()) < 0.3f) continue;
    const Player* carrier = w->player.Get();
    if (!carrier) carrier = w->GetComponent<Player>();
    if (const Stack* pile = carrier ? carrier->stack.Get() : nullptr)
      for (const auto& [food, n] : scene.CountOf(pile, ItemType::Cooked)) v.staffCarried[food] += n;
  }
  // Customers and waiters: standing capsules other than the cook's (seated ones block too).
  for (const BotScene::CapsuleEntry& entry : scene.capsules) {
    const CapsuleCollider* body = entry.body;
    if (!Active(body) || body->isTrigger || !body->enabled() || entry.isCook) continue;
    const Vector3 at = body->transform().position();
    // A second guard against seeing the cook as an obstacle to itself: a capsule at exactly its x
    // and z is skipped, whatever its height.
    if (v.hasCook && at.x == v.cook.x && at.z == v.cook.z) continue;
    // Settled: a customer seated, eating or queuing; a worker standing at its place.
    const Customer* c = entry.customer;
    bool settled = c && (c->state == Customer::State::AtTable || c->state == Customer::State::Eating ||
                         c->state == Customer::State::Waiting);
    // Non-customers are judged by speed, and only with an enabled agent; without one they stay
    // unsettled.
    if (!c && entry.agent && entry.agent->enabled()) settled = math::Magnitude(entry.agent->velocity()) < 0.2f;
    v.others.push_back({at, body->radius, settled});
  }
  return v;
}

BotView SeeWorld(World& world) {
  BotScene scene;
  return SeeWorld(world, scene);
}

}  // namespace bistro::app
