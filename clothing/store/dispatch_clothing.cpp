// The LAN dispatch entries of the clothing store's own operations. The server looks here when
// its store is a GeyimStore and the name is not one of the common operations.
#include "clothing/store/clothing_operations.h"
#include "clothing/store/geyim_store.h"
#include "store/dispatch_table.h"
#include "store/errors.h"

namespace varokan::clothing {

namespace {

// The pointer form of dynamic_cast yields null for a store of another kind, which becomes a
// permission error instead of std::bad_cast.
GeyimInterface& clothing_of(StoreInterface& store) {
    if (auto* gy = dynamic_cast<GeyimInterface*>(&store)) return *gy;
    throw PermissionError("Bu əməliyyat yalnız geyim bazasında icra olunur");
}

template <class R, class... A>
ops::OpSpec make_gy_op(const char* name, Access acc, R (GeyimInterface::*m)(A...),
                       std::vector<ops::ParamSpec> params) {
    // The parameter types deduced from the method pointer go along with the specs, so a changed
    // signature reaches the table without a second edit.
    return ops::OpSpec{name, acc, false, ops::with_kinds<A...>(name, std::move(params)),
                       [m](StoreInterface& s, const Records& a) {
                           GeyimInterface& gy = clothing_of(s);
                           return [&]<size_t... I>(std::index_sequence<I...>)->Record {
                               // A void result cannot be passed to to_wire, so such operations
                               // answer null.
                               if constexpr (std::is_void_v<R>) {
                                   (gy.*m)(from_wire<std::decay_t<A>>(a[I])...);
                                   return nullptr;
                               } else {
                                   return to_wire((gy.*m)(from_wire<std::decay_t<A>>(a[I])...));
                               }
                           }
                           (std::index_sequence_for<A...>{});
                       }};
}

#define VR_GY_TABLE_OP(ret, name, acc, ...) \
    t.push_back(make_gy_op(#name, acc, &GeyimInterface::name, {VR_PARAM_SPECS(__VA_ARGS__)}));
// Expands to nothing: operations declared through the second macro, static in GeyimStore, get no
// entry in this table.
#define VR_GY_TABLE_SOP(ret, name, acc, ...)

std::vector<ops::OpSpec> build_table() {
    using namespace varokan::ops;
    std::vector<OpSpec> t;
    VAROKAN_CLOTHING_OPERATIONS(VR_GY_TABLE_OP, VR_GY_TABLE_SOP)
    return t;
}

}  // namespace

const std::vector<ops::OpSpec>& clothing_operation_table() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ops::OpSpec> table = build_table();
    return table;
}

}  // namespace varokan::clothing
