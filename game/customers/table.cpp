/*
 * Runs a table through its visits. AddCustomers closes the table and seats a group, the first
 * ReportCustomerAtTable places the order, Update feeds dishes from the stack and runs down the
 * patience, and Pay or Leave(false) ends the visit. isOpen_, hasOrdered and hasPayed hold the
 * stage between calls, and ClearTable resets all three. After payment the table reopens when the
 * last dropped coin is reported, or at once if none dropped. `orders` maps each food to the count
 * still wanted, and a line below one counts as filled.
 */
#include "game/customers/table.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/component_impl.h"
#include "engine/core/countdown.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "game/customers/customer.h"
#include "game/customers/customer_patience_ui.h"
#include "game/customers/customer_patience_ui_controller.h"
#include "game/customers/food_manager.h"
#include "game/customers/table_pool.h"
#include "game/economy/coin_group.h"
#include "game/economy/tips_upgradable.h"
#include "game/items/food.h"
#include "game/items/main_player.h"
#include "game/levels/level.h"
#include "game/levels/service_stats.h"
#include "game/levels/star_manager.h"
#include "game/monetization/ab_test_manager.h"
#include "game/presentation/effects_manager.h"
#include "game/tutorial/tutorial_pay_link.h"

namespace bistro {
namespace {

void SetActive(const Ref<GameObject>& g, bool active) {
  if (GameObject* o = g.Get()) o->SetActive(active);
}

const std::string& NameOf(const Ref<Food>& f) {
  // The function returns a reference, so the fallback must outlive the call; hence the static.
  static const std::string kNone;
  const Food* food = f.Get();
  return food ? food->gameObject().name : kNone;
}

// Depth first: a child's whole subtree is searched before its next sibling, and the root itself is
// not tested. Null when no object has the name.
Transform* FindDescendant(Transform& root, const std::string& name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* child = root.GetChild(i);
    if (child->gameObject().name == name) return child;
    if (Transform* deeper = FindDescendant(*child, name)) return deeper;
  }
  return nullptr;
}

// The head of the customer's worn skin; a skin without a "Head" bone puts it
// two units above the customer's feet.
Vector3 HeadPosition(const Customer& c) {
  if (const HumanoidAnimationControl* anim = c.humanoidAnimationControl.Get())
    if (auto* skin = dynamic_cast<Component*>(anim->skin.Get()))
      if (Transform* head = FindDescendant(skin->transform(), "Head")) return head->position();
  return c.transform().position() + Vector3{0, 2, 0};
}

int TipsUpgradeIndex() {
  const Level* level = Level::CurrentLevel.Get();
  const GameObject* pad = level ? level->tipsUpgradable.Get() : nullptr;
  const TipsUpgradable* tips = pad ? pad->GetComponent<TipsUpgradable>() : nullptr;
  return tips ? tips->currIdx : 0;
}

}  // namespace

// Patience in seconds: more star points mean less time, more items mean more. With 12 points and 4
// items it is 3 * 4 + 40 = 52; at 25 points the same order gets 2 * 4 + 30 = 38.
float Table::PatienceFor(int levelPoints, int items) {
  const float n = static_cast<float>(items);
  if (levelPoints >= 25) return 2 * n + 30;
  if (levelPoints >= 10) return 3 * n + 40;
  return 5 * n + 50;
}

void Table::Start() {
  isOpen_ = true;
  icons.clear();
  countTexts.clear();
  for (size_t i = 0; i < orderUIRows.size(); ++i) {
    GameObject* row = orderUIRows[i].Get();
    ui::Text* text = row ? row->GetComponentInChildren<ui::Text>(true) : nullptr;
    ui::Image* image = row ? row->GetComponentInChildren<ui::Image>(true) : nullptr;
    if (!text || !image)
      Log::Error("Table '" + gameObject().name + "': orderUIRows[" + std::to_string(i) + "] " +
                 (row ? "'" + row->name + "' has no " + (text ? "image" : "text") : std::string("is not set")) +
                 "; that row stays empty");
    // Both lists get an entry even when the part is missing, so index i means the same row in
    // orderUIRows, countTexts and icons.
    countTexts.emplace_back(text);
    icons.emplace_back(image);
  }
  SetActive(uiRoot, false);
}

// ---- ordering

