// The distribution SDK in use, and a quiet built-in one for runs that set none:
// it answers the channel, the package mode and the remote values from the
// settings, has no advert ready (every video request ends "not ready") and
// shows no screen piece. The desktop SDK with its overlays replaces it.
#include "platform/distribution_sdk.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "platform/settings.h"

namespace bistro {
namespace {

class QuietDistributionSdk final : public DistributionSdk {
 public:
  bool IsAdReady(const std::string&) override { return false; }
  void OpenAd(const std::string&, ResultCallback onResult, std::function<void()>) override {
    if (onResult) onResult(AdResult::NotReady, AdResultParams{});
  }
  void CloseAd(const std::string&) override {}
  void OpenSelfRenderAd(const AdRect&, const std::string&) override {}
  void OpenSelfRenderAdWhenReady(const AdRect&, const std::string&) override {}
  std::string GetChannel() const override { return Settings::Current().channel; }
  std::string GetPackageConfig(const std::string& key) const override {
    if (key != "PackageMode") return "";
    const std::string& mode = Settings::Current().packageMode;
    static const char* const kNames[] = {"none", "common", "sucai", "cheat", "money"};
    for (int i = 0; i < 5; ++i)
      if (mode == kNames[i]) return std::to_string(i);
    return mode;
  }
  void FetchGameConfig(bool, std::function<void(bool)> callback) override {
    if (callback) callback(true);
  }
  std::string GetGameConfig(const std::string& key) const override {
    const auto& values = Settings::Current().remoteValues;
    auto it = values.find(key);
    return it == values.end() ? "" : it->second;
  }
  void OpenPrivacyPolicy() override {}
  void OpenUserAgreement() override {}
  bool IsSupportExit() const override { return false; }
  void OpenExitDialog() override {}
  bool IsMoreGamesEnabled() const override { return false; }
  void OpenMoreGames() override {}
  void CustomEvent(const std::string&) override {}
  void CustomEvent(const std::string&, const std::string&) override {}
  void CustomEvent(const std::string&, const std::map<std::string, std::string>&) override {}
  void LevelStart(const std::string&) override {}
  void LevelFinish(const std::string&, const std::string&) override {}
  void LevelFail(const std::string&, const std::string&) override {}
  void Update(double) override {}
};

DistributionSdk* inUse = nullptr;

DistributionSdk& BuiltIn() {
  static QuietDistributionSdk sdk;
  return sdk;
}

class DistributionSystem final : public WorldSystem {
 public:
  void OnPhase(FramePhase phase, World&) override {
    if (phase == FramePhase::Input) Distribution::Current().Update(Time::unscaledDeltaTime);
  }
  int Priority() const override { return -100; }
};

}  // namespace

DistributionSdk& Distribution::Current() { return inUse ? *inUse : BuiltIn(); }

void Distribution::Use(DistributionSdk* sdk) { inUse = sdk; }

void Distribution::Install(World& world) { world.GetSystem<DistributionSystem>(); }

}  // namespace bistro
