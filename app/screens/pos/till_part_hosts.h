// The hosts the till hands its parts: each answers what its part asks with the till's own
// state and services.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/screens/pos/cart_panel.h"
#include "app/screens/pos/checkout.h"
#include "app/screens/pos/held_sales.h"

namespace varokan::app {

class SaleTill;

std::unique_ptr<HeldSalesHost> make_held_sales_host(SaleTill& till);
std::unique_ptr<CheckoutHost> make_checkout_host(SaleTill& till);
std::unique_ptr<CartPanelHost> make_cart_panel_host(SaleTill& till);

}  // namespace varokan::app
