// The four looks a picture of a restaurant screen is taken in, for a person to look at:
// light and dark, at 100 % and 125 % scaling.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varokan::restaurant {

struct Shot {
    const char* mode;  // "light" or "dark"
    double scaling;
    int percent() const { return static_cast<int>(scaling * 100); }
    // The end of a picture's file name: "_dark_125".
    std::string tail() const { return std::string("_") + mode + "_" + std::to_string(percent()); }
};

inline const std::vector<Shot>& shots() {
    static const std::vector<Shot> all = {
        {"light", 1.0}, {"dark", 1.0}, {"light", 1.25}, {"dark", 1.25}};
    return all;
}

// The test's name for a look: "dark125".
inline std::string shot_name(const ::testing::TestParamInfo<Shot>& info) {
    return std::string(info.param.mode) + std::to_string(info.param.percent());
}

}  // namespace varokan::restaurant
