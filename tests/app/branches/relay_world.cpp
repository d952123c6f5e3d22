// The branch network tests' relay process and shops, compiled into the window tests too (the
// sources themselves are batch members of the branch network's own tests). The relay program is
// built into the folder of this test program.
#include <filesystem>
#include <string>

namespace varokan::testing {
namespace {
const std::string& relay_beside() {
    static const std::string path =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "filial_test_relay").string();
    return path;
}
}  // namespace
}  // namespace varokan::testing

#define TEST_RELAY_PATH varokan::testing::relay_beside().c_str()
#include "tests/filial/relay_process.cpp"
#include "tests/filial/relay_fixture.cpp"
