/*
 * Places cameras in a small world and checks the numbers they give back. Projection comes first:
 * world points go to pixels and then back through a ray and an inverse. The later tests cover how
 * the main camera is chosen, how a layer mask is tested, and how fields are read from JSON. Screen
 * points count from the bottom-left with y up, and their z carries the distance in front of the
 * camera, which the inverse needs.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/field_json.h"
#include "world_fixture.h"

namespace bistro {
namespace {

class CameraTest : public testing::WorldFixture {
 protected:
  Camera* MakeCamera(const char* name, Vector3 position, Vector3 euler) {
    GameObject* g = world->CreateGameObject(name);
    g->transform().SetPosition(position);
    g->transform().SetEulerAngles(euler);
    return g->AddComponent<Camera>();
  }
  // A portrait screen whose centre is (270, 480), the numbers expected below.
  const Vector2 screen{540, 960};
};

TEST_F(CameraTest, PointsInFrontProjectWithXRightAndYUp) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  struct Case {
    Vector3 world;
    bool right, up;  // compared with the screen centre
  } cases[] = {{{1, 1, 10}, true, true}, {{-1, 1, 10}, false, true}, {{1, -1, 10}, true, false}};
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 10}, screen);
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  for (const Case& c : cases) {
    Vector3 p = cam->WorldToScreenPoint(c.world, screen);
    EXPECT_EQ(p.x > centre.x, c.right) << c.world.x;
    EXPECT_EQ(p.y > centre.y, c.up) << c.world.y;
  }
}

TEST_F(CameraTest, VerticalFieldOfViewSpansTheScreenHeight) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  // Half of 90 degrees has a tangent of 1, so at distance 5 the view reaches 5 up: 480 + 480 =
  // 960.
  cam->fieldOfView = 90;
  // At 90 degrees a point as high as it is far sits on the top edge.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 5}, screen).y, 960, 1e-2);
  cam->orthographic = true;
  // The size is half the view's height, so 2 up is the top edge and 2 down the bottom. The
  // distances 50 and 3 differ to show that depth has no effect here.
  cam->orthographicSize = 2;
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 2, 50}, screen).y, 960, 1e-2);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, -2, 3}, screen).y, 0, 1e-2);
}

TEST_F(CameraTest, ScreenPointRayAndScreenToWorldInvertTheProjection) {
  // Moved, pitched and turned at once, so that a mistake in the order of the transforms would
  // show.
  Camera* cam = MakeCamera("Cam", {2, 8, -6}, {50, 20, 0});
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    Vector3 point{1.5f, 0.25f, 3};
    Vector3 s = cam->WorldToScreenPoint(point, screen);
    Ray ray = cam->ScreenPointToRay({s.x, s.y}, screen);
    Vector3 toPoint = point - ray.origin;
    // The cross product of two unit vectors has the sine of their angle as its length, so near 0
    // means the ray's line runs through the point.
    EXPECT_NEAR(math::Magnitude(math::Cross(ray.direction, math::Normalized(toPoint))), 0, 1e-3) << ortho;
    EXPECT_TRUE(math::ApproxEqual(cam->ScreenToWorldPoint(s, screen), point, 1e-2f)) << ortho;
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedScreenCameraThenTheLowestDepth) {
  EXPECT_EQ(Camera::Main(*world), nullptr);
  Camera* a = MakeCamera("A", {}, {});
  Camera* b = MakeCamera("B", {}, {});
  a->depth = 5;
  b->depth = 1;
  EXPECT_EQ(Camera::Main(*world), b);
  // This camera has both the lowest depth and the tag, so its target texture must be what rules it
  // out.
  Camera* texture = MakeCamera("ToTexture", {}, {});
  texture->depth = -10;
  texture->targetTexture = "Preview";
  texture->gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::Main(*world), b) << "a camera drawing into a texture is never the main one";
  // The tag outranks depth: A wins with 5 against B's 1.
  a->gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::Main(*world), a);
  // A disabled camera loses its claim even with the tag, and the choice falls back to depth.
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(*world), b);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  Camera* cam = MakeCamera("Cam", {}, {});
  // Layers 0 and 31 are the two ends of a 32-bit mask.
  EXPECT_TRUE(cam->DrawsLayer(0));
  EXPECT_TRUE(cam->DrawsLayer(31));
  cam->cullingMask = 1 << 5;
  EXPECT_TRUE(cam->DrawsLayer(5));
  EXPECT_FALSE(cam->DrawsLayer(0));
}

TEST_F(CameraTest, FieldsLoadFromJsonAndReportBadValues) {
  Camera* cam = MakeCamera("Cam", {}, {});
  Json j = {{"orthographic", true}, {"orthographicSize", 7.5}, {"clearFlags", "Depth"}, {"targetTexture", "Shop"}};
  FieldReader ok(j, "test.json: Cam", "Camera");
  cam->ReadFields(ok);
  EXPECT_TRUE(ok.errors().empty());
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
  EXPECT_EQ(cam->targetTexture, "Shop");

  // Read into the same camera, which still holds Depth from the first read.
  Json bad = {{"clearFlags", "Skybox"}};
  FieldReader reader(bad, "test.json: Cam", "Camera");
  cam->ReadFields(reader);
  ASSERT_EQ(reader.errors().size(), 1u);
  EXPECT_NE(reader.errors()[0].find("clearFlags"), std::string::npos) << reader.errors()[0];
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth) << "a bad value keeps the old one";
}

}  // namespace
}  // namespace bistro
