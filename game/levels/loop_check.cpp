/*
 * Audits the running restaurant: coins must balance, each item must be in one place, nobody may
 * stall too long, and the object count must not keep growing once everything is bought.
 * KeepStartingPoints records the scene's opening balances at the end of each frame, and Check
 * compares the present state with them. Report logs what Check finds, without repeating an
 * unchanged breach. The pad lists behind the coin balance are filled once in Of and then extended
 * by OnComponentAdded.
 */
#include "game/levels/loop_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/core/game_object.h"
#include "game/levels/complete_level.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/customers/customer.h"
#include "game/customers/table.h"
#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/economy/unlock_area.h"
#include "game/economy/carry_pad.h"
#include "game/economy/upgradable.h"
#include "game/items/main_player.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/cooker.h"
#include "game/levels/service_stats.h"
#include "game/levels/stall_tracker.h"

namespace bistro {
namespace {

// What an upgrade pad (a station's or the cook's carry pad) has taken: the prices of the levels
// bought and the part of the next one paid.
template <class Pad>
int64_t PaidForLevels(const Pad& pad) {
  const int count = static_cast<int>(pad.upgradeLevels.size());
  auto price = [&](int i) -> int64_t {
    const UpgradeLevel* level = pad.upgradeLevels[static_cast<size_t>(i)].Get();
    return level ? level->cost : 0;
  };
  // Index 0 is the form a pad starts with, so its cost is left out. With costs 0, 100, 200, 300,
  // currIdx 1 and amtLeft 50, the pad has taken 100 + (200 - 50) = 250. On the last level a
  // negative amtLeft is money paid beyond it: currIdx 3 and amtLeft -5 give 605. An empty level
  // reference counts as price 0.
  int64_t paid = 0;
  for (int i = 1; i <= pad.currIdx && i < count; ++i) paid += price(i);
  if (pad.currIdx + 1 < count)
    paid += price(pad.currIdx + 1) - pad.amtLeft;
  else if (pad.amtLeft < 0)
    paid -= pad.amtLeft;  // paid past the last level
  return paid;
}

// The index fills the high half and the generation the low half, so an object that reuses a slot
// gets a new key and does not inherit the old one's records. Index 3 with generation 2 gives
// 0x300000002.
uint64_t KeyOf(const Object& o) {
  const ObjectId id = o.id();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// What a pad has taken: the part of its price paid.
int64_t PaidIn(const UnlockArea& pad) { return static_cast<int64_t>(pad.cost) - pad.amtLeft; }
// These overloads let one generic lambda in ReadMoney treat all three pad kinds alike.
int64_t PaidIn(const Upgradable& pad) { return PaidForLevels(pad); }
int64_t PaidIn(const CarryPad& pad) { return PaidForLevels(pad); }

std::string Signed(int64_t n) {
  std::string text = std::to_string(n);
  if (n >= 0) text.insert(text.begin(), '+');
  return text;
}

std::string Clock(double seconds) {
  // The small addition keeps a time such as 59.9999999, a rounding error short of a minute, from
  // showing as 00:59. A time of 125 s shows as 02:05.
  const int s = static_cast<int>(std::floor(seconds + 1e-6));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
  return buf;
}

// Parts of one line: " | " between them (an error line has no semicolons, which scripts split at).
std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : " | ") + p;
  return s;
}

std::string Seconds(float s) { return std::to_string(static_cast<int>(std::lround(s))) + " s"; }

// Objects that come and go with service: customers, items, coins not yet landed and their groups.
bool Transient(const GameObject& g) {
  // A coin still present after landing, or a group still present after its collection, is not
  // transient. Such leftovers therefore count as lasting and show up as growth.
  for (const auto& c : g.components()) {
    const Component* p = c.get();
    if (dynamic_cast<const Customer*>(p) || dynamic_cast<const StackItem*>(p)) return true;
    if (const auto* coin = dynamic_cast<const Coin*>(p); coin && !coin->landed()) return true;
    if (const auto* group = dynamic_cast<const CoinGroup*>(p); group && !group->collected) return true;
  }
  return false;
}

int CountLasting(const GameObject& g, std::map<std::string, int>* byName) {
  // A transient object takes its whole subtree out of the count, so the parts of a customer or a
  // dish never appear as growth.
  if (g.isDestroyed() || Transient(g)) return 0;
  int n = 1;
  if (byName) ++(*byName)[g.name];
  for (const Transform* child : g.transform().children()) n += CountLasting(child->gameObject(), byName);
  return n;
}

}  // namespace

