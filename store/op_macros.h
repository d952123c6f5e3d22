// Preprocessor helpers that turn the one operation list (operations.h) into the
// store interface, the audit wrappers, the LAN dispatch table and the forwarding client.
//
// A parameter is written (R, type, name) when required or (D, type, name, default) when it
// has a default. A C++ name that is a keyword carries a trailing underscore (`default_`);
// its wire name drops it.
//
// Threads: none of its own; what it makes runs where the store interface it makes runs.
#pragma once

#define VR_CAT_(a, b) a##b
#define VR_CAT(a, b) VR_CAT_(a, b)

#define VR_PARENS ()
#define VR_EXPAND(...) VR_EXPAND4(VR_EXPAND4(VR_EXPAND4(VR_EXPAND4(__VA_ARGS__))))
#define VR_EXPAND4(...) VR_EXPAND3(VR_EXPAND3(VR_EXPAND3(VR_EXPAND3(__VA_ARGS__))))
#define VR_EXPAND3(...) VR_EXPAND2(VR_EXPAND2(VR_EXPAND2(VR_EXPAND2(__VA_ARGS__))))
#define VR_EXPAND2(...) VR_EXPAND1(VR_EXPAND1(VR_EXPAND1(VR_EXPAND1(__VA_ARGS__))))
#define VR_EXPAND1(...) __VA_ARGS__

// VR_FOR_EACH_COMMA(m, a, b, c) -> m(a), m(b), m(c)
#define VR_FOR_EACH_COMMA(macro, ...) __VA_OPT__(VR_EXPAND(VR_FEC_HELPER(macro, __VA_ARGS__)))
#define VR_FEC_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(, VR_FEC_AGAIN VR_PARENS(macro, __VA_ARGS__))
#define VR_FEC_AGAIN() VR_FEC_HELPER

// Parameter pieces.
#define VR_PDECL(p) VR_PDECL_I p
#define VR_PDECL_I(kind, ...) VR_CAT(VR_PDECL_, kind)(__VA_ARGS__)
#define VR_PDECL_R(t, n) t n
#define VR_PDECL_D(t, n, d) t n = d

#define VR_PPLAIN(p) VR_PPLAIN_I p
#define VR_PPLAIN_I(kind, ...) VR_CAT(VR_PPLAIN_, kind)(__VA_ARGS__)
#define VR_PPLAIN_R(t, n) t n
#define VR_PPLAIN_D(t, n, d) t n

#define VR_PNAME(p) VR_PNAME_I p
#define VR_PNAME_I(kind, ...) VR_CAT(VR_PNAME_, kind)(__VA_ARGS__)
#define VR_PNAME_R(t, n) n
#define VR_PNAME_D(t, n, d) n

#define VR_PWIRE(p) VR_PWIRE_I p
#define VR_PWIRE_I(kind, ...) VR_CAT(VR_PWIRE_, kind)(__VA_ARGS__)
#define VR_PWIRE_R(t, n) ::varokan::ops::named_arg(#n, n)
#define VR_PWIRE_D(t, n, d) ::varokan::ops::named_arg(#n, n)

#define VR_PSPEC(p) VR_PSPEC_I p
#define VR_PSPEC_I(kind, ...) VR_CAT(VR_PSPEC_, kind)(__VA_ARGS__)
#define VR_PSPEC_R(t, n) ::varokan::ops::ParamSpec::required(#n)
#define VR_PSPEC_D(t, n, d) \
    ::varokan::ops::ParamSpec::with_default(#n, ::varokan::to_wire(std::decay_t<t>(d)))

#define VR_PARAM_DECLS(...) VR_FOR_EACH_COMMA(VR_PDECL, __VA_ARGS__)
#define VR_PARAM_PLAIN(...) VR_FOR_EACH_COMMA(VR_PPLAIN, __VA_ARGS__)
#define VR_PARAM_NAMES(...) VR_FOR_EACH_COMMA(VR_PNAME, __VA_ARGS__)
#define VR_PARAM_WIRE(...) VR_FOR_EACH_COMMA(VR_PWIRE, __VA_ARGS__)
#define VR_PARAM_SPECS(...) VR_FOR_EACH_COMMA(VR_PSPEC, __VA_ARGS__)
