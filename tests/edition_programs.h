// The editions' programs of this build, found from the test program's own place: test
// programs lie in the build's `tests` folder, the editions in its `market`, `restaurant`
// and `geyim` folders. Found at run time rather than written into the tests when they are
// compiled, so a test's object does not depend on where the checkout lies (the compiler
// cache then serves every checkout of the same sources).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace varokan::testing {

inline std::string build_program(const std::string& relative) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / relative).string();
}

// This process's environment without the variable `name`: a program started with it uses
// its data folder's own installation file, whatever the tests' environment names.
inline std::vector<std::string> environment_without(const std::string& name) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(name + "=", 0) != 0) out.emplace_back(*e);
    return out;
}

inline std::string market_program() { return build_program("market/market"); }
inline std::string restoran_program() { return build_program("restaurant/restoran"); }
inline std::string geyim_program() { return build_program("geyim/geyim"); }

}  // namespace varokan::testing