int64_t UpgradePaidIn(const Upgradable& pad) { return PaidForLevels(pad); }

LoopCheck& LoopCheck::Of(World& world) {
  if (LoopCheck* existing = world.FindSystem<LoopCheck>()) return *existing;
  // CheckStalls only looks for a tracker and makes none, so it has to be created here for stalls
  // to be judged.
  StallTracker::Of(world);
  LoopCheck& check = world.GetSystem<LoopCheck>(world);
  // Pads that already exist are scanned once, inactive ones included, because OnComponentAdded
  // reports only those added later.
  for (UnlockArea* pad : world.FindObjectsOfType<UnlockArea>(true)) check.unlockPads_.emplace_back(pad);
  for (Upgradable* pad : world.FindObjectsOfType<Upgradable>(true)) check.upgradePads_.emplace_back(pad);
  for (CarryPad* pad : world.FindObjectsOfType<CarryPad>(true)) check.carryPads_.emplace_back(pad);
  return check;
}

void LoopCheck::OnComponentAdded(Component& c) {
  // A template is a pattern for copies; the copies bring their own pads here when they are made.
  if (c.gameObject().isTemplate()) return;
  if (auto* pad = dynamic_cast<UnlockArea*>(&c)) unlockPads_.emplace_back(pad);
  if (auto* pad = dynamic_cast<Upgradable*>(&c)) upgradePads_.emplace_back(pad);
  if (auto* pad = dynamic_cast<CarryPad*>(&c)) carryPads_.emplace_back(pad);
}

void LoopCheck::OnPhase(FramePhase phase, World&) {
  if (phase == FramePhase::EndOfFrame) KeepStartingPoints();
}

void LoopCheck::Restart() {
  // All starting points belong to one scene and are dropped together. The pad lists stay, since
  // pads of the new scene may already have been added and would be lost; KeepStartingPoints erases
  // the dead references right after.
  scene_ = world_.activeScene();
  haveMoney_ = false;
  floorKept_ = true;
  start_ = {};
  padStart_.clear();
  grown_.clear();
  said_.clear();
}

void LoopCheck::KeepStartingPoints() {
  if (world_.activeScene() != scene_) Restart();
  std::erase_if(unlockPads_, [](const Ref<UnlockArea>& r) { return !r; });
  std::erase_if(upgradePads_, [](const Ref<Upgradable>& r) { return !r; });
  std::erase_if(carryPads_, [](const Ref<CarryPad>& r) { return !r; });
  // With a multiplier other than 1 the value dropped no longer has to equal the value earned. The
  // totals stay mixed from then on, so the floor comparison remains off until the next Restart,
  // even if the multiplier returns to 1.
  if (const MainPlayer* cook = MainPlayer::Instance.Get(); cook && cook->coinMultiplier != 1) floorKept_ = false;
  if (!haveMoney_) {
    // padStart_ is still empty at this first reading, so start_.poured is 0 and later readings of
    // poured are changes already.
    if (!ReadMoney(start_)) return;  // the wallet has not read the save yet
    haveMoney_ = true;
  }
  // A pad counts from the frame it has read its save: a pour needs it started and a frame on.
  for (const Ref<UnlockArea>& r : unlockPads_)
    if (const UnlockArea* pad = r.Get(); pad->started()) padStart_.try_emplace(KeyOf(*pad), PaidIn(*pad));
  // try_emplace keeps the first reading and ignores later ones. A pad first read at 40 paid and
  // now at 100 has taken 60 in this scene.
  for (const Ref<Upgradable>& r : upgradePads_)
    if (const Upgradable* pad = r.Get(); pad->started()) padStart_.try_emplace(KeyOf(*pad), PaidIn(*pad));
  for (const Ref<CarryPad>& r : carryPads_)
    if (const CarryPad* pad = r.Get(); pad->started()) padStart_.try_emplace(KeyOf(*pad), PaidIn(*pad));
}

