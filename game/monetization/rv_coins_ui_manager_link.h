// The rewarded coin offer as coin pickup opens it until the offer is built:
// Instance is the live offer. With none, a group flagged for the offer is
// collected at once, as when no video is ready.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/static_state.h"

namespace bistro {

class CoinGroup;
class ICoinCollectReporter;

class IRVCoinsUIManager {
 public:
  virtual ~IRVCoinsUIManager() = default;
  // The offer collects `group` itself when it resolves; `table` paid it (may be null).
  virtual void ShowUI(CoinGroup& group, ICoinCollectReporter* table) = 0;

  static inline Ref<IRVCoinsUIManager> Instance;
  BISTRO_STATIC_RESET(IRVCoinsUIManager::Instance, World);
};

}  // namespace bistro
