// The record every smart report returns to the question engine, which shows it as a title,
// a table, an optional chart and a note.
//
// Threads: a plain value; any thread.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::smart {

// One table row: a cell per column, each a text, a number (money and quantities already
// rounded by `_r`, counts whole) or null where the database holds no value.
using SmartRow = std::vector<Record>;

// How the table is drawn: "none", or "line" / "bar" with `x` the header of the column that
// labels the points and `y` the header of the column whose numbers are drawn.
struct SmartChart {
    std::string type = "none";
    std::string x, y;
};

// The fields after `note` are set by the writers that come after a report: an empty text
// (or a null record) is a field left out of the name–value form.
struct SmartResult {
    bool ok = true;
    std::string error;  // only with `ok` false: the message the user reads
    std::string title;
    Texts cols;
    std::vector<SmartRow> rows;
    SmartChart chart;
    std::string note;      // empty: no note
    std::string say;       // the narrative of one to three sentences
    std::string intent;    // the report kind that answered
    std::string followup;  // the effective question, when the engine rewrote it
    Record ctx;            // the engine's follow-up context; null: not set
    // The smart reorder's list: `supplier_id` null and `supplier` empty when it covers every
    // firm.
    bool order = false;
    Record supplier_id;
    std::string supplier;

    // The name–value form the engine's window and its callers read: `ok`, `title`, `cols`,
    // `rows`, `chart` (`type`, and `x` and `y` unless it is "none"), then each later field
    // that is set; a result with `ok` false carries only `ok` and `error`.
    Record to_record() const;
};

// The answer to a question that no report answers: `ok` false and the message.
SmartResult failed_result(const std::string& error);

}  // namespace varokan::smart
