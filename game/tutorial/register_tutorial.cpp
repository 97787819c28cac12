/*
 * Adds the tutorial's two components to the registry the caller passes in.
 */
#include "game/register.h"
#include "game/tutorial/first_minute_guide.h"
#include "game/tutorial/view_target.h"

namespace bistro {

void RegisterTutorialComponents(ComponentRegistry& r) {
  r.Add<FirstMinuteGuide>();
  r.Add<ViewTarget>();
}

}  // namespace bistro
