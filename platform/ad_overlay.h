// AdOverlay: what the desktop distribution SDK shows in the window, drawn
// with the engine's retained UI on a canvas of its own ("DistributionOverlay")
// that sorts above the game's canvases and is kept across scene loads. Taps
// reach its buttons through the world's EventSystem (one is added to the
// overlay when the world has none).
//
// Panels, one per id, each a child of the overlay named after it:
//   "FullScreenAd"  a full-screen advert: "广告 · <placement>", its kind, a
//                   countdown line and a "关闭" button ("FullScreenAd/Close");
//   "Banner"        a strip along the bottom of the screen;
//   "MiniVideo", "NativeAd"  placeholder panels over the game's rectangles;
//   "Page"          a policy page: title, text and a "关闭" button ("Page/Close").
// Only the full-screen advert and the page take touches; the banner and the
// placeholders let them through to the game below.
//
// Attach() builds the overlay's canvas in a world; when that world destroys it
// (the world ends) the overlay forgets the world and shows nothing more.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/ref.h"
#include "platform/distribution_sdk.h"

namespace bistro {

class GameObject;

class AdOverlay {
 public:
  static constexpr int kSortingOrder = 30000;
  static constexpr const char* kRootName = "DistributionOverlay";

  AdOverlay() = default;
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Builds the canvas in `world` (removing the one of an earlier world); nullptr detaches.
  void Attach(World* world);
  bool attached() const { return world_ != nullptr; }

  void ShowFullScreen(const std::string& title, const std::string& kindLine, std::function<void()> onClose);
  void SetCountdown(const std::string& text);
  void ShowBanner();
  // `id` "MiniVideo" or "NativeAd"; an existing panel moves to the new rectangle.
  void ShowPiece(const std::string& id, const AdRect& rect, const std::string& label);
  void ShowPage(const std::string& title, const std::string& body, std::function<void()> onClose);
  // Removes the panel `id` at once (it is gone from the screen and from touches this frame).
  void Remove(const std::string& id);

  // The panel `id` while it is shown.
  GameObject* Find(const std::string& id) const;
  GameObject* root() const;

 private:
  GameObject* NewPanel(const std::string& id);
  void Forget();

  World* world_ = nullptr;
  Ref<GameObject> root_;
  std::map<std::string, Ref<GameObject>> panels_;
};

}  // namespace bistro
