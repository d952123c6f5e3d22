// The POSIX locks a process holds on a file, as /proc/locks lists them.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace varokan::testing {

// Whether this process holds a POSIX lock on the file at `path` (found by its inode). A
// connection in WAL mode holds one for as long as it is open.
inline bool process_locks_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    const std::string own = std::to_string(::getpid());
    const std::string inode = ":" + std::to_string(st.st_ino);
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("->") != std::string::npos) continue;  // a waiter, not a holder
        std::istringstream fields(line);
        std::string id, kind, advisory, access, pid, where;
        fields >> id >> kind >> advisory >> access >> pid >> where;
        if (kind == "POSIX" && pid == own && where.ends_with(inode)) return true;
    }
    return false;
}

}  // namespace varokan::testing
