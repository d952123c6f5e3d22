// The LAN dispatch entries of the restaurant's own operations. The server looks here when
// its store is a RestoranStore and the name is not one of the common operations.
#include "restaurant/store/restaurant_operations.h"
#include "restaurant/store/restoran_store.h"
#include "store/dispatch_table.h"
#include "store/errors.h"

namespace varokan::restaurant {

namespace {

// Table entries are bound to no particular store, so each call checks the one it is given; a store
// of another kind gets a PermissionError, not a failed cast.
RestoranInterface& restaurant_of(StoreInterface& store) {
    if (auto* rs = dynamic_cast<RestoranInterface*>(&store)) return *rs;
    throw PermissionError("Bu əməliyyat yalnız restoran bazasında icra olunur");
}

// R and A are deduced from the member pointer, so decoding and encoding follow the method's
// signature without being spelled out per operation.
template <class R, class... A>
ops::OpSpec make_rs_op(const char* name, Access acc, R (RestoranInterface::*m)(A...),
                       std::vector<ops::ParamSpec> params) {
    return ops::OpSpec{name, acc, false, ops::with_kinds<A...>(name, std::move(params)),
                       [m](StoreInterface& s, const Records& a) {
                           RestoranInterface& rs = restaurant_of(s);
                           // The index pack runs in step with A: a[0] is decoded to the first
                           // parameter's type, a[1] to the second's, so arguments must arrive in
                           // declaration order.
                           return [&]<size_t... I>(std::index_sequence<I...>)->Record {
                               if constexpr (std::is_void_v<R>) {
                                   (rs.*m)(from_wire<std::decay_t<A>>(a[I])...);
                                   // A void method has no value to encode, so its reply is null.
                                   return nullptr;
                               } else {
                                   return to_wire((rs.*m)(from_wire<std::decay_t<A>>(a[I])...));
                               }
                           }
                           (std::index_sequence_for<A...>{});
                       }};
}

// The wire name and the member pointer come from the same token, so they cannot drift apart.
#define VR_RS_TABLE_OP(ret, name, acc, ...) \
    t.push_back(make_rs_op(#name, acc, &RestoranInterface::name, {VR_PARAM_SPECS(__VA_ARGS__)}));
#define VR_RS_TABLE_SOP(ret, name, acc, ...)                                     \
    t.push_back(::varokan::ops::make_static_op(#name, acc, &RestoranStore::name, \
                                               {VR_PARAM_SPECS(__VA_ARGS__)}));

std::vector<ops::OpSpec> build_table() {
    using namespace varokan::ops;
    std::vector<OpSpec> t;
    // Each list entry expands to a push_back on a vector that must be called `t` here.
    VAROKAN_RESTAURANT_OPERATIONS(VR_RS_TABLE_OP, VR_RS_TABLE_SOP)
    return t;
}

}  // namespace

const std::vector<ops::OpSpec>& restaurant_operation_table() {
    // Built once, on the first call; later calls return the same table.
    static const std::vector<ops::OpSpec> table = build_table();
    return table;
}

}  // namespace varokan::restaurant
