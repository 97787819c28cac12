// Transform: place, turn and size of a GameObject, local to its parent.
// Left-handed, y up, z forward. World values are computed from the parent chain,
// and kept until a local value on the chain changes: a change marks the transform and
// its subtree (a marked transform's subtree is marked already, so marking stops there),
// and a world value asked for is worked out again, the same way, once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class Transform final : public Component {
  BISTRO_COMPONENT(Transform)
 public:
  template <class V>
  void Fields(V&) {}  // place, turn and size are the object's own keys in files

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = math::Normalize(q);
    Changed();
  }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  void SetLocalEulerAngles(const Vector3& e) {
    localRotation_ = math::Euler(e);
    Changed();
  }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * math::kForward; }
  Vector3 right() const { return rotation() * math::kRight; }
  Vector3 up() const { return rotation() * math::kUp; }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return math::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta) { SetPosition(position() + delta); }
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& worldPoint, const Vector3& up = math::kUp);

  Transform* parent() const { return parent_; }
  // keepWorld: the world position, rotation and scale stay as they were.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // A child by name, or a path of names "Kitchen/Cooker1"; nullptr when missing.
  Transform* Find(std::string_view path) const;

  // A number that stays the same exactly while no local value from this transform up to
  // its root changes (nor the parents themselves): the world values are then the same.
  uint64_t worldVersion() const {
    Clean();
    return version_;
  }

 private:
  friend class GameObject;
  friend class World;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;      // engine-owned hierarchy links
  std::vector<Transform*> children_;

  // The kept world values. Marked (dirty_) means they may be stale; a transform that is
  // not marked has no marked ancestor.
  enum Kept : unsigned char { kKeptPosition = 1, kKeptRotation = 2, kKeptScale = 4, kKeptMatrix = 8 };
  void Changed() const {
    if (!dirty_) MarkSubtree();
  }
  void MarkSubtree() const;
  void Clean() const {
    if (dirty_) CleanChain();
  }
  void CleanChain() const;
  mutable bool dirty_ = true;
  mutable unsigned char kept_ = 0;
  mutable uint64_t version_ = 0;
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable Matrix4x4 worldMatrix_{1.0f};
};

}  // namespace bistro

// See the end of component.h: a component header makes GameObject complete too.
#include "engine/core/game_object.h"
