// Recalculating the recipe costs without holding up the window: a worker values every
// recipe product on a read-only connection of its own to the store's file, and the window
// thread then writes the costs that moved, in one transaction, each valued again as it is
// written (`RestoranStore::rs_apply_recipe_costs`). A store with no file of its own here (a
// LAN client's) is asked to recalculate itself, as is the store when its file cannot be
// read apart.
//
// One recalculation runs at a time: asked while one runs, it runs once more after that one
// (a cost may have moved since the worker read), and everyone who asked is told once the
// last run has written. The window calls `finish` before it closes its store: the run under
// way is waited for and written, so that nothing found is lost; a write is whole or absent.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}
namespace varokan::ui {
class Widget;
}
namespace varokan::app {
class BackgroundJob;
}

namespace varokan::restaurant {

class RecipeCostJob {
  public:
    using Done = std::function<void()>;
    // How often the window looks whether the worker has ended.
    static constexpr int POLL_MS = 15;
    // How long `finish` waits for a worker before it gives the run up.
    static constexpr int FINISH_WAIT_MS = 10000;

    // `owner` carries the timers; `store_of` gives the store in force (null: none).
    RecipeCostJob(ui::Widget& owner, std::function<StoreInterface*()> store_of);
    ~RecipeCostJob();
    RecipeCostJob(const RecipeCostJob&) = delete;
    RecipeCostJob& operator=(const RecipeCostJob&) = delete;

    // Brings the stored recipe costs up to date; `done` runs on the window thread once they
    // are (at once when the store recalculates itself).
    void recalculate(Done done = {});
    // Whether a recalculation is under way.
    bool running() const { return job_ != nullptr; }
    // Waits for the run under way, writes what it found and runs any asked for meanwhile
    // here, then tells those who asked. Nothing to do when none runs.
    void finish();
    // How many workers were started.
    int workers_started() const { return workers_; }

  private:
    void start_worker(StoreInterface& store, const std::string& path);
    void poll();
    // Writes what the ended worker found (the store recalculates itself when the worker
    // failed) unless the store changed meanwhile; then runs again (here when `finishing`)
    // or tells those waiting.
    void collect(bool finishing);
    // The store's own recalculation, on this thread.
    static void recalculate_here(StoreInterface& store);
    void tell_waiting();

    ui::Widget& owner_;
    std::function<StoreInterface*()> store_of_;
    std::shared_ptr<app::BackgroundJob> job_;
    StoreInterface* asked_ = nullptr;  // the store the worker reads for, and its file
    std::string path_;
    bool again_ = false;
    std::vector<Done> waiting_;
    std::string timer_;
    int workers_ = 0;
    // Timers set by this object run only while it lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace varokan::restaurant
