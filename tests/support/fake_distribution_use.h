// Test helpers around the fake distribution SDK: making it the SDK in use for
// a scope, and reading its record in short texts a test can compare at a glance.
#pragma once

#include <string>
#include <vector>

#include "platform/fake_distribution_sdk.h"

namespace bistro::testing {

// Makes `sdk` the distribution SDK in use until this goes (declare it after the SDK).
class UseDistribution {
 public:
  explicit UseDistribution(DistributionSdk& sdk) { Distribution::Use(&sdk); }
  ~UseDistribution() { Distribution::Use(nullptr); }
  UseDistribution(const UseDistribution&) = delete;
  UseDistribution& operator=(const UseDistribution&) = delete;
};

// The statistics sent, in order: "id", "id:label", "id{k=v,...}", "start:L",
// "finish:L:score", "fail:L:score".
inline std::vector<std::string> EventTexts(const FakeDistributionSdk& sdk) {
  std::vector<std::string> out;
  for (const Json& e : sdk.events) {
    const std::string kind = e.value("event", "");
    if (kind == "LevelStart") {
      out.push_back("start:" + e.value("level", ""));
    } else if (kind == "LevelFinish" || kind == "LevelFail") {
      out.push_back((kind == "LevelFinish" ? "finish:" : "fail:") + e.value("level", "") + ":" + e.value("score", ""));
    } else if (e.contains("attributes")) {
      std::string s = e.value("id", "") + "{";
      for (const auto& [k, v] : e["attributes"].items()) s += k + "=" + v.get<std::string>() + ",";
      out.push_back(s + "}");
    } else if (e.contains("label")) {
      out.push_back(e.value("id", "") + ":" + e.value("label", ""));
    } else {
      out.push_back(e.value("id", ""));
    }
  }
  return out;
}

// The pieces laid over a rectangle (mini video, native advert), in order.
inline std::vector<std::string> Placed(const FakeDistributionSdk& sdk) {
  std::vector<std::string> out;
  for (const FakeDistributionSdk::Opened& o : sdk.opened)
    if (o.rect) out.push_back(o.name);
  return out;
}

// The rectangle of the last piece placed; none placed is a zero rectangle.
inline AdRect LastPlacedRect(const FakeDistributionSdk& sdk) {
  for (auto it = sdk.opened.rbegin(); it != sdk.opened.rend(); ++it)
    if (it->rect) return *it->rect;
  return AdRect{};
}

}  // namespace bistro::testing
