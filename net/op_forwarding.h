// Forwarding store operations to the shop server, generated from the operation lists: each
// entry of a list becomes a method that hands its name and arguments to `forward`. Required
// parameters travel by position; a parameter with a default travels by name, and only when
// the caller gave another value than the default, so that a server of an older program
// that lacks a newer optional parameter still serves every call that does not use it.
//
// Threads: a generated method calls `forward` on the calling thread, which waits there for the
// server up to the call's time limit (remote_store.h).
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "store/op_macros.h"
#include "store/record.h"
#include "store/wire.h"

namespace varokan::net {

struct CallArg {
    std::string name;  // the wire name
    Record value;
    bool positional = true;
    bool is_default = false;  // a named argument equal to its default, left out
};

// The wire name of a parameter: a C++ keyword's trailing underscore dropped.
std::string wire_name(const char* cpp_name);

inline CallArg required_arg(const char* name, Record value) {
    return CallArg{wire_name(name), std::move(value), true, false};
}

template <class T, class D>
CallArg optional_arg(const char* name, const T& value, const D& fallback) {
    Record v = to_wire(value);
    const bool same = v == to_wire(fallback);
    return CallArg{wire_name(name), std::move(v), false, same};
}

template <class R>
R result_as(const Record& result) {
    if constexpr (std::is_void_v<R>)
        return;
    else
        return from_wire<R>(result);
}

}  // namespace varokan::net

#define VR_FWD_ARG(p) VR_FWD_ARG_I p
#define VR_FWD_ARG_I(kind, ...) VR_CAT(VR_FWD_ARG_, kind)(__VA_ARGS__)
#define VR_FWD_ARG_R(t, n) ::varokan::net::required_arg(#n, ::varokan::to_wire(n))
#define VR_FWD_ARG_D(t, n, d) ::varokan::net::optional_arg(#n, n, std::decay_t<t>(d))

// An operation of a store object, forwarded; one that needs no store object is computed
// where it is called and has no method here.
#define VR_FWD_OP(ret, name, acc, ...)                                                      \
    ret name(VR_PARAM_DECLS(__VA_ARGS__)) override {                                        \
        return ::varokan::net::result_as<ret>(                                              \
            forward(#name, std::vector<::varokan::net::CallArg>{                            \
                               VR_FOR_EACH_COMMA(VR_FWD_ARG, __VA_ARGS__)}));               \
    }
#define VR_FWD_SOP(...)
