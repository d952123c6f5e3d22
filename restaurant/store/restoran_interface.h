// The interface of the restaurant's own operations, made from restaurant_operations.h:
// RestoranStore implements it on the database; a restaurant LAN client implements it by
// forwarding.
#pragma once

#include <cstdint>
#include <string>

#include "restaurant/store/restaurant_operations.h"
#include "store/op_macros.h"
#include "store/record.h"
#include "store/wire.h"

namespace varokan::restaurant {

class RestoranInterface {
  public:
    virtual ~RestoranInterface() = default;

#define VR_RS_IFACE_OP(ret, name, acc, ...) virtual ret name(VR_PARAM_DECLS(__VA_ARGS__)) = 0;
#define VR_RS_IFACE_SOP(...)
    VAROKAN_RESTAURANT_OPERATIONS(VR_RS_IFACE_OP, VR_RS_IFACE_SOP)
#undef VR_RS_IFACE_OP
#undef VR_RS_IFACE_SOP
};

}  // namespace varokan::restaurant
