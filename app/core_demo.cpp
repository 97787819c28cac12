// The engine demo: a turntable that spins, a crate template copied once a second
// that hops on a tween and is destroyed after two seconds, a delayed call and a
// routine. Every event is printed with its game time.
#include <cstdio>
#include <string>

#include "app/demo.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/tween/tween.h"

namespace bistro::app {
namespace {

void Say(const std::string& what) { std::printf("[%6.2f s] %s\n", Time::time, what.c_str()); }

std::string Fmt(const Vector3& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

struct Spinner : Component {
  BISTRO_COMPONENT(Spinner)
  float degreesPerSecond = 90;
  template <class V>
  void Fields(V& v) {
    v("degreesPerSecond", degreesPerSecond);
  }
  void Update() override { transform().Rotate({0, degreesPerSecond * Time::deltaTime, 0}); }
};

struct Crate : Component {
  BISTRO_COMPONENT(Crate)
  int number = 0;
  template <class V>
  void Fields(V& v) {
    v("number", number);
  }
  void Start() override {
    Vector3 p = transform().position();
    tween::Sequence hop = tween::NewSequence(gameObject());
    hop.Append(tween::MoveY(transform(), p.y + 1.5f, 0.4f).SetEase(Ease::OutQuad))
        .Append(tween::MoveY(transform(), p.y, 0.4f).SetEase(Ease::OutBounce))
        .AppendCallback([this] { Say(gameObject().name + " landed at " + Fmt(transform().position())); });
  }
  void OnDestroy() override { Say(gameObject().name + " destroyed"); }
};

struct Spawner : Component {
  BISTRO_COMPONENT(Spawner)
  Ref<GameObject> crateTemplate;
  Ref<Spinner> turntable;
  int made = 0;
  template <class V>
  void Fields(V& v) {
    v("crateTemplate", crateTemplate);
    v("turntable", turntable);
  }
  void Start() override {
    InvokeRepeating("Spawn", 0.5f, 1.0f, &Spawner::Spawn);
    Invoke("SpeedUp", 5.0f, &Spawner::SpeedUp);
    StartCoroutine("Report", Report());
  }
  void Spawn() {
    if (!crateTemplate) return;
    Vector3 at{Random::Range(-3.0f, 3.0f), 0, Random::Range(-3.0f, 3.0f)};
    GameObject* copy = world().Instantiate(*crateTemplate, at, math::kIdentity);
    copy->name = "Crate" + std::to_string(++made);
    copy->GetComponent<Crate>()->number = made;
    Say("spawned " + copy->name + " at " + Fmt(at));
    world().Destroy(copy, 2.0f);
  }
  void SpeedUp() {
    if (turntable) turntable->degreesPerSecond *= 2;
    Say("turntable speeds up to " + std::to_string(static_cast<int>(turntable->degreesPerSecond)) + " deg/s");
  }
  Routine Report() {
    for (;;) {
      co_await WaitForSeconds(2.5f);
      Say("turntable at " + std::to_string(static_cast<int>(turntable->transform().eulerAngles().y + 0.5f)) +
          " deg; " + std::to_string(world().ObjectCount()) + " objects alive");
    }
  }
};

}  // namespace

int RunCoreDemo(const DemoOptions& options) {
  Time::Reset();
  Random::InitState(options.seed);
  World world;

  GameObject* crate = world.CreateTemplate("Crate");
  crate->AddComponent<Crate>();

  GameObject* table = world.CreateGameObject("Turntable");
  Spinner* spinner = table->AddComponent<Spinner>();
  GameObject* director = world.CreateGameObject("Director");
  auto* spawner = director->AddComponent<Spawner>();
  spawner->crateTemplate = crate;
  spawner->turntable = spinner;

  std::printf("core demo: %.1f s of game time at %.4f s per frame, seed %u\n", options.seconds, options.frameStep,
              options.seed);
  const int frames = static_cast<int>(options.seconds / options.frameStep + 0.5f);
  world.RunFrames(frames, options.frameStep);
  std::printf("done after %d frames: %d crates made, %d objects alive, turntable at %.1f deg\n", Time::frameCount,
              spawner->made, world.ObjectCount(), table->transform().eulerAngles().y);
  return 0;
}

}  // namespace bistro::app
