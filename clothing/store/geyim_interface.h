// The interface of the clothing store's own operations, made from clothing_operations.h:
// GeyimStore implements it on the database.
#pragma once

#include <cstdint>
#include <string>

#include "clothing/store/clothing_operations.h"
#include "store/op_macros.h"
#include "store/record.h"
#include "store/wire.h"

namespace varokan::clothing {

class GeyimInterface {
  public:
    virtual ~GeyimInterface() = default;

#define VR_GY_IFACE_OP(ret, name, acc, ...) virtual ret name(VR_PARAM_DECLS(__VA_ARGS__)) = 0;
#define VR_GY_IFACE_SOP(...)
    VAROKAN_CLOTHING_OPERATIONS(VR_GY_IFACE_OP, VR_GY_IFACE_SOP)
#undef VR_GY_IFACE_OP
#undef VR_GY_IFACE_SOP
};

}  // namespace varokan::clothing
