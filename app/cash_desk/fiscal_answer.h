// A register job's result pair as it travels from the fiscal worker back to the window
// thread: a record the background job stores, read back as the pair the user is told.
#pragma once

#include <string>
#include <utility>

#include "devices/fiscal/fiscal_manager.h"
#include "store/record.h"

namespace varokan::app {

// The pair as the job's record: [ok, text].
inline Record fiscal_record(const fiscal::FiscalResult& r) {
    return Record::array({r.first, r.second});
}

// The pair a job answered: its own, or (false, "Xəta: " + text) for a job that threw.
inline fiscal::FiscalResult fiscal_answer(const Record& r) {
    if (r.is_object()) return {false, "Xəta: " + text_of(member(r, "err"))};
    if (r.is_array() && r.size() == 2) return {truth_of(r[0]), text_of(r[1])};
    return {false, "Xəta: " + text_of(r)};
}

}  // namespace varokan::app
