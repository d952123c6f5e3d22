// Building the LAN dispatch table: each area of the operation list registers its own
// entries in its own source file (dispatch_catalogue.cpp ...), so no one file compiles
// every operation; dispatch.cpp joins the areas into the table.
//
// Threads: the entries are registered while the table is first built (a function-local static,
// made once); the calls they make run where `dispatch` runs, on the window thread.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "store/data_store.h"
#include "store/dispatch.h"
#include "store/op_macros.h"

namespace varokan::ops {

template <class R, class... A, size_t... I>
Record invoke_member(StoreInterface& s, R (StoreInterface::*m)(A...), const Records& a,
                     std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        (s.*m)(from_wire<std::decay_t<A>>(a[I])...);
        return nullptr;
    } else {
        return to_wire((s.*m)(from_wire<std::decay_t<A>>(a[I])...));
    }
}

template <class R, class... A, size_t... I>
Record invoke_static(R (*f)(A...), const Records& a, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(from_wire<std::decay_t<A>>(a[I])...);
        return nullptr;
    } else {
        return to_wire(f(from_wire<std::decay_t<A>>(a[I])...));
    }
}

template <class>
inline constexpr bool always_false = false;

// The kind of an argument that the parameter's C++ type decides; nothing for a plain
// record, whose kind comes from its name (arguments.cpp).
template <class T>
constexpr std::optional<ArgKind> typed_kind() {
    if constexpr (std::is_same_v<T, Record>)
        return std::nullopt;
    else if constexpr (std::is_same_v<T, std::string> ||
                       std::is_same_v<T, std::optional<std::string>>)
        return ArgKind::Text;
    else if constexpr (std::is_same_v<T, bool>)
        return ArgKind::Flag;
    else if constexpr (std::is_arithmetic_v<T>)
        return ArgKind::Number;
    else if constexpr (std::is_same_v<T, Bytes>)
        return ArgKind::Bytes;
    else
        static_assert(always_false<T>, "a parameter type without an argument kind");
}

template <class... A>
std::vector<ParamSpec> with_kinds(const char* op, std::vector<ParamSpec> params) {
    const std::optional<ArgKind> typed[] = {typed_kind<std::decay_t<A>>()..., std::nullopt};
    for (size_t i = 0; i < params.size(); ++i)
        params[i].kind = typed[i] ? typed[i] : record_argument_kind(op, params[i].name);
    return params;
}

template <class R, class... A>
OpSpec make_op(const char* name, Access acc, R (StoreInterface::*m)(A...),
               std::vector<ParamSpec> params) {
    return OpSpec{name, acc, false, with_kinds<A...>(name, std::move(params)),
                  [m](StoreInterface& s, const Records& a) {
                      return invoke_member(s, m, a, std::index_sequence_for<A...>{});
                  }};
}

template <class R, class... A>
OpSpec make_static_op(const char* name, Access acc, R (*f)(A...), std::vector<ParamSpec> params) {
    return OpSpec{name, acc, true, with_kinds<A...>(name, std::move(params)),
                  [f](StoreInterface&, const Records& a) {
                      return invoke_static(f, a, std::index_sequence_for<A...>{});
                  }};
}

inline constexpr Access ACC_PUBLIC = Access::Public;
inline constexpr Access ACC_ANY = Access::Any;
inline constexpr Access ACC_SELF_OR_ADMIN = Access::SelfOrAdmin;
inline constexpr Access ACC_ADMIN = Access::Admin;
inline constexpr Access ACC_RETURN = Access::Return;
inline constexpr Access ACC_STOCK_DOCS = Access::StockDocs;
inline constexpr Access ACC_WH_MOVES = Access::WhMoves;
inline constexpr Access ACC_SERVER_ONLY = Access::ServerOnly;
inline constexpr Access ACC_BACK_OFFICE = Access::BackOffice;
// The technician's service login: the shop-wide switches that only the technician sets.
inline constexpr Access ACC_SERVICE = Access::Service;

// A logged-in user who holds the extra right `right` (an administrator holds them all).
constexpr Access ACC_RIGHT(const char* right) { return Access{AccessKind::Right, {right}}; }

// A logged-in user whose screens include at least one of `sections` (an administrator's
// include them all).
template <class... Sections>
constexpr Access ACC_SECTION(Sections... sections) {
    static_assert(sizeof...(Sections) >= 1 && sizeof...(Sections) <= Access::MAX_KEYS,
                  "one to four screen sections");
    return Access{AccessKind::Section, {sections...}};
}

// The screens that change the catalogue: the products, the goods receiving that adds and
// prices goods, and the stock management that corrects them.
inline constexpr Access ACC_CATALOGUE = ACC_SECTION("products", "receiving", "inventory");
// The restaurant's catalogue and its costing screen.
inline constexpr Access ACC_RS_CATALOGUE = ACC_SECTION("products", "recipes");
// The restaurant's front office, where bills are taken and paid.
inline constexpr Access ACC_FRONT_OFFICE = ACC_SECTION("frontoffice");

// The entry of an operation of a store object, and of one that needs none.
#define VR_TABLE_OP(ret, name, acc, ...)                                   \
    t.push_back(::varokan::ops::make_op(#name, acc, &StoreInterface::name, \
                                        {VR_PARAM_SPECS(__VA_ARGS__)}));
#define VR_TABLE_SOP(ret, name, acc, ...)                                    \
    t.push_back(::varokan::ops::make_static_op(#name, acc, &DataStore::name, \
                                               {VR_PARAM_SPECS(__VA_ARGS__)}));

// Defines `function`, which appends the entries of one area's list to a table.
#define VAROKAN_DISPATCH_AREA(function, AREA_OPERATIONS) \
    void function(std::vector<OpSpec>& t) { AREA_OPERATIONS(VR_TABLE_OP, VR_TABLE_SOP) }

// The areas; dispatch.cpp joins them into the one table.
void add_settings_operations(std::vector<OpSpec>& t);
void add_catalogue_operations(std::vector<OpSpec>& t);
void add_sales_operations(std::vector<OpSpec>& t);
void add_shift_cash_operations(std::vector<OpSpec>& t);
void add_customer_operations(std::vector<OpSpec>& t);
void add_supplier_operations(std::vector<OpSpec>& t);
void add_receipt_operations(std::vector<OpSpec>& t);
void add_stock_doc_operations(std::vector<OpSpec>& t);
void add_period_report_operations(std::vector<OpSpec>& t);
void add_user_operations(std::vector<OpSpec>& t);
void add_service_operations(std::vector<OpSpec>& t);
void add_dashboard_operations(std::vector<OpSpec>& t);
// The phone till's devices and PINs.
void add_mobile_operations(std::vector<OpSpec>& t);

}  // namespace varokan::ops
