// The recipe costs recalculated by a worker and written on the window thread.
#include "restaurant/background/recipe_cost_job.h"

#include <chrono>
#include <thread>

#include "app/background/background_work.h"
#include "restaurant/store/recipe_costs.h"
#include "restaurant/store/restoran_store.h"
#include "store/store_interface.h"
#include "ui/widget.h"

namespace varokan::restaurant {

namespace {

// The nap between two looks at the worker in `finish`. It keeps the waiting thread from spinning,
// and a worker that ends is noticed about 2 ms later.
constexpr int FINISH_REST_MS = 2;

// A job hands back one Record, in which `collect` looks for "err" to tell a failure, so the costs
// go under a key of their own. A product "p1" costing 2.5 becomes {"costs": [["p1", 2.5]]}.
Record packed(const RecipeCosts& costs) {
    Record list = Record::array();
    for (const auto& [pid, cost] : costs) list.push_back(Record::array({pid, cost}));
    return Record{{"costs", std::move(list)}};
}

// The reverse of `packed`, keeping the order of the pairs. Call it only on a result without "err".
RecipeCosts unpacked(const Record& outcome) {
    RecipeCosts costs;
    for (const Record& pair : member(outcome, "costs"))
        costs.emplace_back(text_of(pair[0]), number_of(pair[1]));
    return costs;
}

}  // namespace

RecipeCostJob::RecipeCostJob(ui::Widget& owner, std::function<StoreInterface*()> store_of)
    : owner_(owner), store_of_(std::move(store_of)) {}

RecipeCostJob::~RecipeCostJob() = default;

void RecipeCostJob::recalculate(Done done) {
    if (done) waiting_.push_back(std::move(done));
    // A flag and not a count: five requests during one run lead to a single further run. Their
    // callbacks are already in `waiting_` and stay there until it has written.
    if (job_) {
        again_ = true;
        return;
    }
    StoreInterface* store = store_of_();
    // With no store nothing is recalculated, but the callers are still told, so none of them waits
    // forever.
    if (!store) {
        tell_waiting();
        return;
    }
    const std::string path = store->reader_path();
    // The worker needs a file to open, and `collect` needs a RestoranStore to write its costs
    // through. If either is missing, the store does the work on this thread.
    if (path.empty() || !dynamic_cast<RestoranStore*>(store)) {
        recalculate_here(*store);
        tell_waiting();
        return;
    }
    start_worker(*store, path);
}

void RecipeCostJob::start_worker(StoreInterface& store, const std::string& path) {
    asked_ = &store;
    path_ = path;
    ++workers_;
    // The worker's function captures a copy of the path and neither the store nor this object,
    // which belong to the window thread.
    job_ =
        std::make_shared<app::BackgroundJob>([path] { return packed(recipe_costs_apart(path)); });
    timer_ = owner_.after(POLL_MS, [this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) poll();
    });
}

void RecipeCostJob::poll() {
    // This timer has fired, so its id is dropped and `finish` will not cancel a spent one.
    timer_.clear();
    if (!job_) return;
    if (job_->running()) {
        timer_ = owner_.after(POLL_MS, [this, alive = std::weak_ptr<int>(alive_)] {
            if (alive.lock()) poll();
        });
        return;
    }
    collect(false);
}

void RecipeCostJob::collect(bool finishing) {
    // `job_` must be empty before `recalculate` is called below, which would otherwise take this
    // ended run for one still under way and only raise `again_`.
    const std::shared_ptr<app::BackgroundJob> job = std::move(job_);
    job_.reset();
    StoreInterface* store = store_of_();
    // A store put in place meanwhile is not the one the worker read.
    const bool same = store && store == asked_ && store->reader_path() == path_;
    asked_ = nullptr;
    if (same) {
        auto* rs = dynamic_cast<RestoranStore*>(store);
        if (job->result().contains("err") || !rs)
            recalculate_here(*store);  // the file could not be read apart: the store reads it
        else
            rs->rs_apply_recipe_costs(unpacked(job->result()));
    }
    if (again_) {
        // Lowered before the new run starts, or that run's own `collect` would find it still up
        // and start yet another.
        again_ = false;
        if (!finishing) {
            recalculate();  // those waiting are told after the next run
            return;
        }
        // A new worker would need the timer to be collected, and the caller is about to close the
        // store, so the repeat runs here before the callbacks.
        if (store) recalculate_here(*store);
    }
    tell_waiting();
}

void RecipeCostJob::finish() {
    if (!job_) return;
    if (!timer_.empty()) {
        owner_.after_cancel(timer_);
        timer_.clear();
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(FINISH_WAIT_MS);
    while (job_->running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(FINISH_REST_MS));
    // The worker is asked once more instead of the clock, so one that ended just at the deadline
    // is still collected.
    if (job_->running()) {
        // Given up: nothing of it is written, and the costs catch up at the next recalculation.
        job_.reset();
        asked_ = nullptr;
        again_ = false;
        tell_waiting();
        return;
    }
    collect(true);
}

// A store that does not offer RestoranInterface is left as it is.
void RecipeCostJob::recalculate_here(StoreInterface& store) {
    if (auto* rs = dynamic_cast<RestoranInterface*>(&store)) rs->rs_recalc_costs();
}

// The list is moved out first, because a callback may call `recalculate` and add to `waiting_`,
// which must not grow while it is being walked.
void RecipeCostJob::tell_waiting() {
    std::vector<Done> waiting = std::move(waiting_);
    waiting_.clear();
    for (const Done& done : waiting) done();
}

}  // namespace varokan::restaurant