int Table::GetNumOrders() {
  // Raised before the test below, so a value of 1 there means this table's first order.
  ++totalNumOrders;
  const Level* level = Level::CurrentLevel.Get();
  const int numTables = level ? level->GetNumActiveTables() : 0;
  const int group = static_cast<int>(customers.size());
  if (level && numTables == 1 && level->overrideFirstTable && totalNumOrders == 1)
    return group * level->firstTableNumOrder;
  int upper = 6;
  if (level && !level->maxOrderPerCustomerList.empty()) {
    const auto& list = level->maxOrderPerCustomerList;
    // The list holds the largest count per customer, and the 1 is added because Range leaves out
    // its upper bound. With a list of 2, 3, 5 and two active tables, upper is 3 + 1 = 4, so each
    // customer accounts for 2 or 3 dishes. More tables than entries use the last entry.
    upper = list[std::clamp(numTables - 1, 0, static_cast<int>(list.size()) - 1)] + 1;
  }
  // Two dishes per customer is the minimum, even where the list asks for less.
  const int perCustomer = upper <= 3 ? 2 : Random::Range(2, upper);
  return group * perCustomer;
}

Food* Table::GetRandFood() {
  const FoodManager* menu = FoodManager::Instance.Get();
  if (!menu) return nullptr;
  const std::vector<Food*> options = menu->GetFoodOptions(this);
  if (options.empty()) return nullptr;
  return options[Random::Range(0, static_cast<int>(options.size()))];
}

Food* Table::GetRandDrink() {
  const FoodManager* menu = FoodManager::Instance.Get();
  if (!menu) return nullptr;
  const std::vector<Food*> options = menu->GetDrinkOptions(this);
  if (options.empty()) return nullptr;
  return options[Random::Range(0, static_cast<int>(options.size()))];
}

void Table::Order() {
  OrderMap& order = *orders;
  order.clear();
  elapsedTime = 0;
  hasOrdered = true;
  const int n = GetNumOrders();
  SetActive(uiRoot, true);

  const FoodManager* menu = FoodManager::Instance.Get();
  const std::vector<Food*> drinkOptions = menu ? menu->GetDrinkOptions(this) : std::vector<Food*>{};
  // Drinks need a line of their own, so dishes are held to two kinds when there are drinks and may
  // fill three when there are none.
  const size_t kindLimit = drinkOptions.empty() ? 3 : 2;

  int dishes = 0;
  for (int i = 0; i < n; ++i) {
    Food* dish = nullptr;
    if (order.size() < kindLimit) {
      dish = GetRandFood();
    } else {
      // At the limit, further dishes repeat a line already ordered. Each line is equally likely,
      // whatever its count.
      auto line = order.begin();
      std::advance(line, Random::Range(0, static_cast<int>(order.size())));
      dish = line->first.Get();
    }
    if (!dish) {
      Log::Warn("Table '" + gameObject().name + "': nothing on the menu to order; the order has " +
                std::to_string(dishes) + " of " + std::to_string(n) + " dishes");
      break;
    }
    ++order[Ref<Food>(dish)];
    ++dishes;
  }
  numFoodOrdered = dishes;
  // Taken before the drinks are added, because they go into the same map and would raise its size.
  const size_t kinds = order.size();

  int drinks = 0;
  if (!drinkOptions.empty()) {
    Food* first = GetRandDrink();
    int drinkCount = 0;
    // A draw from 0 to 1.49 rounds to 0 or 1, which is then multiplied by the number of drink
    // options: with two options each customer adds 0 or 2 drinks, so a group of three adds 0 to 6.
    for (size_t i = 0; i < customers.size(); ++i)
      drinkCount += math::RoundHalfToEven(Random::Range(0.0f, 1.49f)) * static_cast<int>(drinkOptions.size());
    for (int i = 0; i < drinkCount; ++i) {
      // With more than one kind of dish all the drinks are the same, which adds at most one line.
      // With a single kind each drink is drawn afresh.
      Food* drink = kinds > 1 ? first : GetRandDrink();
      if (!drink) break;
      ++order[Ref<Food>(drink)];
      ++drinks;
    }
  }
  const int items = dishes + drinks;

  // Comes after the drinks, so the pool is set up with the complete order.
  if (TablePool* pool = tablePool.Get()) pool->Setup(orders);
  UpdateUI();

  const StarManager* stars = StarManager::Instance.Get();
  totalPatience = curPatience = PatienceFor(stars ? stars->curLevelPoints : 0, items);
}

