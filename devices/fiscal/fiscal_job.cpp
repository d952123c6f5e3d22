/*
 * Runs one register operation on its own thread and turns whatever comes of it into a result pair.
 * Construction leaves either `early_` set or a valid `result_`, and `ready`, `finish` and the
 * destructor tell the two apart.
 */
#include "devices/fiscal/fiscal_job.h"

#include <chrono>
#include <utility>

namespace varokan::fiscal {
namespace {

FiscalResult failed(const std::exception& e) { return {false, std::string("Xəta: ") + e.what()}; }

}  // namespace

FiscalJob::FiscalJob(FiscalManager& manager, Work work) : manager_(manager) {
    Record cfg;
    try {
        // The map holds every setting key, so it is never empty and `settings(cfg)` on the worker
        // does not fall back to the store.
        cfg = manager_.cfg();
    } catch (const FiscalError& e) {
        early_ = FiscalResult{false, e.what()};
        return;
    } catch (const std::exception& e) {
        early_ = failed(e);
        return;
    }
    result_ = std::async(std::launch::async,
                         [&manager, work = std::move(work), cfg] { return work(manager, cfg); });
}

FiscalJob::~FiscalJob() {
    if (result_.valid()) result_.wait();
}

bool FiscalJob::ready() const {
    return early_ || !result_.valid() ||
           result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

FiscalResult FiscalJob::finish() {
    if (early_) return *early_;
    FiscalResult result;
    try {
        result = result_.get();
    } catch (const FiscalError& e) {
        result = {false, e.what()};
    } catch (const std::exception& e) {
        result = failed(e);
    }
    // Runs after a failed operation too, since a login may have given a token before the error.
    try {
        manager_.flush_token();
    } catch (const std::exception&) {
        // The token stays in the manager's list and is saved after the next job.
    }
    return result;
}

FiscalResult run_fiscal_job(FiscalManager& manager, FiscalJob::Work work) {
    FiscalJob job(manager, std::move(work));
    return job.finish();
}

}  // namespace varokan::fiscal
