// Puts every game component type in the registry, so that templates, levels and
// scenes can name them. Each subsystem folder registers its own types.
#pragma once

#include "engine/assets/component_registry.h"

namespace bistro {

void RegisterItemsComponents(ComponentRegistry& r);         // items/
void RegisterCharacterComponents(ComponentRegistry& r);     // items/: the cook
void RegisterEconomyComponents(ComponentRegistry& r);       // economy/
void RegisterKitchenComponents(ComponentRegistry& r);       // kitchen/
void RegisterCustomersComponents(ComponentRegistry& r);     // customers/
void RegisterStaffComponents(ComponentRegistry& r);         // staff/
void RegisterMonetizationComponents(ComponentRegistry& r);  // monetization/
void RegisterPresentationComponents(ComponentRegistry& r);  // presentation/
void RegisterServicesComponents(ComponentRegistry& r);      // services/
void RegisterLevelsComponents(ComponentRegistry& r);        // levels/
void RegisterTutorialComponents(ComponentRegistry& r);      // tutorial/
void RegisterRewardTipsComponents(ComponentRegistry& r);    // edition/: the reward popup
void RegisterEditionComponents(ComponentRegistry& r);       // edition/

void RegisterGameComponents(ComponentRegistry& r);
}  // namespace bistro
