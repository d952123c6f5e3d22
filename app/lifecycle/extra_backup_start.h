// The background copy of the database to the extra backup folder: started after a user
// enters and after a shift closes, it runs on a thread of its own with a connection of its
// own, so selling goes on while the whole file is written.
//
// Threads: `start_extra_copy` on the window thread; the copy on its own detached thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

// Starts the copy of edition `mode`'s database `db_path` unless one is still running (the
// later trigger is dropped: the running copy writes the same day's file). `done`, when
// given, runs on the copy's thread once it has finished, while the copy still counts as
// running. True when a copy was started.
bool start_extra_copy(const std::string& mode, const std::string& db_path,
                      std::function<void()> done = {});

// The copy into the extra folder made by hand, run on a worker (the busy window's): `file`
// copied under its own name, or without one a fresh copy of the database `db_path` of
// edition `mode`, through a connection of its own. {"ok": bool, "text": the copy's path or
// why there is none}; a copy still running elsewhere makes this one wait for nothing.
Record extra_copy_by_hand(const std::string& mode, const std::string& db_path,
                          const std::optional<std::string>& file);

// Runs `copy` here as the one extra copy of the program, unless another is running (then
// false and nothing runs). For the copy made by hand, on a worker of its own.
bool run_as_extra_copy(const std::function<void()>& copy);

}  // namespace varokan::app
