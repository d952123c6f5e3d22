// The name–value form of a smart report's result.
#include "store/smart_reports/smart_result.h"

namespace varokan::smart {

// Flattens a report's result into the name–value form, leaving out optional fields that are unset;
// a failure returns early with just its flag and message.
Record SmartResult::to_record() const {
    if (!ok) return Record{{"ok", false}, {"error", error}};
    Record rows_out = Record::array();
    for (const SmartRow& row : rows) rows_out.push_back(Record(row));
    Record chart_out{{"type", chart.type}};
    if (chart.type != "none") {
        chart_out["x"] = chart.x;
        chart_out["y"] = chart.y;
    }
    Record out{
        {"ok", ok}, {"title", title}, {"cols", cols}, {"rows", rows_out}, {"chart", chart_out}};
    if (!note.empty()) out["note"] = note;
    if (!say.empty()) out["say"] = say;
    if (!intent.empty()) out["intent"] = intent;
    if (!followup.empty()) out["followup"] = followup;
    if (!ctx.is_null()) out["ctx"] = ctx;
    // Both supplier fields are written even when null or empty, since that is how a list covering
    // every firm is told apart.
    if (order) {
        out["order"] = true;
        out["supplier_id"] = supplier_id;
        out["supplier"] = supplier;
    }
    return out;
}

// The other fields keep their defaults, as `to_record` ignores them once `ok` is false.
SmartResult failed_result(const std::string& error) {
    SmartResult r;
    r.ok = false;
    r.error = error;
    return r;
}

}  // namespace varokan::smart