bool LoopCheck::ReadMoney(Money& m) const {
  const CoinCount* wallet = CoinCount::Instance.Get();
  // Returning before `m` is touched leaves the caller's value as it was when the wallet is not
  // ready.
  if (!wallet || !wallet->started()) return false;
  m = {};
  m.wallet = wallet->GetCoins();
  auto poured = [&](const auto& pad) {
    // A pad with no starting point yet adds nothing; otherwise coins paid in an earlier session
    // would look like coins poured now.
    auto it = padStart_.find(KeyOf(pad));
    if (it != padStart_.end()) m.poured += PaidIn(pad) - it->second;
  };
  for (const Ref<UnlockArea>& r : unlockPads_)
    if (const UnlockArea* pad = r.Get()) poured(*pad);
  for (const Ref<Upgradable>& r : upgradePads_)
    if (const Upgradable* pad = r.Get()) poured(*pad);
  for (const Ref<CarryPad>& r : carryPads_)
    if (const CarryPad* pad = r.Get()) poured(*pad);
  // Loose coins are those that will add to the wallet but have not landed. Coins without addValue
  // are left out, as they carry no money.
  for (const Coin* coin : world_.FindObjectsOfType<Coin>(true))
    if (coin->addValue && !coin->landed()) m.loose += coin->value;
  if (const ServiceStats* stats = world_.FindObjectOfType<ServiceStats>(true)) {
    m.dropped = stats->coinsDropped;
    m.earned = stats->coinsEarned;
    m.granted = stats->coinsGranted;
    m.paidForFree = stats->coinsPaidForFree;
  }
  return true;
}

std::vector<LoopBreach> LoopCheck::Check() {
  // If the scene changed since the last end of frame, the old scene's balances must go first, or
  // the new scene would be measured against them.
  if (world_.activeScene() != scene_) KeepStartingPoints();
  std::vector<LoopBreach> out;
  CheckCoins(out);
  CheckItems(out);
  CheckStalls(out);
  CheckGrowth(out);
  return out;
}

std::vector<LoopBreach> LoopCheck::Report() {
  std::vector<LoopBreach> breaches = Check();
  std::set<std::string> kinds;
  for (const LoopBreach& b : breaches) {
    kinds.insert(b.kind);
    // A breach is logged when its key differs from the last one logged for its kind. A coin gap of
    // "5/0" is logged once however often Report runs, and again when it becomes "8/0". The
    // returned list still holds every breach.
    auto it = said_.find(b.kind);
    if (it != said_.end() && it->second == b.key) continue;
    Log::Error("loop check: " + b.text);
    said_[b.kind] = b.key;
  }
  // A kind that is no longer broken is forgotten, so the same breach is logged anew if it comes
  // back.
  std::erase_if(said_, [&](const auto& entry) { return !kinds.count(entry.first); });
  return breaches;
}

void LoopCheck::CheckCoins(std::vector<LoopBreach>& out) {
  // A completed level empties its wallet as the next one begins: the count ends with the level.
  if (const CompleteLevel* panel = CompleteLevel::Instance.Get(); panel && panel->continued()) return;
  Money now;
  if (!haveMoney_ || !ReadMoney(now)) return;
  // Differences from the start are used because the wallet can begin with saved coins and only
  // changes within the scene can be balanced.
  const int64_t wallet = now.wallet - start_.wallet;
  const int64_t earned = now.earned - start_.earned;
  const int64_t dropped = now.dropped - start_.dropped;
  const int64_t loose = now.loose - start_.loose;
  const int64_t granted = now.granted - start_.granted;
  // Pads count from their own start, so what they took is already the change;
  // what a video or a free upgrade paid for them never was in the wallet.
  const int64_t fromWallet = now.poured - (now.paidForFree - start_.paidForFree);
  // What came in must equal what the wallet kept plus what pads took from it. With 100 earned, 20
  // granted and 90 poured, 30 of it paid for free, the pads took 60 and the wallet must have moved
  // by +60. If it moved by +55 the gap is 5, printed as -5 unaccounted.
  const int64_t walletGap = earned + granted - wallet - fromWallet;
  // Dropped coins must either have been earned or still be loose: 50 dropped, 30 earned and 20
  // more loose balance to 0.
  const int64_t floorGap = floorKept_ ? dropped - earned - loose : 0;
  if (walletGap == 0 && floorGap == 0) return;
  std::vector<std::string> parts;
  if (walletGap != 0)
    parts.push_back(std::to_string(earned + granted) + " reached the wallet, but the wallet moved by " +
                    Signed(wallet) + " and the pads took " + std::to_string(fromWallet) + " (" + Signed(-walletGap) +
                    " unaccounted)");
  if (floorGap != 0)
    parts.push_back("the payers dropped " + std::to_string(dropped) + ", but " + std::to_string(earned) +
                    " reached the wallet and the coins lying or flying changed by " + Signed(loose) + " (" +
                    Signed(-floorGap) + " unaccounted)");
  const std::string text = "coins: " + Joined(parts);
  // The key holds both gaps, so a change in either one makes Report log again.
  out.push_back({"coins", std::to_string(walletGap) + "/" + std::to_string(floorGap), text});
}

