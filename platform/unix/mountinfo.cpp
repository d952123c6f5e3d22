// This process's mount table on Linux, read from /proc/self/mountinfo.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/volumes.h"

namespace varokan::platform {

std::vector<std::string> system_mount_points() {
    std::ifstream in("/proc/self/mountinfo");
    if (!in) return {"/"};
    std::stringstream text;
    text << in.rdbuf();
    return parse_mountinfo(text.str());
}

}  // namespace varokan::platform
