#include "game/customers/customer_patience_ui_controller.h"

#include "engine/core/component_impl.h"

namespace bistro {

void CustomerPatienceUIController::Awake() { Instance = this; }

CustomerPatienceUI* CustomerPatienceUIController::ShowCustomerPatience(Transform* target,
                                                                       const std::vector<ui::Sprite>& sprites,
                                                                       float times) {
  for (const Ref<CustomerPatienceUI>& ref : customerPatienceUIs) {
    CustomerPatienceUI* display = ref.Get();
    if (!display || display->gameObject().activeSelf()) continue;
    // A badge that will not take this group stays free for the next one.
    return display->Init(target, sprites, times) ? display : nullptr;
  }
  return nullptr;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CustomerPatienceUIController)
