/*
 * Passes one registry through the subsystems' registration functions in turn. A new subsystem
 * needs its call added here, or its types stay out of the registry.
 */
#include "game/register.h"

namespace bistro {

void RegisterGameComponents(ComponentRegistry& r) {
  RegisterItemsComponents(r);
  RegisterCharacterComponents(r);
  RegisterEconomyComponents(r);
  RegisterKitchenComponents(r);
  RegisterCustomersComponents(r);
  RegisterStaffComponents(r);
  RegisterMonetizationComponents(r);
  RegisterPresentationComponents(r);
  RegisterServicesComponents(r);
  RegisterLevelsComponents(r);
  RegisterTutorialComponents(r);
  RegisterRewardTipsComponents(r);
  RegisterEditionComponents(r);
}

}  // namespace bistro
