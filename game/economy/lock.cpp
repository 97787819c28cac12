/*
 * Opens the lock by setting its flag and releasing its Lockable, optionally frees its body to
 * fall, and ends with a vibration.
 */
#include "game/economy/lock.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "game/presentation/haptic_manager.h"

namespace bistro {

void Lock::Unlock() {
  unlocked = true;
  if (Lockable* target = lockable.Get()) target->Unlock();
  if (addUnlockRigidbody) {
    // A body the lock already has is reused rather than doubled.
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) body = gameObject().AddComponent<Rigidbody>();
    // A reused body may be kinematic or constrained, and either could keep the lock from falling.
    body->isKinematic = false;
    body->constraints = RigidbodyConstraints::None;
    rb = body;
  }
  if (HapticManager* haptics = HapticManager::Instance()) haptics->HapticMedium();
}

void Lock::SetTopColor(const Color& color) {
  if (MeshRenderer* top = topMeshRenderer.Get()) top->color = color;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Lock)
