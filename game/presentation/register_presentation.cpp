/*
 * Adds the presentation components, from managers and buttons to reward items, to the registry the
 * caller passes in.
 */
#include "game/presentation/button_ui.h"
#include "game/presentation/effects_manager.h"
#include "game/presentation/floating_text.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/progress_bar.h"
#include "game/presentation/pulse.h"
#include "game/presentation/reward_animation_items.h"
#include "game/presentation/reward_animator.h"
#include "game/presentation/scale_in.h"
#include "game/presentation/settings_manager.h"
#include "game/presentation/settings_panel_button.h"
#include "game/presentation/sound_manager.h"
#include "game/presentation/theshold_scaler.h"
#include "game/register.h"

namespace bistro {

// The registry learns of a type only through its Add line, so a new component for this list needs
// both its header included above and a line here. The registry belongs to the caller and is only
// filled here.
void RegisterPresentationComponents(ComponentRegistry& r) {
  r.Add<SoundManager>();
  r.Add<HapticManager>();
  r.Add<EffectsManager>();
  r.Add<FloatingText>();
  r.Add<Pulse>();
  r.Add<ScaleIn>();
  r.Add<SettingsManager>();
  r.Add<SettingsPanelButton>();
  r.Add<OldGenericRewardAnimator>();
  r.Add<ImageAnimationItem>();
  r.Add<TextAnimatedItem>();
  r.Add<ButtonUI>();
  r.Add<ProgressBar>();
  r.Add<ThesholdScaler>();
}

}  // namespace bistro
