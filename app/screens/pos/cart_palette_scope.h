// The cart palette in force for one stretch of work: switched on when made, and the palette
// in force before put back when the stretch ends, also when it ends in an error, so that a
// failure never leaves the rest of the window painted in the cart's colours.
#pragma once

#include <optional>

#include "app/screens/pos/sale_till.h"

namespace varokan::app {

class CartPaletteScope {
  public:
    explicit CartPaletteScope(SaleTill& till) : till_(till), kept_(till._cart_pal_on()) {}
    ~CartPaletteScope() { till_._cart_pal_off(kept_); }
    CartPaletteScope(const CartPaletteScope&) = delete;
    CartPaletteScope& operator=(const CartPaletteScope&) = delete;

  private:
    SaleTill& till_;
    std::optional<Record> kept_;
};

}  // namespace varokan::app
