// Mounted volumes: which mount holds a folder, and the removable media mounted now.
//
// On Linux removable media are mounted under /media/<user>/<name>, /run/media/<user>/<name>
// or /mnt/<name>; a folder there that no medium holds lies on the system disk (the empty
// mount folder), which is how a stick that is not plugged in shows. The mount table comes
// from /proc/self/mountinfo through `Volumes`, so that tests put a table of their own in.
//
// Threads: any thread. `use_volumes` is for set-up and tests, before other threads ask.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varokan::platform {

// A folder under which media are mounted and the depth of their mount points below it
// (2 for /media/<user>/<name>, 1 for /mnt/<name>).
struct MediaRoot {
    std::string folder;
    int depth = 1;
};

class Volumes {
  public:
    virtual ~Volumes() = default;
    // The mount points of this process's mount table, absolute paths.
    virtual std::vector<std::string> mount_points() const = 0;
    // The folders under which removable media are mounted.
    virtual std::vector<MediaRoot> media_roots() const = 0;
};

// The facility in force: the system's, or the one a test put in.
const Volumes& volumes();
// Puts `v` in force (null: the system's again). The caller keeps it alive while in force.
void use_volumes(const Volumes* v);

// The mount points of a mountinfo text (the fifth field of each line, its octal escapes
// such as "\040" for a blank undone). Lines that do not fit are skipped.
std::vector<std::string> parse_mountinfo(const std::string& text);

// The media root that the absolute, normalised `path` lies below; nothing when none.
std::optional<MediaRoot> media_root_of(const Volumes& v, const std::string& path);

// Whether `path` (absolute, normalised) under a media root lies on a medium mounted now:
// the mount that holds it is a medium's (at the root's depth or deeper), not the system
// disk that holds the empty mount folder.
bool on_mounted_medium(const Volumes& v, const std::string& path);

// A removable medium mounted now: its mount folder and its name (the folder's last part).
struct Medium {
    std::string path;
    std::string name;
};

// The media mounted now at the depth of each media root, in name order within a root.
std::vector<Medium> mounted_media(const Volumes& v);

}  // namespace varokan::platform
