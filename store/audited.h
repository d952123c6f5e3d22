// Audited<Store>: the store class with every operation of the list wrapped by its audit
// rule. A wrapper returns exactly what the operation returned; its row is written only
// after the operation succeeded, and a failure of the audit itself is swallowed.
//
// Threads: as the store it wraps; for the database store the window thread only, since the
// audit row goes through the store's connection.
#pragma once

#include <initializer_list>
#include <type_traits>
#include <utility>

#include "store/audit_rules.h"
#include "store/data_store.h"

namespace varokan::ops {

inline std::pair<const char*, Record> named_arg(const char* name, Record value) {
    return {name, std::move(value)};
}
template <class T>
std::pair<const char*, Record> named_arg(const char* name, const T& value) {
    return {name, to_wire(value)};
}

// Record of the call's arguments under their wire names.
Record args_record(std::initializer_list<std::pair<const char*, Record>> args);

void write_audit_row(DataStore& store, const AuditRule& rule, const Record& args,
                     const Record& before, const Record& result);

template <class Ret, class ArgsFn, class CallFn>
Ret run_audited(DataStore& store, const AuditRule& rule, ArgsFn make_args, CallFn call) {
    Record args = make_args();
    Record before;
    try {
        if (rule.before) before = rule.before(store, args);
    } catch (...) {
    }
    if constexpr (std::is_void_v<Ret>) {
        call();
        write_audit_row(store, rule, args, before, nullptr);
    } else {
        Ret result = call();
        write_audit_row(store, rule, args, before, to_wire(result));
        return result;
    }
}

}  // namespace varokan::ops

namespace varokan {

template <class Base>
class Audited final : public Base {
  public:
    using Base::Base;

#define VR_AUD_OP(ret, name, acc, ...)                                                    \
    ret name(VR_PARAM_DECLS(__VA_ARGS__)) override {                                      \
        const AuditRule* rule = audit_rule_for(#name);                                    \
        if (!rule) return Base::name(VR_PARAM_NAMES(__VA_ARGS__));                        \
        return ops::run_audited<ret>(                                                     \
            *this, *rule, [&] { return ops::args_record({VR_PARAM_WIRE(__VA_ARGS__)}); }, \
            [&]() -> ret { return Base::name(VR_PARAM_NAMES(__VA_ARGS__)); });            \
    }
#define VR_AUD_SOP(...)
    VAROKAN_STORE_OPERATIONS(VR_AUD_OP, VR_AUD_SOP)
#undef VR_AUD_OP
#undef VR_AUD_SOP
};

}  // namespace varokan
