// Conversions between C++ values and the records that cross the operation boundary
// (LAN calls, audit details, defaults of the operation list).
//
// Threads: any thread; pure conversions.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "store/arguments.h"
#include "store/errors.h"
#include "store/record.h"

namespace varokan {

template <class T>
Record to_wire(const T& v) {
    return Record(v);
}
inline Record to_wire(const char* v) { return Record(std::string(v)); }

template <class T>
struct FromWire;

template <class T>
T from_wire(const Record& v) {
    return FromWire<T>::get(v);
}

template <>
struct FromWire<Record> {
    static Record get(const Record& v) { return v; }
};
// A value that cannot become the parameter's type is the caller's fault, refused like
// any other bad input. The dispatch checks the kind of every argument before it converts
// (arguments.h), so these refusals are the last line, not the usual one.
template <>
struct FromWire<std::string> {
    static std::string get(const Record& v) {
        if (v.is_object() || v.is_array() || v.is_binary())
            throw ValidationError("Yanlış məlumat: mətn gözlənilir");
        return text_of(v);
    }
};
template <>
struct FromWire<bool> {
    static bool get(const Record& v) {
        if (v.is_object() || v.is_array() || v.is_binary())
            throw ValidationError("Yanlış məlumat: bəli və ya xeyr gözlənilir");
        return truth_of(v);
    }
};
template <>
struct FromWire<double> {
    static double get(const Record& v) {
        double d = std::numeric_limits<double>::quiet_NaN();
        if (v.is_number()) d = v.get<double>();
        if (v.is_string()) d = number_of(v, d);
        if (!(std::fabs(d) <= NUMBER_ARG_MAX))
            throw ValidationError("Yanlış məlumat: rəqəm gözlənilir");
        return d;
    }
};
template <>
struct FromWire<int64_t> {
    static int64_t get(const Record& v) {
        if (v.is_number_integer()) return v.get<int64_t>();
        return static_cast<int64_t>(FromWire<double>::get(v));
    }
};
template <>
struct FromWire<int> {
    static int get(const Record& v) { return static_cast<int>(FromWire<int64_t>::get(v)); }
};
template <class T>
struct FromWire<std::optional<T>> {
    static std::optional<T> get(const Record& v) {
        if (v.is_null()) return std::nullopt;
        return from_wire<T>(v);
    }
};
template <class T>
struct FromWire<std::vector<T>> {
    static std::vector<T> get(const Record& v) {
        std::vector<T> out;
        if (v.is_null()) return out;
        if (!v.is_array()) throw ValidationError("Yanlış məlumat: siyahı gözlənilir");
        for (const Record& x : v) out.push_back(from_wire<T>(x));
        return out;
    }
};

}  // namespace varokan

namespace varokan {

// Raw bytes (a picture, a file) crossing the operation boundary.
struct Bytes {
    std::string data;
    bool empty() const { return data.empty(); }
    bool operator==(const Bytes&) const = default;
};

inline void to_json(Record& j, const Bytes& b) {
    j = Record::binary(std::vector<std::uint8_t>(b.data.begin(), b.data.end()));
}

template <>
struct FromWire<Bytes> {
    static Bytes get(const Record& v) {
        if (v.is_binary()) {
            const auto& bin = v.get_binary();
            return Bytes{std::string(bin.begin(), bin.end())};
        }
        if (v.is_string()) return Bytes{v.get<std::string>()};
        if (v.is_null()) return Bytes{};
        throw ValidationError("Yanlış məlumat: faylın baytları gözlənilir");
    }
};

template <class A, class B>
struct FromWire<std::pair<A, B>> {
    static std::pair<A, B> get(const Record& v) {
        if (!v.is_array() || v.size() != 2)
            throw ValidationError("Yanlış məlumat: iki dəyər gözlənilir");
        return {from_wire<A>(v[0]), from_wire<B>(v[1])};
    }
};

using CountAndTexts = std::pair<int64_t, Texts>;
using TwoTextLists = std::pair<Texts, Texts>;
using TwoAmounts = std::pair<double, double>;

}  // namespace varokan
