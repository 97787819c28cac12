/*
 * Works out world place, turn and size from the local values along the parent chain and caches
 * them in each transform. A setter writes the local value and marks the subtree; a world getter
 * first calls Clean, which clears the marks from the root down and drops the kept bits, then
 * computes the value asked for and sets its bit. Code that writes a local value or parent link of
 * a clean transform must call Changed, or the kept values stay stale.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"

namespace bistro {

void Transform::MarkSubtree() const {
  dirty_ = true;
  for (const Transform* c : children_)
    if (!c->dirty_) c->MarkSubtree();
}

// Parents are cleaned first, so a clean transform has no marked ancestor; otherwise a later change
// above would stop at the marked parent and miss this one. The version rises once per clean: three
// setters followed by one read add 1.
void Transform::CleanChain() const {
  if (parent_) parent_->Clean();
  dirty_ = false;
  kept_ = 0;
  ++version_;
}

Vector3 Transform::position() const {
  Clean();
  if (!(kept_ & kKeptPosition)) {
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    kept_ |= kKeptPosition;
  }
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  Clean();
  if (!(kept_ & kKeptRotation)) {
    // Normalised because rounding in the products of a deep chain would let the length drift from
    // 1.
    worldRotation_ = parent_ ? math::Normalize(parent_->rotation() * localRotation_) : localRotation_;
    kept_ |= kKeptRotation;
  }
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  Clean();
  if (!(kept_ & kKeptScale)) {
    // A product axis by axis: turns between parent and child are not taken in, so under a turned
    // parent of uneven scale this differs from the size in the matrix.
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    kept_ |= kKeptScale;
  }
  return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = parent_ ? math::Normalize(math::Inverse(parent_->rotation()) * q) : math::Normalize(q);
  Changed();
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Clean();
  if (!(kept_ & kKeptMatrix)) {
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    kept_ |= kKeptMatrix;
  }
  return worldMatrix_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Scale, turn, then move, repeated for each ancestor. With no turn, scale 2 and position (1,0,0),
// the point (3,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = math::Inverse(localRotation_) * (inParent - localPosition_);
  // An axis of scale 0 has no inverse; it gives 0 rather than infinity or NaN.
  auto safeDiv = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 local = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(local) : local;
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  Quaternion q = math::Euler(eulerDegrees);
  // A world turn multiplies on the left of the world rotation, a local one on the right of the
  // local rotation.
  if (worldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& upDir) {
  Vector3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (math::SqrMagnitude(dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, upDir));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // The world values are read before the parent link changes; afterwards they would come from the
  // new parent.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  Changed();
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    // A world size of 4 under a parent of world size 2 gives a local size of 2.
    Vector3 ps = parent_ ? parent_->lossyScale() : math::kOne;
    auto safeDiv = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
    SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
  }
  gameObject().HierarchyChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return gameObject().RootIndex();
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The transform is already out of the list here: of 3 siblings 2 remain, so index 2, -1 or 9 all
  // put it last.
  if (index < 0 || index > static_cast<int>(sib.size())) index = static_cast<int>(sib.size());
  sib.insert(sib.begin() + index, this);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  // Empty names are skipped, so "A//B" reads as "A/B" and an empty path returns this transform.
  // The first child with a matching name is taken, and the search does not go back to a second one
  // if the rest of the path fails.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject().name == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Transform)
