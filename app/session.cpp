#include "app/session.h"

#include "game/items/stack.h"
#include "game/monetization/new_boosters_ab_manager.h"
#include "game/monetization/rv_ui_manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/bot/bot_report.h"
#include "app/demo_components.h"
#include "engine/assets/asset_roots.h"
#include "engine/assets/resources.h"
#include "engine/engine_components.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/input/input_sampler.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_commit.h"
#include "engine/ui/sprite_registry.h"
#include "game/levels/complete_level.h"
#include "game/levels/level_manager.h"
#include "game/levels/star_manager.h"
#include "game/register.h"

namespace bistro::app {
namespace {

// The list belongs to the process, not to a Session, so a reporter added once also runs for later
// sessions.
std::vector<std::function<void(Json&)>>& Reporters() {
  static std::vector<std::function<void(Json&)>> r;
  return r;
}

double WallNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string DefaultScene() { return AssetRoots::Resolve("scenes/Loading") ? "Loading" : "DemoScene"; }

void Session::AddStateReporter(std::function<void(Json&)> reporter) { Reporters().push_back(std::move(reporter)); }

Session::Session(const Options& options) : options_(options) {}

Session::~Session() { Shutdown(); }

bool Session::Start(std::string& why) {
  startWall_ = WallNow();
  Time::Reset();
  Random::InitState(options_.seed);
  SetPrefsWarningSink([](const std::string& w) { Log::Warn(w); });
  store_ = PrefsStore::OpenFile(DefaultPrefsPath(options_.dataDir));
  Prefs::Use(store_.get());
  if (options_.reset) {
    Prefs::DeleteAll();
    Prefs::Save();
    Log::Info("saved state wiped: " + store_->path());
  }
  if (options_.level >= 0) {
    Prefs::SetInt(LevelManager::kLevelNumberKey, options_.level);
    Prefs::Save();
  }
  RegisterEngineComponents(ComponentRegistry::Global());
  RegisterDemoComponents();
  RegisterGameComponents(ComponentRegistry::Global());
  InstallGameStateReport();
  // The data files are assets too: a broken one stops the program as a broken template does.
  std::vector<std::string> dataErrors;
  if (auto sprites = AssetRoots::Resolve("sprites")) ui::SpriteRegistry::Global().LoadFile(*sprites, &dataErrors);

  // The outside services: settings file, publisher and distribution SDK stand-ins (events.jsonl
  // beside the store; the distribution SDK's adverts drawn in the window, answered at once headless),
  // haptics.
  platform_ = std::make_unique<DesktopPlatform>(options_.configFile, options_.dataDir, options_.headless,
                                                options_.seed);

  world_ = std::make_unique<World>();
  platform_->Install(*world_);
  world_->GetSystem<InputSampler>();
  world_->GetSystem<PrefsCommitSystem>();
  if (auto file = AssetRoots::Resolve("data/physics")) {
    PhysicsWorld& physics = world_->GetSystem<PhysicsWorld>();
    PhysicsSettings settings = physics.settings();
    ReadPhysicsSettings(*file, settings, &dataErrors);
    physics.ApplySettings(settings);
  }
  if (!dataErrors.empty()) Resources::ReportFatal(dataErrors);
  SceneManager& scenes = world_->GetSystem<SceneManager>();
  scenes.beforeLoad.push_back([] { Prefs::Commit(); });
  // A scene's walkable level (a root object named "Level") is baked when the
  // scene arrives. Only roots count: pads' price displays have a child of that name.
  scenes.sceneLoaded.push_back([this](const std::string& name, LoadSceneMode) {
    for (GameObject* root : world_->AllRoots())
      if (root->name == "Level" && root->activeInHierarchy()) {
        world_->GetSystem<NavMesh>().Bake(*root, name);
        break;
      }
  });

  const std::string scene = options_.scene.empty() ? DefaultScene() : options_.scene;
  if (!scenes.LoadNow(scene)) {
    why = "the scene \"" + scene + "\" could not be loaded";
    return false;
  }
  return true;
}

void Session::Step(float frameSeconds) {
  world_->Step(frameSeconds);
  ++frames_;
}

void Session::RunningHeadless() {
  if (platform_) platform_->RunningHeadless();
}

// A second call does nothing, nor does one before Start has made a world. The second commit
// catches values written while the world and platform are torn down. Prefs lets go of the store
// before it is freed, so the global pointer never dangles.
void Session::Shutdown() {
  if (shutDown_ || !world_) return;
  shutDown_ = true;
  Prefs::Commit();
  world_.reset();
  platform_.reset();
  Prefs::Commit();
  Prefs::Use(nullptr);
  store_.reset();
}

double Session::wallSeconds() const { return WallNow() - startWall_; }

Json Session::State() const {
  Json state = Json::object();
  state["scene"] = world_->SceneName(world_->activeScene());
  state["objects"] = world_->ObjectCount();
  state["boostersTaken"] = RVUIManager::boostersGiven;  // every booster the offer granted this run
  // Items above their pile's own size (an unlimited stack's doing): a restart keeps only what fits.
  int aboveSize = 0;
  const NewBoostersABManager* unlimited = NewBoostersABManager::Instance.Get();
  for (const Stack* pile : world_->FindObjectsOfType<Stack>(false))
    aboveSize += std::max(0, pile->Count() - (unlimited ? unlimited->NormalMax(*pile) : pile->maxNumItems));
  state["itemsAbovePileSize"] = aboveSize;
  for (auto& r : Reporters()) r(state);
  // Levels: the number played now (the town shows the next), the stars on its bar, and the
  // stars of every level before it as its saved points earned them.
  const LevelManager* levels = LevelManager::Instance.Get();
  const int level = levels ? levels->LevelNumber() : LevelManager::SavedLevelNumber();
  state["level"] = level;
  state["levelsCompleted"] = CompleteLevel::continuesThisRun;
  const StarManager* stars = StarManager::Instance.Get();
  state["starsThisLevel"] = stars ? stars->GetLevelStars() : StarManager::SavedStarsOf(level);
  Json completed = Json::array();
  for (int n = 0; n < level; ++n) completed.push_back(StarManager::SavedStarsOf(n));
  state["completedLevelStars"] = completed;
  return state;
}

}  // namespace bistro::app