void Table::UpdateOrder(const OrderMap& newOrders) {
  *orders = newOrders;
  UpdateUI();
}

void Table::UpdateUI() {
  std::vector<std::pair<Ref<Food>, int>> lines(orders->begin(), orders->end());
  // Sorted by name, descending, so that the rows do not depend on the map's own key order. Equal
  // names keep the map's order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return NameOf(a.first) > NameOf(b.first); });
  // The smallest of the three sizes, since icons and countTexts are empty until Start has filled
  // them.
  const size_t rows = std::min({orderUIRows.size(), icons.size(), countTexts.size()});
  if (lines.size() > rows && !warnedRows_) {
    warnedRows_ = true;
    Log::Warn("Table '" + gameObject().name + "': an order of " + std::to_string(lines.size()) +
              " lines on a display of " + std::to_string(rows) + " rows; the lines beyond are not shown");
  }
  size_t i = 0;
  for (; i < lines.size() && i < rows; ++i) {
    const auto& [food, count] = lines[i];
    SetActive(orderUIRows[i], true);
    if (ui::Image* icon = icons[i].Get()) icon->sprite = food ? food->icon : ui::Sprite();
    if (ui::Text* text = countTexts[i].Get()) text->text = std::to_string(count);
    // A filled line still takes up its row index but is hidden, so the other lines stay on their
    // rows while the dishes arrive.
    if (count < 1) SetActive(orderUIRows[i], false);
  }
  // Hides the rows that a longer order may have left showing.
  for (; i < rows; ++i) SetActive(orderUIRows[i], false);
}

// ---- seating and service

void Table::AddCustomer(Customer* customer) { AddCustomers({Ref<Customer>(customer)}); }

// Replaces the current group instead of adding to it, and so does AddCustomer, which passes a
// group of one.
void Table::AddCustomers(std::vector<Ref<Customer>> group) {
  customers = std::move(group);
  const int count = static_cast<int>(customers.size());
  const CustomerPositioning* seats = customerPositioning.Get();
  if (!seats && count > 0)
    Log::Error("Table '" + gameObject().name + "': customerPositioning is not set; the group sits at the table's centre");
  for (int i = 0; i < count; ++i) {
    Customer* c = customers[i].Get();
    // A customer that is gone still uses up its index, so the others keep the places meant for the
    // full count.
    if (!c) continue;
    c->AssignTable(this, seats ? seats->GetCustomerPosition(i, count) : transform().position());
  }
  isOpen_ = false;
}

// The first customer to report places the order for the whole group. Order sets hasOrdered, so the
// reports of the others do nothing.
void Table::ReportCustomerAtTable() {
  if (!isOpen_ && !hasOrdered) Order();
}

// Keeps a badge that is already there. The badge is given totalPatience, which Order sets, so the
// order has to come first.
void Table::InitPatience() {
  if (customerPatienceUI) return;
  CustomerPatienceUIController* controller = CustomerPatienceUIController::Instance.Get();
  if (!controller) return;
  std::vector<ui::Sprite> faces;
  for (const Ref<Customer>& ref : customers)
    if (const Customer* c = ref.Get()) faces.push_back(c->Icon);
  customerPatienceUI = controller->ShowCustomerPatience(&transform(), faces, totalPatience);
}

