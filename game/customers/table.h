// Table: a dine-in station. The customer manager gives it a group; the table
// seats them, takes the group's order when the first one sits down, takes the
// ordered dishes and drinks from carriers through its TablePool, hands them
// to whoever is free, counts the group's patience down while nobody eats, and
// ends with payment (coins and tip on the table; it reopens once the last coin
// is collected) or with the group leaving unserved.
//
// The order map is one object shared with the pool (see OrderMap in
// table_link.h): `orders` is created with the table and handed to the pool at
// every order; later it is only cleared or refilled (UpdateOrder copies into
// it), so the pool never counts off a stale map.
//
// Tips are timed in real time (less the time an interstitial is on screen);
// patience runs on game time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/customers/customer_patience_ui.h"
#include "game/customers/customer_positioning.h"
#include "game/customers/table_link.h"
#include "game/customers/table_pool.h"
#include "game/items/stack.h"

namespace bistro {

class Customer;
class Food;

class Table : public Component, public ITable {
  BISTRO_COMPONENT(Table)
 public:
  // Tip timing, seconds since the order.
  static constexpr float kFastServiceTime = 40;
  static constexpr float kSlowServiceTime = 100;

  Ref<Stack> stack;  // delivered dishes waiting on the table, bottom first
  Ref<TablePool> tablePool;
  Ref<GameObject> uiRoot;  // the order display above the table
  std::vector<Ref<ui::Image>> icons;     // filled at start from orderUIRows
  std::vector<Ref<ui::Text>> countTexts;  // filled at start from orderUIRows
  std::vector<Ref<GameObject>> orderUIRows;
  Ref<GameObject> coinPrefab;
  bool hasOrdered = false;
  std::vector<Ref<Customer>> customers;  // the current group, in seat order
  SharedOrderMap orders = std::make_shared<OrderMap>();
  bool hasPayed = false;
  int coinsSpawned = 0;   // coins of the last payment not yet collected
  int numFoodOrdered = 0;  // dishes, not drinks, of the current order
  int totalNumOrders = 0;  // never reset while the table lives
  bool haveAllOrdersBeenFilled = false;
  Ref<CustomerPositioning> customerPositioning;
  double elapsedTime = 0;  // since the order, interstitial time excluded
  float totalPatience = 0;
  double curPatience = 0;
  Ref<CustomerPatienceUI> customerPatienceUI;

  template <class V>
  void Fields(V& v) {
    v("stack", stack);
    v("tablePool", tablePool);
    v("uiRoot", uiRoot);
    v("orderUIRows", orderUIRows);
    v("coinPrefab", coinPrefab, kTemplate);
    v("customerPositioning", customerPositioning);
    v("reducePoint", reducePoint_);
  }

  void Start() override;
  void Update() override;

  bool IsOpen() const { return isOpen_; }
  void SetIsOpen(bool open) { isOpen_ = open; }
  virtual int ReducePoint() const { return reducePoint_; }
  virtual void SetReducePoint(int points) { reducePoint_ = points; }

  // Ordering (the menu side).
  virtual int GetNumOrders();
  void Order();
  Food* GetRandFood();
  Food* GetRandDrink();  // none when no drink can be ordered here
  void UpdateOrder(const OrderMap& newOrders);

  // Seating and service.
  virtual void AddCustomer(Customer* customer);
  virtual void AddCustomers(std::vector<Ref<Customer>> group);
  virtual void ReportCustomerAtTable();
  void InitPatience();
  virtual void Pay();
  virtual void AddPoints();
  virtual void Leave(bool isFinish);
  void ClearTable();
  bool HaveAllOrdersBeenFilled() const { return haveAllOrdersBeenFilled; }
  virtual bool IsVIPTable() const { return false; }

  // ITable
  OrderMap& GetOrders() override { return *orders; }
  void UpdateUI() override;
  void ReportCoinCollected() override;
  GameObject* GetGameObject() override { return &gameObject(); }

  // The patience in seconds for an order of `items` items at `levelPoints`.
  static float PatienceFor(int levelPoints, int items);

 private:
  void CleanUpAfterLeaving();

  bool isOpen_ = true;
  int reducePoint_ = 1;
  bool warnedRows_ = false;  // an order longer than the display was told once
};

}  // namespace bistro
