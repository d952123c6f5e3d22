// The names of the operations of a store object in the operation list, known while the
// program is built, and a name type that only takes one of them: an audit rule keyed by
// a name that names no operation of the list does not compile.
//
// Threads: any thread; fixed when the program is built.
#pragma once

#include <string_view>

#include "store/operations.h"

namespace varokan {

inline constexpr std::string_view STORE_OPERATION_NAMES[] = {
#define VR_NAME_OP(ret, name, acc, ...) #name,
#define VR_NAME_SOP(...)
    VAROKAN_STORE_OPERATIONS(VR_NAME_OP, VR_NAME_SOP)
#undef VR_NAME_OP
#undef VR_NAME_SOP
};

consteval bool is_store_operation(std::string_view name) {
    for (std::string_view known : STORE_OPERATION_NAMES)
        if (known == name) return true;
    return false;
}

// The name of an operation of a store object, checked against the list at build time.
class OperationName {
  public:
    // Not a constant expression, so not a build, for a name outside the list.
    consteval OperationName(const char* name) : name_(name) {
        if (!is_store_operation(name)) throw "no operation of the store's list has this name";
    }
    constexpr const char* c_str() const { return name_; }

  private:
    const char* name_;
};

}  // namespace varokan
