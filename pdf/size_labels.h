// Size labels of clothing orders (S, XL, 3XL, 42, 110, 44/46, 3-4Y) and their order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varokan::pdf {

// Whether a header word names a size column: a letter size (XXS … 8XL), a number of one to
// three digits, an age or height (4Y, 18M, 110CM), or two of these joined by "/" or "-".
bool is_size_label(std::string_view word);

// The label as an order's size list holds it: letters in capitals, so "xl" and "XL" are one.
std::string size_key(std::string_view word);

// Each label once: letter sizes in their fixed order (XXS, XS, S, M, L, XL, XXL, 2XL, XXXL,
// 3XL, 4XL … 8XL), then labels of digits only by their value, then the rest in the order
// they come.
std::vector<std::string> sorted_sizes(const std::vector<std::string>& labels);

}  // namespace varokan::pdf
