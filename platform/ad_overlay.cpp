/*
 * Builds and tears down the advert and page panels as engine UI objects under one root canvas. The
 * methods that open a panel go through NewPanel, which replaces one of the same id, and then dress
 * the returned object with images, labels and, where the player may end it, a close button. They
 * need an earlier Attach: with no root they return having built nothing. world_, root_ and panels_
 * are the shared state, and Forget clears them together, called by Attach or by the anchor
 * component when the world destroys the root.
 */
#include "platform/ad_overlay.h"

#include <utility>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bistro {

// Sits on the overlay's root: tells the overlay when its world destroys it.
class AdOverlayAnchor final : public Component {
  BISTRO_COMPONENT(AdOverlayAnchor)
 public:
  template <class V>
  void Fields(V&) {}
  // Set by Attach, and cleared by it before it destroys the root itself. Empty means nobody is
  // told.
  std::function<void()> onGone;
  void OnDestroy() override {
    // The local keeps the callback alive while it runs, whatever happens to the field meanwhile.
    if (auto gone = std::move(onGone)) gone();
  }
};
BISTRO_COMPONENT_IMPL(AdOverlayAnchor)

namespace {

// Where an element sits in its parent. Where the two anchors differ on an axis, size is added to
// the span between them instead of being the size itself: 0 fills the span, and -80 on a 1080 wide
// parent gives 1000.
struct Place {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0, 0};
  Vector2 size{100, 100};
};

const Place kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// Hangs by its top-right corner, 40 in from the parent's right edge and 60 below its top.
const Place kCloseButton{{1, 1}, {1, 1}, {1, 1}, {-40, -60}, {220, 110}};

ui::RectTransform* Element(GameObject& parent, const char* name, const Place& p) {
  GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
  auto* rt = go->AddComponent<ui::RectTransform>();
  rt->anchorMin = p.anchorMin;
  rt->anchorMax = p.anchorMax;
  rt->pivot = p.pivot;
  rt->anchoredPosition = p.position;
  rt->sizeDelta = p.size;
  return rt;
}

ui::Image* Fill(ui::RectTransform* rt, Color color, bool takesTouches) {
  auto* image = rt->gameObject().AddComponent<ui::Image>();
  image->color = color;
  image->raycastTarget = takesTouches;
  return image;
}

ui::Text* Label(GameObject& parent, const char* name, const Place& p, const std::string& text, int fontSize,
                Color color, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
  auto* label = Element(parent, name, p)->gameObject().AddComponent<ui::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // A label taking touches would cover the image beneath it, and on the banner it would stop taps
  // meant for the game.
  label->raycastTarget = false;
  return label;
}

void CloseButton(GameObject& panel, std::function<void()> onClose) {
  ui::RectTransform* rt = Element(panel, "Close", kCloseButton);
  // This image is the part of the button that takes touches; the label over it does not.
  Fill(rt, {0.92f, 0.92f, 0.92f, 1}, true);
  auto* button = rt->gameObject().AddComponent<ui::Button>();
  button->onClick.AddListener(std::move(onClose));
  Label(rt->gameObject(), "Label", kFill, "关闭", 48, {0.1f, 0.1f, 0.1f, 1});
}

}  // namespace

// The anchor's callback holds this pointer, so the root must not outlive the overlay.
AdOverlay::~AdOverlay() { Attach(nullptr); }

GameObject* AdOverlay::root() const { return world_ ? root_.Get() : nullptr; }

// Drops the references only and destroys nothing, so it can run while the world is already tearing
// the root down.
void AdOverlay::Forget() {
  world_ = nullptr;
  root_ = nullptr;
  panels_.clear();
}

void AdOverlay::Attach(World* world) {
  if (GameObject* old = root()) {
    // Cleared first, so that Forget runs once, below, and not from inside DestroyImmediate.
    if (auto* anchor = old->GetComponent<AdOverlayAnchor>()) anchor->onGone = nullptr;
    world_->DestroyImmediate(old);
  }
  Forget();
  if (!world) return;
  world_ = world;
  GameObject* go = world->CreateGameObject(kRootName);
  go->AddComponent<ui::RectTransform>();
  auto* canvas = go->AddComponent<ui::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  go->AddComponent<ui::GraphicRaycaster>();
  go->AddComponent<AdOverlayAnchor>()->onGone = [this] { Forget(); };
  world->DontDestroyOnLoad(go);
  root_ = go;
}

GameObject* AdOverlay::Find(const std::string& id) const {
  if (!root()) return nullptr;
  auto it = panels_.find(id);
  return it == panels_.end() ? nullptr : it->second.Get();
}

// An unknown id is ignored, so callers need not check whether the panel is up.
void AdOverlay::Remove(const std::string& id) {
  auto it = panels_.find(id);
  if (it == panels_.end()) return;
  GameObject* panel = world_ ? it->second.Get() : nullptr;
  // Erased before the object goes, so Find answers null at once and the id is free for a new
  // panel.
  panels_.erase(it);
  if (!panel) return;
  panel->SetActive(false);  // off the screen and out of this frame's touches now
  // A panel's own close button can lead here while its click is still being handled, hence Destroy
  // and not DestroyImmediate.
  world_->Destroy(panel);
}

