// The editions' programs of this build, found from the test program's own place: test
// programs lie in the build's `tests` folder, the editions in its `market` and `restaurant`
// folders. Found at run time rather than written into the tests when they are compiled, so a
// test's object does not depend on where the checkout lies (the compiler cache then serves
// every checkout of the same sources).
#pragma once

#include <filesystem>
#include <string>

namespace varokan::testing {

inline std::string build_program(const std::string& relative) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / relative).string();
}

inline std::string market_program() { return build_program("market/market"); }
inline std::string restoran_program() { return build_program("restaurant/restoran"); }

}  // namespace varokan::testing
