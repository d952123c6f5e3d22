// Real processes working on one database file at the same moment, as two tills on a
// shared file do. Each child is forked from the test, gets ready on its own (for example
// opens its store), waits until every child is ready, and then all run their work together.
//
// The parent must hold no connection to the file while the children run: a forked child
// must never inherit an open database.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace varokan::testing {

// What one child reported: its work's text when it ended normally, else the failure.
struct ChildReport {
    bool ok = false;
    std::string text;
};

struct ChildWork {
    // Runs in the child before the common start; may be empty.
    std::function<void(int index)> prepare;
    // Runs in the child after the common start; its text goes back to the test.
    std::function<std::string(int index)> work;
};

// Forks `count` children that run `child` and waits for them all, at most `limit`; a child
// still running then is killed and reported as failed.
std::vector<ChildReport> run_together(int count, const ChildWork& child,
                                      std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace varokan::testing
