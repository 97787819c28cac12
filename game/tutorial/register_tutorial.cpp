#include "game/register.h"
#include "game/tutorial/first_minute_guide.h"

namespace bistro {

void RegisterTutorialComponents(ComponentRegistry& r) { r.Add<FirstMinuteGuide>(); }

}  // namespace bistro
