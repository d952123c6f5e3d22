// A fixed table of an enum's values with the name each one is stored or sent under, read
// both ways: an enum's name, and the value a stored name stands for (none for a name no
// value has).
//
// Threads: any thread; a table is made once and only read after.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varokan {

template <typename E>
class EnumNames {
  public:
    // The table's rows; the first row's name stands for a value the table lacks.
    EnumNames(std::initializer_list<std::pair<E, std::string>> rows) : rows_(rows) {}

    const std::string& name_of(E value) const {
        for (const auto& [v, name] : rows_)
            if (v == value) return name;
        return rows_.front().second;  // unreachable while the table names every value
    }

    std::optional<E> value_of(std::string_view name) const {
        for (const auto& [v, n] : rows_)
            if (n == name) return v;
        return std::nullopt;
    }

  private:
    std::vector<std::pair<E, std::string>> rows_;
};

}  // namespace varokan
