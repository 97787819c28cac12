/*
 * Adds the customer area's component types to the registry it is given, so the caller needs none
 * of their headers.
 */
#include "game/register.h"

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_positioning_bar_table.h"
#include "game/customers/customer_positioning_round_table.h"
#include "game/customers/emoji.h"
#include "game/customers/customer_patience_ui.h"
#include "game/customers/customer_patience_ui_controller.h"
#include "game/customers/food_manager.h"
#include "game/customers/order_bubble.h"
#include "game/customers/patience_badge_placement.h"
#include "game/customers/table.h"
#include "game/customers/table_pool.h"

namespace bistro {

void RegisterCustomersComponents(ComponentRegistry& r) {
  // Nothing is discovered here: a further type needs its header included above and its own Add
  // line, and is otherwise not registered by this function.
  r.Add<Customer>();
  r.Add<CustomerManager>();
  r.Add<CustomerPositioningBarTable>();
  r.Add<CustomerPositioningRoundTable>();
  r.Add<Emoji>();
  r.Add<FoodManager>();
  r.Add<Table>();
  r.Add<TablePool>();
  r.Add<CustomerPatienceUI>();
  r.Add<CustomerPatienceUIController>();
  r.Add<OrderBubble>();
  r.Add<PatienceBadgePlacement>();
}

}  // namespace bistro
