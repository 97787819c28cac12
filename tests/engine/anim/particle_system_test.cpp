/*
 * Drives particle systems both by hand, with Simulate and an exact step, and through the world's
 * frames, where game time and its scale apply. A helper makes a silent emitter, and each test then
 * turns on just the burst or rate it needs before Play. The checks follow particles from birth to
 * death, and cover stopping, gravity, the space they move in, repeatable randomness and child
 * systems.
 */
#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class ParticleSystemTest : public WorldFixture {
 protected:
  ParticleSystem* Emitter(const char* name = "Sparks") {
    auto* ps = world->CreateGameObject(name)->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // The flag above is cleared after the component joined an active object, so this ends and
    // clears what may have begun.
    ps->Stop(true, true);
    ps->emissionRate = 0;
    return ps;
  }
};

// Particles born in a step start at age 0: after 0.1 and 0.3 the age is 0.3, not 0.4. The last
// step brings it to 0.6, past the lifetime of 0.5.
TEST_F(ParticleSystemTest, ABurstEmitsAndItsParticlesAgeOut) {
  ParticleSystem* ps = Emitter();
  ps->burstCount = 12;
  ps->lifetime = 0.5f;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  ps->Simulate(0.1f);
  ASSERT_EQ(ps->particleCount(), 12);
  for (const Particle& p : ps->particles()) {
    EXPECT_FLOAT_EQ(p.lifetime, 0.5f);
    EXPECT_GT(p.velocity.y, 0) << "they leave along the emitter's up axis";
  }
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_NEAR(ps->particles()[0].age, 0.3f, 1e-5f);
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->particleCount(), 0) << "older than their lifetime";
}

TEST_F(ParticleSystemTest, EmissionRateOverGameTimeAndStop) {
  ParticleSystem* ps = Emitter();
  ps->emissionRate = 20;
  // Longer than the test, so that no particle dies and the count shows emission alone.
  ps->lifetime = 10;
  ps->Play();
  RunSeconds(1.0f);
  EXPECT_NEAR(ps->particleCount(), 20, 1);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  RunSeconds(1.0f);
  EXPECT_NEAR(ps->particleCount(), 20, 1) << "stopping leaves the living particles";
  Time::timeScale = 0;
  int before = ps->particleCount();
  float age = ps->particles()[0].age;
  RunFrames(10);
  EXPECT_EQ(ps->particleCount(), before);
  EXPECT_EQ(ps->particles()[0].age, age) << "paused game time pauses the particles";
  // The scale is static state, so it is put back for the code that runs after this.
  Time::timeScale = 1;
  ps->Stop(true, true);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, AOneShotStopsAfterItsDurationAndDestroysItsObject) {
  ParticleSystem* ps = Emitter("Confetti");
  ps->looping = false;
  ps->duration = 0.5f;
  ps->emissionRate = 10;
  ps->burstCount = 5;
  ps->lifetime = 0.4f;
  ps->stopAction = ParticleStopAction::Destroy;
  // A Ref turns false once its object is destroyed. The raw ps pointer must not be used after the
  // second run below.
  Ref<GameObject> go = &ps->gameObject();
  ps->Play();
  // At 0.6 s emission is over but late particles live on, and the object has to wait for them. One
  // born at 0.5 s dies at about 0.9 s, well before the 1.1 s reached next.
  RunSeconds(0.6f);
  ASSERT_TRUE(go);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  RunSeconds(0.5f);
  EXPECT_FALSE(go) << "gone once its last particle died";
}

TEST_F(ParticleSystemTest, GravityPullsDownAndLocalParticlesFollowTheEmitter) {
  ParticleSystem* ps = Emitter();
  ps->burstCount = 1;
  ps->startSpeed = 0;
  ps->lifetime = 10;
  ps->gravity = 1;
  ps->Play();
  // A step of no length lets out the burst, so the next full second acts on the particle: gravity
  // 1 times 9.81 for 1 s.
  ps->Simulate(0);
  ps->Simulate(1.0f);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-3f);

  ps->gravity = 0;
  Vector3 before = ps->particles()[0].position;
  ps->transform().SetPosition({5, 0, 0});
  // With no time passing, the particle can't move by itself, and the shift of 5 comes from the
  // emitter.
  ps->Simulate(0);
  EXPECT_NEAR(ps->particles()[0].position.x - before.x, 5, 1e-4f);

  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->transform().SetPosition({0, 0, 0});
  ps->Simulate(0);
  EXPECT_NEAR(ps->particles()[0].position.x - before.x, 5, 1e-4f) << "world particles stay put";
}

TEST_F(ParticleSystemTest, PlaysOnEnableRepeatablyAndWithinItsCap) {
  auto make = [&] {
    GameObject* go = world->CreateGameObject("Eat");
    // Inactive while the fields are set, so the seed and burst are in place when SetActive(true)
    // starts the system.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->randomSeed = 7;
    ps->burstCount = 50;
    ps->maxParticles = 30;
    ps->spreadAngle = 40;
    go->SetActive(true);
    return ps;
  };
  ParticleSystem* a = make();
  ParticleSystem* b = make();
  EXPECT_TRUE(a->isPlaying());
  a->Simulate(0.1f);
  b->Simulate(0.1f);
  ASSERT_EQ(a->particleCount(), 30);
  ASSERT_EQ(b->particleCount(), 30);
  // Exact equality: the same seed must give the same directions, although the spread of 40 makes
  // them random. The cap cuts each burst from 50 to 30.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);

  a->gameObject().SetActive(false);
  EXPECT_EQ(a->particleCount(), 0);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
  ParticleSystem* parent = Emitter("Fx");
  GameObject* child = world->CreateGameObject("Sub", &parent->transform());
  auto* sub = child->AddComponent<ParticleSystem>();
  sub->playOnAwake = false;
  // False keeps this stop to the system itself, and true clears its particles.
  sub->Stop(false, true);
  parent->Play();
  EXPECT_TRUE(sub->isPlaying());
  parent->Stop();
  EXPECT_FALSE(sub->isPlaying());
  // With false the children are left out; the default reaches them, as the calls above show.
  parent->Play(false);
  EXPECT_FALSE(sub->isPlaying());
}

}  // namespace
}  // namespace bistro::testing
