// ServiceStats: running totals of the restaurant's service in this run, for
// the progress line, the summary and the benchmarks. Tables and coins count
// into it; nothing in the game reads it back.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/world.h"

namespace bistro {

class ServiceStats final : public Component {
  BISTRO_COMPONENT(ServiceStats)
 public:
  int customersSpawned = 0;       // regular and VIP
  int customersServed = 0;        // left after their table paid
  int customersLeftUnserved = 0;  // left when patience ran out
  int tablesPaid = 0;
  int coinsDropped = 0;           // face value of the coins payers dropped on the floor
  int coinsEarned = 0;            // coins that reached the wallet
  int coinsGranted = 0;           // put in the wallet by a reward, not by a coin landing
  int coinsPaidForFree = 0;       // paid into pads by a rewarded video or a free upgrade, not from the wallet

  template <class V>
  void Fields(V& v) {
    v("customersSpawned", customersSpawned);
    v("customersServed", customersServed);
    v("customersLeftUnserved", customersLeftUnserved);
    v("tablesPaid", tablesPaid);
    v("coinsDropped", coinsDropped);
    v("coinsEarned", coinsEarned);
    v("coinsGranted", coinsGranted);
    v("coinsPaidForFree", coinsPaidForFree);
  }

  // The world's totals, created on first use and kept across scene loads. Counting a coin
  // asks for them; the one found is kept, so that the world is searched again only when it
  // is gone (or another world asks).
  static ServiceStats& Of(World& world);

 private:
  static inline Ref<ServiceStats> found_;
  BISTRO_STATIC_RESET(ServiceStats::found_, World);
};

}  // namespace bistro
