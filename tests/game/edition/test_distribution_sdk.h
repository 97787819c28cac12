// A distribution SDK for tests: answers from its fields, records what it is
// asked, and holds video results until the test delivers them. Use() makes it
// the SDK in use for its lifetime.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/distribution_sdk.h"

namespace bistro::testing {

// Opening an ad and answering it are separate steps: OpenAd queues its callback for Deliver, while
// FetchGameConfig calls back before it returns. OpenAd does not consult ready, so an ad that is
// not ready can still be opened and recorded.
class TestDistributionSdk final : public DistributionSdk {
 public:
  std::string channel = "common";
  std::map<std::string, std::string> packageConfig;
  std::map<std::string, std::string> gameConfig;
  bool configOk = true;
  std::set<std::string> ready;  // ad names that are ready
  bool supportExit = false;
  bool moreGames = false;

  std::vector<std::string> opened;  // OpenAd, in order
  std::vector<std::string> closed;  // CloseAd
  std::vector<std::string> selfRender;
  std::vector<std::string> events;  // statistics, "id", "id:label", "id{k=v,...}", "start:L_1" ...
  std::vector<std::string> pages;
  std::vector<std::string> pieces;  // every open, close and placement, in order: "open:x", "close:x", "place:x"
  // Grows by one per OpenAd, even for an empty callback, and shrinks by one per Deliver, whereas
  // opened keeps its entries: two opens and one delivery leave two names and one result.
  std::vector<ResultCallback> pendingResults;  // of OpenAd, in order

  TestDistributionSdk() { Distribution::Use(this); }
  // Sets null rather than restoring an earlier SDK, so keep a single instance alive at a time.
  ~TestDistributionSdk() override { Distribution::Use(nullptr); }

  // Runs the oldest held result.
  void Deliver(AdResult result, bool playAgain = false) {
    if (pendingResults.empty()) return;
    // Taken out of the queue before it runs: a callback may open another ad or call Deliver
    // itself, and either would change the vector under a reference to its front.
    ResultCallback cb = std::move(pendingResults.front());
    pendingResults.erase(pendingResults.begin());
    if (cb) cb(result, AdResultParams{playAgain});
  }
  int Opened(const std::string& name) const {
    int n = 0;
    for (const auto& o : opened) n += o == name;
    return n;
  }

  bool IsAdReady(const std::string& adName) override { return ready.count(adName) > 0; }
  // The unnamed last callback is dropped and never runs.
  void OpenAd(const std::string& adName, ResultCallback onResult, std::function<void()>) override {
    opened.push_back(adName);
    pieces.push_back("open:" + adName);
    pendingResults.push_back(std::move(onResult));
  }
  void CloseAd(const std::string& adName) override {
    closed.push_back(adName);
    pieces.push_back("close:" + adName);
  }
  void OpenSelfRenderAd(const AdRect& rect, const std::string& adName) override { Place(rect, adName); }
  // Places at once, without waiting for the name to appear in ready.
  void OpenSelfRenderAdWhenReady(const AdRect& rect, const std::string& adName) override { Place(rect, adName); }
  void Place(const AdRect& rect, const std::string& adName) {
    selfRender.push_back(adName);
    pieces.push_back("place:" + adName);
    lastRect = rect;
  }
  AdRect lastRect;
  std::string GetChannel() const override { return channel; }
  std::string GetPackageConfig(const std::string& key) const override {
    auto it = packageConfig.find(key);
    // A missing key reads the same as a key stored with an empty value.
    return it == packageConfig.end() ? "" : it->second;
  }
  // Runs the callback inside the call, so it must not be empty: calling an empty std::function
  // throws.
  void FetchGameConfig(bool, std::function<void(bool)> callback) override { callback(configOk); }
  std::string GetGameConfig(const std::string& key) const override {
    auto it = gameConfig.find(key);
    return it == gameConfig.end() ? "" : it->second;
  }
  void OpenPrivacyPolicy() override { pages.push_back("privacy"); }
  void OpenUserAgreement() override { pages.push_back("agreement"); }
  bool IsSupportExit() const override { return supportExit; }
  void OpenExitDialog() override { pages.push_back("exit"); }
  bool IsMoreGamesEnabled() const override { return moreGames; }
  void OpenMoreGames() override { pages.push_back("moreGames"); }
  void CustomEvent(const std::string& id) override { events.push_back(id); }
  void CustomEvent(const std::string& id, const std::string& label) override { events.push_back(id + ":" + label); }
  void CustomEvent(const std::string& id, const std::map<std::string, std::string>& attributes) override {
    std::string s = id + "{";
    // The map yields its keys sorted and each pair ends in a comma, so x with b=2 and a=1 is
    // recorded as x{a=1,b=2,}.
    for (const auto& [k, v] : attributes) s += k + "=" + v + ",";
    events.push_back(s + "}");
  }
  void LevelStart(const std::string& levelId) override { events.push_back("start:" + levelId); }
  void LevelFinish(const std::string& levelId, const std::string& score) override {
    events.push_back("finish:" + levelId + ":" + score);
  }
  void LevelFail(const std::string& levelId, const std::string& score) override {
    events.push_back("fail:" + levelId + ":" + score);
  }
  void Update(double) override {}
};

}  // namespace bistro::testing
