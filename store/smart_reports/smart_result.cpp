// The name–value form of a smart report's result.
#include "store/smart_reports/smart_result.h"

namespace varokan::smart {

Record SmartResult::to_record() const {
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
    return out;
}

}  // namespace varokan::smart
