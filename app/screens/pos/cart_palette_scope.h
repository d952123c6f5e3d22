// The cart palette in force for one stretch of work: switched on when made, and the palette
// in force before put back when the stretch ends, also when it ends in an error, so that a
// failure never leaves the rest of the window painted in the cart's colours.
#pragma once

#include <optional>

#include "app/screens/pos/till_host.h"
#include "store/record.h"

namespace varokan::app {

class CartPaletteScope {
  public:
    explicit CartPaletteScope(TillHost& host) : host_(host), kept_(host.palette()) {
        host_.palette() = host_.cart_palette();
    }
    ~CartPaletteScope() { host_.palette() = kept_; }
    CartPaletteScope(const CartPaletteScope&) = delete;
    CartPaletteScope& operator=(const CartPaletteScope&) = delete;

  private:
    TillHost& host_;
    std::optional<Record> kept_;
};

}  // namespace varokan::app