// Counts the places that hold each item (piles, cookers' moving items, customers' plates) and then
// goes through all items, looking for a count other than one. Two further faults are found
// separately: pile entries whose item no longer exists, and items left under hidden upgrade forms.
// For each fault only the first path is kept, as an example in the message.
void LoopCheck::CheckItems(std::vector<LoopBreach>& out) const {
  std::unordered_map<uint64_t, int> held;
  int gone = 0;
  std::string gonePile;
  for (const Stack* pile : world_.FindObjectsOfType<Stack>(true))
    for (const Ref<StackItem>& r : pile->stackItems) {
      if (const StackItem* item = r.Get()) {
        ++held[KeyOf(*item)];
      } else if (++gone == 1) {
        gonePile = pile->gameObject().Path();
      }
    }
  for (const Cooker* cooker : world_.FindObjectsOfType<Cooker>(true))
    for (const Ref<StackItem>& r : cooker->movingItems)
      if (const StackItem* item = r.Get()) ++held[KeyOf(*item)];
  for (const Customer* customer : world_.FindObjectsOfType<Customer>(true))
    if (const GameObject* dish = customer->currFood.Get())
      if (const StackItem* item = dish->GetComponent<StackItem>()) ++held[KeyOf(*item)];

  int twice = 0, lost = 0;
  std::string twicePath, lostPath;
  for (const StackItem* item : world_.FindObjectsOfType<StackItem>(true)) {
    auto it = held.find(KeyOf(*item));
    // One place is right. An item that is on a pile and still among a cooker's moving items has
    // two and counts as twice.
    const int places = it == held.end() ? 0 : it->second;
    if (places > 1 && ++twice == 1) twicePath = item->gameObject().Path();
    // Off every pile and not flying (into a bin, onto a plate): nobody will ever use it.
    if (places == 0 && !tween::IsTweening(item->gameObject()) && ++lost == 1) lostPath = item->gameObject().Path();
  }

  int shelved = 0;
  std::string shelvedPath;
  for (const Upgradable* pad : world_.FindObjectsOfType<Upgradable>(true)) {
    const UpgradeLevel* current = pad->GetCurrent();
    const GameObject* shown = current ? current->root.Get() : nullptr;
    for (const Ref<UpgradeLevel>& r : pad->upgradeLevels) {
      const UpgradeLevel* level = r.Get();
      const GameObject* form = level ? level->root.Get() : nullptr;
      // Forms are compared by object and not by index, because two levels may share one root; the
      // shared form is then the shown one. A form that is active itself is skipped as well, since
      // its items can be seen.
      if (!form || form == shown || form->activeSelf()) continue;
      const size_t n = form->GetComponentsInChildren<StackItem>(true).size();
      if (n > 0 && shelved == 0) shelvedPath = form->Path();
      shelved += static_cast<int>(n);
    }
  }

  if (twice + lost + gone + shelved == 0) return;
  std::vector<std::string> parts;
  if (twice) parts.push_back(std::to_string(twice) + " in two places at once (" + twicePath + ")");
  if (lost) parts.push_back(std::to_string(lost) + " on no pile, belt or plate (" + lostPath + ")");
  if (gone) parts.push_back(std::to_string(gone) + " gone but still on a pile (" + gonePile + ")");
  if (shelved) parts.push_back(std::to_string(shelved) + " left on forms their pad does not show (" + shelvedPath + ")");
  const std::string text = "items: " + Joined(parts);
  // The key is made of the four counts, such as "2/0/1/0", so a different item with the same fault
  // and unchanged counts is not logged again.
  out.push_back({"items",
                 std::to_string(twice) + "/" + std::to_string(lost) + "/" + std::to_string(gone) + "/" +
                     std::to_string(shelved),
                 text});
}

