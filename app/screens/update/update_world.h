// How the program's update reaches the world outside the window: whether this is the
// installed program, the folder the package is kept in, how the install command runs and
// how the installed program takes this one's place. The window holds the real forms; tests
// put their own in (a fake pkexec through VR_PKEXEC, a temporary folder, a recorded restart).
#pragma once

#include <filesystem>
#include <functional>

#include "update/installer_download.h"

namespace varokan::app {

struct UpdateWorld {
    // Only the installed program updates itself; empty: the running program's place.
    std::function<bool()> installed;
    std::filesystem::path folder;  // empty: this user's update folder
    update::CommandRunner command = update::run_command;
    // Runs after a good install with the store closed; empty: the installed program is
    // started in place of this process.
    std::function<void()> restart;
};

}  // namespace varokan::app
