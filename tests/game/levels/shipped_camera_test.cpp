// The restaurant camera as shipped, on a 540 x 960 screen: wherever the cook
// stands in the kitchen or the dining room, both side walls of that room are
// whole on the screen, the camera stands no farther off than the level needs,
// and the level's box is not scrolled past: it either spans the screen's
// height or lies inside it.
// The rooms come from the walls and the floors of each level, not from the
// camera's own room data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_feed.h"
#include "engine/motion/smooth_follow.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "shipped_fixture.h"

namespace bistro::testing {
namespace {

constexpr float kWidth = 540, kHeight = 960;
constexpr float kCookReach = 0.6f;  // how near the cook's middle comes to a wall

struct Extent {
  Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  void Add(const Vector3& p) { min = glm::min(min, p), max = glm::max(max, p); }
};

Extent BoxOf(const BoxCollider& box) {
  Extent e;
  for (int i = 0; i < 8; ++i)
    e.Add(box.transform().TransformPoint(
        box.center + box.size * Vector3{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f}));
  return e;
}

// Where a world point lands on the 540 x 960 screen: pixels, z in front of the camera.
struct OnScreen {
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  float nearest = 1e9f, farthest = -1e9f;
  void Add(const Camera& cam, const Vector3& p) {
    const Vector3 s = cam.WorldToScreenPoint(p, {kWidth, kHeight});
    lo = glm::min(lo, Vector2(s)), hi = glm::max(hi, Vector2(s));
    nearest = std::min(nearest, s.z), farthest = std::max(farthest, s.z);
  }
  void AddBox(const Camera& cam, const Extent& e) {
    for (int i = 0; i < 8; ++i)
      Add(cam, {(i & 1) ? e.max.x : e.min.x, (i & 2) ? e.max.y : e.min.y, (i & 4) ? e.max.z : e.min.z});
  }
};

class ShippedCameraTest : public ShippedFixture {
 protected:
  BoxCollider* Box(const std::string& path) const {
    GameObject* go = world->Find(path);
    return go ? go->GetComponent<BoxCollider>() : nullptr;
  }
  // A wall that may stand in pieces (a loading door cuts the west wall): all of them whose
  // names start with `name`, as one box.
  std::optional<Extent> Wall(const std::string& walls, const std::string& name) const {
    GameObject* go = world->Find(walls);
    if (!go) return std::nullopt;
    std::optional<Extent> out;
    for (Transform* child : go->transform().children()) {
      BoxCollider* box = child->gameObject().GetComponent<BoxCollider>();
      if (!box || child->gameObject().name.rfind(name, 0) != 0) continue;
      const Extent e = BoxOf(*box);
      if (!out) out = e;
      out->Add(e.min), out->Add(e.max);
    }
    return out;
  }
};

TEST_F(ShippedCameraTest, BothSideWallsOfTheCooksRoomAreOnTheScreenAndTheViewKeepsToTheLevel) {
  InputFeed::SetScreenSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    FreshInstall();
    Level* level = OpenRestaurant(want.number);
    ASSERT_NE(level, nullptr);
    const std::string root = level->gameObject().name + "/";
    const std::optional<Extent> west = Wall(root + "Walls", "WallWest");
    const std::optional<Extent> east = Wall(root + "Walls", "WallEast");
    const std::optional<Extent> north = Wall(root + "Walls", "WallNorth");
    const std::optional<Extent> south = Wall(root + "Walls", "WallSouth");
    BoxCollider* floor = Box(root + "Floor");
    GameObject* tiles = world->Find(root + "Kitchen/KitchenFloor");
    ASSERT_TRUE(west && east && north && south && floor && tiles);
    auto* follow = world->Find("CameraRig")->GetComponent<SmoothFollow>();
    Transform& cook = world->Find("Cook")->transform();
    ASSERT_NE(follow, nullptr);
    ASSERT_EQ(follow->target.Get(), &cook);
    const Camera* cam = Camera::Main(*world);
    ASSERT_NE(cam, nullptr);

    // The kitchen's tiles sit inside its walls by the same inset on every side.
    const Extent floorBox = BoxOf(*floor);
    const Vector3 tileSize = tiles->GetComponent<MeshRenderer>()->size;
    const float inset = (floorBox.max.x - floorBox.min.x - tileSize.x) / 2;
    const float split = tiles->transform().position().z - tileSize.z / 2 - inset;
    Extent whole;
    for (const Extent& e : {*west, *east, *north, *south}) {
      whole.Add(e.min), whole.Add(e.max);
    }
    struct Room {
      const char* name;
      float z0, z1;
    };
    const std::array<Room, 2> rooms{Room{"kitchen", split, whole.max.z}, Room{"dining room", whole.min.z, split}};
    for (const Room& room : rooms) {
      const float x0 = floorBox.min.x + kCookReach, x1 = floorBox.max.x - kCookReach;
      const float z0 = std::max(room.z0, floorBox.min.z) + kCookReach;
      const float z1 = std::min(room.z1, floorBox.max.z) - kCookReach;
      for (const Vector3& at : {Vector3{x0, 0, z0}, Vector3{x1, 0, z0}, Vector3{x0, 0, z1}, Vector3{x1, 0, z1},
                                Vector3{(x0 + x1) / 2, 0, (z0 + z1) / 2}}) {
        SCOPED_TRACE(::testing::Message() << "the cook in the " << room.name << " at " << at.x << ", " << at.z);
        cook.SetPosition(at);
        follow->SnapToTarget();

        OnScreen walls;
        for (Extent e : {*west, *east}) {
          e.min.z = std::max(e.min.z, room.z0), e.max.z = std::min(e.max.z, room.z1);
          walls.AddBox(*cam, e);
        }
        EXPECT_GE(walls.lo.x, 0);
        EXPECT_LE(walls.hi.x, kWidth);
        EXPECT_GE(walls.lo.y, 0);
        EXPECT_LE(walls.hi.y, kHeight);

        OnScreen all;
        all.AddBox(*cam, whole);
        EXPECT_GT(all.nearest, cam->nearClipPlane);
        EXPECT_LT(all.farthest, cam->farClipPlane);
        EXPECT_LT(all.lo.x, 0.1f * kWidth) << "the camera stands no farther off than the level needs";
        EXPECT_GT(all.hi.x, 0.9f * kWidth) << "the camera stands no farther off than the level needs";
        const bool spans = all.lo.y <= 1 && all.hi.y >= kHeight - 1;
        const bool inside = all.lo.y >= -1 && all.hi.y <= kHeight + 1;
        EXPECT_TRUE(spans || inside) << "the level's box runs from " << all.lo.y << " to " << all.hi.y;
        const Vector3 centre = cam->WorldToScreenPoint(at, {kWidth, kHeight});
        EXPECT_TRUE(centre.x > 0 && centre.x < kWidth && centre.y > 0 && centre.y < kHeight) << "the cook is seen";
      }
    }
  }
}

}  // namespace
}  // namespace bistro::testing
