// LoopCheck: whether the restaurant's loop is whole. Headless runs look once
// a game minute; tests look when they like.
//
//   coins    what reached the wallet since the count began (coins landing and
//            rewards granted) is in the wallet or poured into a pad (less what
//            videos paid for pads); every coin the payers dropped since then has
//            reached the wallet or still lies or flies (at face value, while
//            no double earnings are on);
//   items    every item is on exactly one pile, on a belt, on a plate being
//            eaten, or on its way into a bin; no pile holds an item that is
//            gone, and no upgrade form that does not show holds items;
//   stalls   no customer has ever gone kStallLimitSeconds without getting
//            closer to where it walks, no worker has stood with a load that
//            long (StallTracker, which watches every frame);
//   objects  once nothing is left to buy, the lasting objects (all but the
//            customers, the items and the coins not yet landed, which come and
//            go with service and are checked above) at a look are at most
//            kGrowthMargin more than kGrowthWindowSeconds earlier.
//
// Everything counts from where the run began in a scene: the coins from the
// first frame the wallet has read the save, each pad from then or from the
// frame it starts (so starting coins, unlocks and partial payments restored
// from a save count as the beginning). A scene change starts the count again;
// once the level is completed (its wallet emptied for the next) coins are not counted.
// It keeps those starting points at the end of every frame; the looks
// (Check, Report) come when the caller likes.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"

namespace bistro {

class Upgradable;

// What an upgrade pad has taken: the prices of the levels bought and the part of the next one paid.
int64_t UpgradePaidIn(const Upgradable& pad);

struct LoopBreach {
  std::string kind;  // "coins", "items", "customers", "workers", "objects"
  std::string key;   // the same key in a later look: the same breach
  std::string text;
};

class UnlockArea;
class Upgradable;
class CarryPad;

class LoopCheck final : public WorldSystem {
 public:
  static constexpr float kStallLimitSeconds = 20;
  static constexpr double kGrowthWindowSeconds = 600;
  static constexpr int kGrowthMargin = 60;

  // The world's check, and its stall tracker, made on first use: make it before the run starts.
  static LoopCheck& Of(World& world);
  explicit LoopCheck(World& world) : world_(world) {}

  void OnPhase(FramePhase phase, World& world) override;
  void OnComponentAdded(Component& c) override;

  // A look: the breaches now, each kind at most once.
  std::vector<LoopBreach> Check();
  // Check, and one error line ("loop check: <text>") for each breach whose key differs
  // from the last one said for its kind; a kind that heals may be said again later.
  std::vector<LoopBreach> Report();
  // Whether the coin count has its starting point (the wallet has read the save).
  bool HasBaseline() const { return haveMoney_; }

  // All but the customers, the items and the coins not yet landed (and their groups).
  static int LastingObjects(const World& world, std::map<std::string, int>* byName = nullptr);
  // Every unlock pad opened and every upgrade pad as far as it goes.
  static bool FullyGrown(const World& world);

 private:
  struct Money {
    int64_t wallet = 0;
    int64_t poured = 0;  // into pads since each one's count began
    int64_t loose = 0;   // coins lying or flying, face value
    int64_t dropped = 0;
    int64_t earned = 0;
    int64_t granted = 0;      // rewards straight into the wallet
    int64_t paidForFree = 0;  // pad payments no wallet made (a video, a free upgrade)
  };
  struct Census {
    double time = 0;
    int lasting = 0;
    std::map<std::string, int> byName;
  };

  void Restart();
  void KeepStartingPoints();
  bool ReadMoney(Money& m) const;
  void CheckCoins(std::vector<LoopBreach>& out);
  void CheckItems(std::vector<LoopBreach>& out) const;
  void CheckStalls(std::vector<LoopBreach>& out) const;
  void CheckGrowth(std::vector<LoopBreach>& out);

  World& world_;
  int scene_ = -1;
  bool haveMoney_ = false;
  bool floorKept_ = true;  // no double earnings since the start: the face values add up
  Money start_;
  std::vector<Ref<UnlockArea>> unlockPads_;
  std::vector<Ref<Upgradable>> upgradePads_;
  std::vector<Ref<CarryPad>> carryPads_;
  std::map<uint64_t, int64_t> padStart_;  // each pad's paid-in when its count began
  std::deque<Census> grown_;              // looks since everything was bought
  std::map<std::string, std::string> said_;  // kind -> key of the breach last said
};

}  // namespace bistro
