// What the two coin offers share: the sum their popup shows and the event and
// interstitial calls they make.
#pragma once

#include <string>

namespace bistro {

class CoinGroup;

namespace offer_coins {

// The value of the group's coins that are still there.
int Sum(const CoinGroup& group);
// Whether any coin of the group is still there.
bool Any(const CoinGroup& group);
// A publisher custom event.
void Event(const std::string& name);

}  // namespace offer_coins
}  // namespace bistro
