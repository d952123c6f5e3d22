// Where a copy downloaded from the maker's site waits to be restored: "Baza saytdan
// <day>.db" in a private folder of its own (mode 0700, a random name) of the temporary
// folder, so no other user can read or swap it and two downloads of one day never share a
// file. The folder goes with the file once it is installed, refused or dropped.
//
// Threads: `download_site_copy` on a worker; `drop_site_copy` on any thread.
#pragma once

#include <functional>
#include <string>

namespace varokan::app {

// A new private folder and the path of `name` in it (the file is not made).
std::string private_copy_path(const std::string& name);

// Makes the private folder, runs `download(dest)` into it and returns `dest`. When the
// download throws, the folder goes and the error goes on.
std::string download_site_copy(const std::string& day,
                               const std::function<void(const std::string& dest)>& download);

// Removes a file `download_site_copy` or `private_copy_path` gave and its private folder; errors are ignored.
void drop_site_copy(const std::string& path);

}  // namespace varokan::app