void Table::Update() {
  const MainPlayer* cook = MainPlayer::Instance.Get();
  // Tips count real time, less the time an interstitial covers the screen.
  if (hasOrdered && !(cook && cook->showingInterstitial)) elapsedTime += Time::unscaledDeltaTime;
  if (isOpen_ || !hasOrdered || hasPayed) return;

  bool someoneEating = false;
  Stack* pile = stack.Get();
  const std::vector<Ref<Customer>> group = customers;  // feeding may not reshape the list
  for (const Ref<Customer>& ref : group) {
    Customer* c = ref.Get();
    if (!c) continue;
    // Each customer who is not eating takes at most one cooked item per frame, from the bottom of
    // the pile. The state is read before Feed, so a change made by Feed counts towards
    // someoneEating from the next frame.
    if (c->state != Customer::State::Eating && pile && pile->Count() > 0) {
      if (StackItem* dish = pile->RemoveBottomItemOfType(ItemType::Cooked)) c->Feed(&dish->gameObject());
    } else if (c->state == Customer::State::Eating) {
      someoneEating = true;
    }
  }

  // One customer eating stops the patience of the whole group.
  if (!someoneEating) {
    curPatience -= Time::deltaTime;
    if (CustomerPatienceUI* display = customerPatienceUI.Get())
      display->SetProgress(totalPatience > 0 ? curPatience / totalPatience : 0);
  }

  // all_of is also true for an empty order, so a group that found nothing on the menu goes on to
  // Pay instead of waiting out its patience.
  haveAllOrdersBeenFilled =
      std::all_of(orders->begin(), orders->end(), [](const auto& line) { return line.second < 1; });
  if (haveAllOrdersBeenFilled) {
    SetActive(uiRoot, false);
    // A filled order is paid once the whole group is back in AtTable, so nobody is sent off in the
    // middle of a meal. Customers that are gone do not hold it up.
    const bool allSeated = std::all_of(customers.begin(), customers.end(), [](const Ref<Customer>& ref) {
      const Customer* c = ref.Get();
      return !c || c->state == Customer::State::AtTable;
    });
    if (allSeated) Pay();
  } else if (!someoneEating && countdown::Over(curPatience)) {
    Leave(false);
  }
}

void Table::Pay() {
  // Set first: from here Update returns early until ClearTable, so the group pays once.
  hasPayed = true;
  SetActive(uiRoot, false);
  MainPlayer* cook = MainPlayer::Instance.Get();
  const int multiplier = cook ? cook->coinMultiplier : 1;
  const Vector3 here = transform().position();

  int tip = 0;
  if (ABTestManager::TestingClientSatisfaction) {
    const float kinds = static_cast<float>(orders->size());
    EffectsManager* effects = EffectsManager::Instance();
    float base = 0;
    bool bigTip = false;
    bool tipped = true;
    if (!countdown::Reached(elapsedTime, kFastServiceTime)) {
      for (const Ref<Customer>& ref : customers)
        if (const Customer* c = ref.Get(); c && effects)
          effects->SpawnEmojiLove(HeadPosition(*c) + Vector3{0, 1, 0}, Vector3{2, 2, 2});
      if (cook) cook->combo += 1;
      // The combo already includes this table. Going from 3 to 4 with two lines in the order gives
      // 4 * 0.5 + 2 = 4.
      base = static_cast<float>(cook ? cook->combo : 0) * 0.5f + kinds;
      bigTip = true;
    } else if (!countdown::Reached(elapsedTime, kSlowServiceTime)) {
      for (const Ref<Customer>& ref : customers)
        if (const Customer* c = ref.Get(); c && effects)
          effects->SpawnEmojiHappy(HeadPosition(*c) + Vector3{0, 1, 0}, Vector3{2, 2, 2});
      if (cook) cook->combo = 0;
      // Three lines give 0.75, which the minimum below raises to a tip of 1 before any upgrade.
      base = kinds * 0.25f;
    } else {
      if (cook) cook->combo = 0;
      tipped = false;
    }
    if (tipped) {
      tip = static_cast<int>(std::max(1.0f, base));
      tip = TipsUpgradable::RaiseTip(tip, TipsUpgradeIndex());
      tip *= multiplier;
      if (effects) {
        Vector3 toCamera{0, 0, 0};
        if (const Camera* camera = Camera::Main(world())) {
          // The direction is normalized with its height included and the height is dropped
          // afterwards, so the tip moves less than 3 units sideways when the camera looks down
          // steeply.
          toCamera = math::Normalized(camera->transform().position() - here);
        }
        effects->SpawnTip(here + Vector3{0, 5, 0} + 3.0f * Vector3{toCamera.x, 0, toCamera.z}, 3, 2,
                          Vector3{0.4f, 0.4f, 0.4f}, tip, cook ? cook->combo : 0, bigTip);
      }
    }
  }

  // numFoodOrdered was set from the dishes alone, so drinks add no coins here. Four dishes give 10
  // to 12 coins after truncation; with 10 coins, a multiplier of 2 and a tip of 4, 24 are wanted.
  const int coins = static_cast<int>(Random::Range(2.5f, 3.0f) * static_cast<float>(numFoodOrdered));
  const int wanted = coins * multiplier + tip;
  coinsSpawned = 0;
  if (wanted > 0) {
    CoinGroup* group = CoinGroup::Create(world());
    group->destroyAfterCollect = true;
    group->AddCoinGroupList();
    const GameObject* coinTemplate = coinPrefab.Get();
    if (!coinTemplate)
      Log::Error("Table '" + gameObject().name + "': coinPrefab is not set; " + std::to_string(wanted) +
                 " coins not dropped");
    for (int i = 0; coinTemplate && i < wanted; ++i) {
      const Vector3 at = here + Vector3{0, 1.8f + 0.3f * static_cast<float>(i), 0};
      if (!group->SpawnCoin(*coinTemplate, at, this)) break;  // the group logged why
      // Counts the coins that really spawned, not those wanted, because ReportCoinCollected counts
      // this number down to reopen the table.
      ++coinsSpawned;
    }
    if (coinsSpawned == 0)
      world().Destroy(&group->gameObject());
    else if (cook && cook->magnetActive)
      group->CollectAllInSeconds(1);
  }

  StarManager* stars = StarManager::Instance.Get();
  for (const Ref<Customer>& ref : customers) {
    Customer* c = ref.Get();
    if (!c) continue;
    c->Leave();
    if (stars) stars->SpawnStar(c->transform().position() + Vector3{0, 3, 0});
  }
  ServiceStats& stats = ServiceStats::Of(world());
  // Must come before the list is emptied below, or the group would count as zero customers.
  stats.customersServed += static_cast<int>(customers.size());
  stats.tablesPaid += 1;

  customers = {};
  orders->clear();
  if (ITutorialPayReport* tutorial = ITutorialPayReport::Current()) tutorial->ReportPay();
  if (EffectsManager* effects = EffectsManager::Instance()) effects->SpawnConfetti(here, Vector3{1.2f, 1.2f, 1.2f});
  Leave(true);
  AddPoints();
  // Nothing to collect: nothing would ever reopen the table.
  if (coinsSpawned <= 0) ClearTable();
}

