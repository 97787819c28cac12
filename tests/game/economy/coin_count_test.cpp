/*
 * Checks the wallet's balance in memory against its saved value and the text on its label through
 * loading, adding, spending, delayed adds, resetting and direct writes. The tests share a helper
 * that builds a wallet with a pulsing label and runs one frame. A test that needs a saved balance
 * must therefore store it before calling the helper.
 */
#include "game/economy/coin_count.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/items/items_fixture.h"

namespace bistro::testing {
namespace {

class CoinCountTest : public ItemsFixture {
 protected:
  CoinCount* Wallet() {
    GameObject* label = world->CreateGameObject("CoinLabel");
    text = label->AddComponent<ui::Text>();
    pulse = label->AddComponent<Pulse>();
    auto* w = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
    w->coinCountText = text;
    RunFrames(1);
    return w;
  }
  ui::Text* text = nullptr;
  Pulse* pulse = nullptr;
};

TEST_F(CoinCountTest, LoadsAndShowsTheSavedBalance) {
  Prefs::SetInt("CoinCount", 120);
  CoinCount* w = Wallet();
  EXPECT_EQ(CoinCount::Instance.Get(), w);
  EXPECT_EQ(w->GetCoins(), 120);
  EXPECT_EQ(text->text, "120");
  // The helper never sets the wallet's pulse, so the wallet must have found it through its label.
  EXPECT_EQ(w->pulse.Get(), pulse);
}

TEST_F(CoinCountTest, AddingSavesRedrawsAndPulses) {
  CoinCount* w = Wallet();
  EXPECT_EQ(w->GetCoins(), 0);  // no saved key
  w->AddCoins(15);
  EXPECT_EQ(Prefs::GetInt("CoinCount"), 15);
  EXPECT_EQ(text->text, "15");
  RunFrames(3);
  EXPECT_GT(text->transform().localScale().x, 1.0f) << "the label pulses";
}

struct UseCase {
  int balance;
  int amount;
  bool ok;
  int after;
};

class UseCoins : public CoinCountTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(UseCoins, RefusesZeroAndOverdraft) {
  const UseCase& c = GetParam();
  CoinCount* w = Wallet();
  w->AddCoins(c.balance);
  // The marker shows whether the label was redrawn: a refused payment leaves "stale", while paying
  // 3 out of 10 writes "7".
  text->text = "stale";
  EXPECT_EQ(w->UseCoins(c.amount), c.ok);
  EXPECT_EQ(w->GetCoins(), c.after);
  EXPECT_EQ(Prefs::GetInt("CoinCount"), c.after);
  EXPECT_EQ(text->text, c.ok ? std::to_string(c.after) : "stale");
}

// The amounts sit on both sides of the limit: 10 out of 10 is paid and 11 is refused. INT_MIN has
// no positive counterpart in an int, so it must be refused without relying on its negation.
INSTANTIATE_TEST_SUITE_P(Amounts, UseCoins,
                         ::testing::Values(UseCase{10, 0, false, 10}, UseCase{10, 11, false, 10},
                                           UseCase{10, 10, true, 0}, UseCase{10, 3, true, 7},
                                           UseCase{0, 1, false, 0}, UseCase{22, -5, false, 22},
                                           UseCase{22, INT_MIN, false, 22}));

TEST_F(CoinCountTest, AHostileSavedBalanceNeitherGoesNegativeNorWrapsRound) {
  Prefs::SetInt("CoinCount", -40);
  CoinCount* w = Wallet();
  EXPECT_EQ(w->GetCoins(), 0) << "read as 0";
  // Had -40 been kept, this add would stop 40 short of INT_MAX and the next one would fit.
  w->AddCoins(INT_MAX);
  w->AddCoins(10);
  EXPECT_EQ(w->GetCoins(), INT_MAX) << "the wallet stops at the largest amount";
  EXPECT_EQ(Prefs::GetInt("CoinCount"), INT_MAX);
}

TEST_F(CoinCountTest, ASecondDelayedAddReplacesThePendingAmount) {
  CoinCount* w = Wallet();
  w->DelayedAddCoins(5, 0.5f);
  // The second call replaces the amount but not the first timer: 7 arrives at 0.2 seconds and 7
  // again at 0.5, giving 14 and not 12.
  w->DelayedAddCoins(7, 0.2f);
  RunSeconds(0.3f);
  EXPECT_EQ(w->GetCoins(), 7);
  RunSeconds(0.3f);
  EXPECT_EQ(w->GetCoins(), 14);  // both calls add the later amount
  EXPECT_EQ(Prefs::GetInt("CoinCount"), 14);
}

TEST_F(CoinCountTest, ResetSavesZeroWithoutRedrawing) {
  CoinCount* w = Wallet();
  w->AddCoins(40);
  w->Reset();
  EXPECT_EQ(w->GetCoins(), 0);
  EXPECT_EQ(Prefs::GetInt("CoinCount", -1), 0);
  EXPECT_EQ(text->text, "40");
}

TEST_F(CoinCountTest, WritingCountNeitherSavesNorRedraws) {
  CoinCount* w = Wallet();
  w->SetCount(99);
  EXPECT_EQ(w->Count(), 99);
  EXPECT_FALSE(Prefs::HasKey("CoinCount"));
  // The label still shows the balance drawn when the wallet was built.
  EXPECT_EQ(text->text, "0");
}

}  // namespace
}  // namespace bistro::testing
