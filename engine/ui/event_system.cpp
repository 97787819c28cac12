/*
 * Turns the sampled touch into down, drag, up and click calls on UI objects. Process picks the
 * targets once, when the touch goes down, and keeps them in press_, click_ and drag_ until Release
 * clears them, so a drag stays with its first handler even after leaving it. FindHandler chooses
 * an object by walking up from the hit, and Send then calls the matching components on that object
 * alone.
 */
#include "engine/ui/event_system.h"

#include <utility>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_sampler.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_system.h"

namespace bistro::ui {
namespace {

// The first object from `from` up its parents with an enabled handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    GameObject& g = t->gameObject();
    // An inactive object is passed over, but the walk still goes on to its parents.
    if (!g.activeInHierarchy()) continue;
    for (auto& c : g.components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return &g;
  }
  return nullptr;
}

// Calls every enabled handler of kind I on `target`. The list is fixed first: a
// handler may destroy components or the object itself.
template <class I, class F>
void Send(GameObject* target, F&& call) {
  if (!target) return;
  // Ids are kept beside the pointers because a pointer alone cannot show whether its component
  // still exists.
  std::vector<std::pair<ObjectId, I*>> handlers;
  for (auto& c : target->components())
    if (auto* h = dynamic_cast<I*>(c.get()); h && c->isActiveAndEnabled()) handlers.push_back({c->id(), h});
  for (auto& [id, h] : handlers) {
    // The lookup comes before h is used: a component that an earlier handler destroyed or disabled
    // is skipped.
    auto* c = dynamic_cast<Component*>(Object::Find(id));
    if (c && c->isActiveAndEnabled()) call(*h);
  }
}

}  // namespace

EventSystem* EventSystem::current() {
  World* w = World::Current();
  UiSystem* s = w ? w->FindSystem<UiSystem>() : nullptr;
  return s ? s->eventSystem() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
  return world().GetSystem<UiSystem>().Raycast(screenPoint);
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  auto hits = RaycastAll(data.position);
  results.insert(results.end(), hits.begin(), hits.end());
}

bool EventSystem::IsPointerOverGameObject() const { return !RaycastAll(Input::touchPosition()).empty(); }

void EventSystem::Process() {
  const Vector2 pos = Input::touchPosition();
  if (Input::GetTouchDown()) {
    // A new touch can begin before the old one was seen to end; the old press is finished first,
    // at its last known position.
    if (pressing_) Release(last_);
    auto hits = RaycastAll(pos);
    data_ = {};
    data_.position = data_.pressPosition = pos;
    if (!hits.empty()) data_.pointerCurrentRaycast = hits.front();
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // An object that handles only clicks still counts as pressed, so pressedObject reports it.
    press_ = down ? down : click;
    click_ = click;
    drag_ = FindHandler<IDragHandler>(hit);
    data_.pointerPress = press_.Get();
    pressing_ = true;
    last_ = pos;
    // Handlers get a local copy, which stays the same if one of them changes this object's state.
    PointerEventData d = data_;
    Send<IPointerDownHandler>(down, [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
  } else if (pressing_ && Input::GetTouch() && pos != last_) {
    data_.delta = pos - last_;
    data_.position = pos;
    last_ = pos;
    PointerEventData d = data_;
    Send<IDragHandler>(drag_.Get(), [&d](IDragHandler& h) { h.OnDrag(d); });
  }
  // This is a separate test, not an else, so a touch that goes down and up within one frame is
  // still released and can click.
  if (pressing_ && !Input::GetTouch()) Release(pos);
}

void EventSystem::Release(const Vector2& position) {
  auto hits = RaycastAll(position);
  data_.position = position;
  data_.delta = position - last_;
  data_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* under = FindHandler<IPointerClickHandler>(hits.empty() ? nullptr : hits.front().gameObject);
  GameObject* pressed = press_.Get();
  GameObject* click = click_.Get();
  // The press is cleared before any handler runs, so a handler that asks for pressedObject or
  // disables this component finds no press in progress.
  press_ = nullptr;
  click_ = nullptr;
  drag_ = nullptr;
  pressing_ = false;
  PointerEventData d = data_;
  Send<IPointerUpHandler>(pressed, [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Sliding off and back on still clicks, since only the handler under the final position is
  // compared.
  if (click && click == under) Send<IPointerClickHandler>(click, [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
}

void EventSystem::OnEnable() {
  world().GetSystem<InputSampler>();
  world().GetSystem<UiSystem>().Add(this);
}

void EventSystem::OnDisable() {
  if (UiSystem* s = world().FindSystem<UiSystem>()) s->Remove(this);
  // Disabling drops the press silently: no OnPointerUp or click follows.
  press_ = click_ = drag_ = nullptr;
  pressing_ = false;
}

}  // namespace bistro::ui

BISTRO_COMPONENT_IMPL(bistro::ui::EventSystem)