void Table::AddPoints() {
  const CustomerPatienceUI* display = customerPatienceUI.Get();
  StarManager* stars = StarManager::Instance.Get();
  // The points come from the badge, so a group without one earns none.
  if (display && stars) stars->AddPoints(display->GetPoints());
}

void Table::Leave(bool isFinish) {
  CustomerPatienceUI* display = customerPatienceUI.Get();
  const Ref<Table> self(this);
  // A paid group has already been sent off by Pay, so what is left is to finish the badge. The
  // table stays closed until its coins are collected.
  if (isFinish) {
    if (display) {
      const Ref<CustomerPatienceUI> lent(display);
      display->Finish(true, [self, lent] {
        // By the time this runs the table may hold the badge of a new group; the comparison clears
        // the reference only if it is still the old one.
        if (Table* t = self.Get(); t && t->customerPatienceUI == lent) t->customerPatienceUI = nullptr;
      });
    }
    return;
  }
  if (StarManager* stars = StarManager::Instance.Get()) stars->ReducePoints(ReducePoint());
  for (const Ref<Customer>& ref : customers)
    if (Customer* c = ref.Get()) c->Leave();
  ServiceStats::Of(world()).customersLeftUnserved += static_cast<int>(customers.size());
  orders->clear();
  // Runs after the badge has finished, or at once without a badge, and the table stays closed
  // until then. It holds a Ref because the table may be gone by that time.
  auto cleanUp = [self] {
    if (Table* t = self.Get()) t->CleanUpAfterLeaving();
  };
  if (display)
    display->Finish(false, cleanUp);
  else
    cleanUp();
}

void Table::CleanUpAfterLeaving() {
  customers = {};
  ClearTable();
  customerPatienceUI = nullptr;
}

// The one place that reopens the table: reached from the last coin, from a payment that dropped
// none, and after an unserved group has left. It leaves the badge reference and the patience
// values alone.
void Table::ClearTable() {
  isOpen_ = true;
  hasOrdered = false;
  SetActive(uiRoot, false);
  hasPayed = false;
}

void Table::ReportCoinCollected() {
  // Expects one call per spawned coin: after a payment of 24 coins, the 24th call reopens the
  // table.
  coinsSpawned -= 1;
  if (coinsSpawned <= 0) ClearTable();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Table)
