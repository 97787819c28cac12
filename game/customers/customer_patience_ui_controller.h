// CustomerPatienceUIController: the scene's fixed set of patience badges,
// lent to seated groups on request. The number of badges bounds how many
// groups show their patience at once; a group that gets none plays on
// without one (and earns no star points).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/ui/sprite.h"
#include "game/customers/customer_patience_ui.h"

namespace bistro {

class CustomerPatienceUIController final : public Component {
  BISTRO_COMPONENT(CustomerPatienceUIController)
 public:
  static inline Ref<CustomerPatienceUIController> Instance;
  BISTRO_STATIC_RESET(CustomerPatienceUIController::Instance, Scene);

  std::vector<Ref<CustomerPatienceUI>> customerPatienceUIs;

  template <class V>
  void Fields(V& v) {
    v("customerPatienceUIs", customerPatienceUIs);
  }

  void Awake() override;

  // The first badge not in use, taken for `target`; none when all are in use
  // or the badge refuses the group (more than four faces, or none).
  CustomerPatienceUI* ShowCustomerPatience(Transform* target, const std::vector<ui::Sprite>& sprites, float times);
};

}  // namespace bistro
