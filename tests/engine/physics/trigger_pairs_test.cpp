#include "engine/physics/trigger_pairs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bistro {
namespace {

// Pair of colliders with creation orders a and b; slots are order * 10.
TriggerPair P(uint64_t a, uint64_t b) {
  // Slots differ from orders so that a mix-up of the two would show; both generations are 1.
  return TriggerPair::Of(a, static_cast<uint32_t>(a * 10), 1, b, static_cast<uint32_t>(b * 10), 1);
}

std::vector<std::string> Step(TriggerPairTable& t, std::vector<TriggerPair> now) {
  std::vector<TriggerEvent> events;
  t.Update(now, events);
  std::vector<std::string> out;
  for (auto& e : events) {
    const char* k = e.kind == TriggerEventKind::Enter ? "Enter" : e.kind == TriggerEventKind::Stay ? "Stay" : "Exit";
    out.push_back(std::string(k) + " " + std::to_string(e.pair.orderA) + "-" + std::to_string(e.pair.orderB));
  }
  return out;
}

TEST(TriggerPairTable, EnterThenStayThenExitInPairOrder) {
  TriggerPairTable t;
  // Found in any order, either way round, repeated.
  EXPECT_EQ(Step(t, {P(5, 2), P(1, 9), P(2, 5)}), (std::vector<std::string>{"Enter 1-9", "Enter 2-5"}));
  // Against the remembered set 1-9 and 2-5 only 1-3 is new, yet its Enter comes first: events are
  // sorted by pair, not grouped by kind.
  EXPECT_EQ(Step(t, {P(2, 5), P(1, 9), P(1, 3)}), (std::vector<std::string>{"Enter 1-3", "Stay 1-9", "Stay 2-5"}));
  EXPECT_EQ(Step(t, {P(1, 3)}), (std::vector<std::string>{"Stay 1-3", "Exit 1-9", "Exit 2-5"}));
  EXPECT_EQ(Step(t, {}), (std::vector<std::string>{"Exit 1-3"}));
  EXPECT_TRUE(Step(t, {}).empty());
}

TEST(TriggerPairTable, OfPutsTheOlderColliderFirst) {
  TriggerPair p = TriggerPair::Of(7, 70, 3, 2, 20, 4);
  EXPECT_EQ(p.orderA, 2u);
  EXPECT_EQ(p.slotA, 20u);
  EXPECT_EQ(p.genA, 4u);
  EXPECT_EQ(p.orderB, 7u);
  EXPECT_EQ(p.slotB, 70u);
  EXPECT_EQ(p.genB, 3u);
}

TEST(TriggerPairTable, RemoveTakesEveryPairOfACollider) {
  TriggerPairTable t;
  Step(t, {P(1, 2), P(2, 3), P(3, 4)});
  std::vector<TriggerPair> removed;
  // Removal goes by slot, and slot 20 is matched on either side of a pair: 1-2 and 2-3 go, 3-4
  // stays.
  t.Remove(20, removed);  // collider 2
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].orderA, 1u);
  EXPECT_EQ(removed[1].orderA, 2u);
  ASSERT_EQ(t.pairs().size(), 1u);
  // The pairs it had are gone: seeing them again is a new Enter.
  EXPECT_EQ(Step(t, {P(1, 2), P(3, 4)}), (std::vector<std::string>{"Enter 1-2", "Stay 3-4"}));
}

TEST(TriggerPairTable, TheSameOverlapsFoundAgainAreJudgedAfresh) {
  TriggerPairTable t;
  const std::vector<TriggerPair> found{P(3, 4), P(2, 1), P(1, 2)};
  Step(t, found);
  EXPECT_EQ(Step(t, found), (std::vector<std::string>{"Stay 1-2", "Stay 3-4"}));
  // A collider left between two steps that find the very same list: its pairs begin again.
  std::vector<TriggerPair> removed;
  t.Remove(30, removed);
  EXPECT_EQ(Step(t, found), (std::vector<std::string>{"Stay 1-2", "Enter 3-4"}));
  // Nothing found twice, after a leave that took nothing away from a non-empty table.
  Step(t, {});
  Step(t, {P(5, 6)});
  t.Remove(90, removed);
  EXPECT_EQ(Step(t, {}), (std::vector<std::string>{"Exit 5-6"}));
  EXPECT_TRUE(Step(t, {}).empty());
}

}  // namespace
}  // namespace bistro
