// Program versions as whole numbers joined by "." ("3.95", "3.95.1"), compared number by
// number from the left: 3.9 is lower than 3.95 (9 < 95) and 3.100 higher than 3.95; a
// version that is the beginning of a longer one is the lower. A text that does not read
// that way (letters, blanks, an empty part) counts as the lowest version of all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varokan {

// The numbers of `version`, empty for a text that is not whole numbers joined by ".".
std::vector<uint64_t> ver_tuple(const std::string& version);

// Whether `a` is a lower version than `b`.
bool version_lower(const std::string& a, const std::string& b);

}  // namespace varokan