void LoopCheck::CheckStalls(std::vector<LoopBreach>& out) const {
  const StallTracker* tracker = StallTracker::Find(world_);
  if (!tracker) return;
  // The verdict rests on the longest stall so far, so the breach stays after that stall has ended;
  // the part "stalled now" lists those still going on. A stall of exactly the limit passes. The
  // key is the identity of the one who stalled, so Report logs again when another takes the record
  // but not as the same stall grows.
  auto check = [&](const char* kind, const char* what, const StallTracker::Stall& longest,
                   const std::vector<StallTracker::Stall>& now) {
    if (longest.seconds <= kStallLimitSeconds) return;
    std::string text = std::string(kind) + ": " + longest.who + " " + what + " for " + Seconds(longest.seconds) +
                       " (the longest stall so far, at most " + Seconds(kStallLimitSeconds) + ")";
    std::string names;
    for (const StallTracker::Stall& s : now)
      if (s.seconds > kStallLimitSeconds) names += (names.empty() ? "" : ", ") + s.who + " " + Seconds(s.seconds);
    if (!names.empty()) text += ", stalled now: " + names;
    out.push_back({kind, std::to_string(longest.id.index) + ":" + std::to_string(longest.id.generation), text});
  };
  check("customers", "got no closer to where it walks", tracker->longestCustomerStall(), tracker->StalledCustomers());
  check("workers", "stood with a load", tracker->longestWorkerStall(), tracker->StalledWorkers());
}

void LoopCheck::CheckGrowth(std::vector<LoopBreach>& out) {
  // Buying adds objects by design, so counts are compared only while everything is bought. If
  // something can be bought again, the history is dropped and the window starts afresh.
  if (!FullyGrown(world_)) {
    grown_.clear();
    return;
  }
  Census now;
  now.time = Time::timeAsDouble;
  now.lasting = LastingObjects(world_, &now.byName);
  // The latest earlier look at least a window back; older ones are no longer needed.
  const double back = now.time - kGrowthWindowSeconds + 1e-3;
  while (grown_.size() >= 2 && grown_[1].time <= back) grown_.pop_front();
  // With looks at 0, 100 and 200 s and `back` at 150, the look at 0 is dropped and the one at 100
  // is compared. The small tolerance in `back` accepts a look exactly one window old despite
  // rounding. Until a look is that old there is nothing to compare with.
  const Census* then = !grown_.empty() && grown_.front().time <= back ? &grown_.front() : nullptr;
  if (then && now.lasting > then->lasting + kGrowthMargin) {
    std::vector<std::pair<int, std::string>> grew;
    for (const auto& [name, n] : now.byName) {
      auto it = then->byName.find(name);
      // A name missing from the earlier look counts from 0, so objects of a new kind are listed
      // with their full number.
      const int d = n - (it == then->byName.end() ? 0 : it->second);
      if (d > 0) grew.emplace_back(d, name);
    }
    // The map yields names in order and the stable sort keeps that order among equal increases, so
    // the same growth gives the same message.
    std::stable_sort(grew.begin(), grew.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string most;
    for (size_t i = 0; i < grew.size() && i < 5; ++i)
      most += (i ? ", " : "") + grew[i].second + " " + Signed(grew[i].first);
    // The key is constant, so Report logs continuing growth once although the numbers in the text
    // change.
    out.push_back({"objects", "growing",
                   "objects: " + std::to_string(then->lasting) + " lasting objects at " + Clock(then->time) + ", " +
                       std::to_string(now.lasting) + " at " + Clock(now.time) +
                       " with everything bought (at most " + std::to_string(kGrowthMargin) +
                       " more in " + std::to_string(static_cast<int>(kGrowthWindowSeconds / 60)) +
                       " minutes), grew most: " + most});
  }
  // Looks are added by calls of Check and not by frames, so growth can be found only if Check is
  // called again at least a window later.
  grown_.push_back(std::move(now));
}

int LoopCheck::LastingObjects(const World& world, std::map<std::string, int>* byName) {
  int n = 0;
  for (const GameObject* root : world.AllRoots())
    if (!root->isTemplate()) n += CountLasting(*root, byName);
  return n;
}

bool LoopCheck::FullyGrown(const World& world) {
  // Inactive pads are asked too, so a pad that has not appeared yet still means there is something
  // left to buy. A world without such pads counts as fully grown.
  for (const UnlockArea* pad : world.FindObjectsOfType<UnlockArea>(true))
    if (!pad->IsOpened()) return false;
  for (const Upgradable* pad : world.FindObjectsOfType<Upgradable>(true))
    if (pad->HasUpgrade()) return false;
  return true;
}

}  // namespace bistro
