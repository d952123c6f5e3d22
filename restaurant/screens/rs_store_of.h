// The restaurant store of a window's context, for the restaurant's screens and dialogs:
// the open store as the restaurant interface, or a failure when what is open is none.
#pragma once

#include <stdexcept>

#include "app/app_context.h"
#include "restaurant/store/restoran_interface.h"
#include "store/store_interface.h"

namespace varokan::restaurant {

inline RestoranInterface& rs_store_of(app::AppContext& ctx) {
    auto* rs = dynamic_cast<RestoranInterface*>(ctx.shop_store());
    if (!rs) throw std::runtime_error("the restaurant store is not open");
    return *rs;
}

}  // namespace varokan::restaurant