// Gives back an empty panel filling the root, which ShowBanner and ShowPiece then lay out anew, or
// null when no world is attached.
GameObject* AdOverlay::NewPanel(const std::string& id) {
  Remove(id);
  GameObject* parent = root();
  if (!parent) return nullptr;
  GameObject* panel = &Element(*parent, id.c_str(), kFill)->gameObject();
  // Stored before the loop below, which looks panels up through Find. The page is raised first and
  // the advert last, so with both open a new banner ends under the page, and the page under the
  // advert.
  panels_[id] = panel;
  // A piece opened under a full-screen advert or a page stays under it.
  for (const char* cover : {"Page", "FullScreenAd"})
    if (GameObject* on = Find(cover)) on->transform().SetAsLastSibling();
  return panel;
}

namespace {
// Panels that take touches need an event system; a world without one gets one on the overlay.
void EnsureEventSystem(GameObject& root) {
  if (!root.world().FindObjectOfType<ui::EventSystem>()) root.AddComponent<ui::EventSystem>();
}
}  // namespace

void AdOverlay::ShowFullScreen(const std::string& title, const std::string& kindLine, std::function<void()> onClose) {
  GameObject* panel = NewPanel("FullScreenAd");
  // Without a panel onClose is dropped and never called.
  if (!panel) return;
  EnsureEventSystem(*root());
  Fill(panel->GetComponent<ui::RectTransform>(), {0.07f, 0.07f, 0.09f, 0.96f}, true);
  const Color white{1, 1, 1, 1};
  // Hangs from the top edge: the title covers 240 to 380 below it, and the kind line starts at
  // 400.
  Label(*panel, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -240}, {-80, 140}}, title, 72, white);
  Label(*panel, "Kind", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -400}, {-80, 80}}, kindLine, 44, {0.75f, 0.75f, 0.78f, 1});
  ui::RectTransform* screen = Element(*panel, "Screen", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {900, 506}});
  Fill(screen, {0.22f, 0.42f, 0.58f, 1}, false);
  Label(screen->gameObject(), "Label", kFill, "广告画面", 64, white);
  // Starts empty. SetCountdown finds this line by its name, so the two must agree.
  Label(*panel, "Countdown", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {1000, 100}}, "", 52, white);
  CloseButton(*panel, std::move(onClose));
}

void AdOverlay::SetCountdown(const std::string& text) {
  GameObject* panel = Find("FullScreenAd");
  if (!panel) return;
  if (Transform* line = panel->transform().Find("Countdown"))
    if (auto* label = line->gameObject().GetComponent<ui::Text>()) label->text = text;
}

void AdOverlay::ShowBanner() {
  GameObject* panel = NewPanel("Banner");
  if (!panel) return;
  auto* rt = panel->GetComponent<ui::RectTransform>();
  // Anchors and pivot move to the bottom edge, so the strip keeps the full width and reaches from
  // 0 up to 170.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {0, 170};
  Fill(rt, {0.98f, 0.82f, 0.25f, 0.95f}, false);
  Label(*panel, "Label", kFill, "广告 · 横幅 banner", 44, {0.2f, 0.15f, 0.05f, 1});
}

void AdOverlay::ShowPiece(const std::string& id, const AdRect& rect, const std::string& label) {
  GameObject* panel = NewPanel(id);
  if (!panel) return;
  // The game's rectangles count from the top-left corner of the 1080 x 1920 canvas, y down.
  auto* rt = panel->GetComponent<ui::RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  // y changes sign because the UI counts upwards: a rectangle at (90, 1380) goes to (90, -1380)
  // from the top-left corner.
  rt->anchoredPosition = {rect.x, -rect.y};
  rt->sizeDelta = {rect.width, rect.height};
  Fill(rt, {0.28f, 0.28f, 0.34f, 0.92f}, false);
  Label(*panel, "Label", kFill, label, 36, {1, 1, 1, 1});
}

void AdOverlay::ShowPage(const std::string& title, const std::string& body, std::function<void()> onClose) {
  GameObject* panel = NewPanel("Page");
  if (!panel) return;
  EnsureEventSystem(*root());
  Fill(panel->GetComponent<ui::RectTransform>(), {0.97f, 0.96f, 0.93f, 1}, true);
  const Color ink{0.12f, 0.12f, 0.12f, 1};
  Label(*panel, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -190}, {-80, 110}}, title, 60, ink);
  // On a 1080 x 1920 canvas this is 960 x 1420, moved 100 down: 350 stay free above for the title
  // and button, 150 below.
  ui::Text* text = Label(*panel, "Body", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -100}, {-120, -500}}, body, 30, ink,
                         ui::TextAnchor::UpperLeft);
  // The text is shown as it stands, so angle brackets in it are not read as markup.
  text->richText = false;
  text->verticalOverflow = ui::VerticalWrapMode::Truncate;
  CloseButton(*panel, std::move(onClose));
}

}  // namespace bistro
