// The record every answer of the question engine and every analysis returns: a title, a
// table, a chart record, a note, the narrative and the fields the engine adds after the
// report (intent, follow-up text, context, the reorder marks). Its one home is the store's
// smart reports, whose dashboard reports return it too; the analytics use it from there.
//
// Threads: a plain value; any thread.
#pragma once

#include "store/smart_reports/smart_result.h"

namespace varokan::analytics {

using smart::failed_result;
using smart::SmartChart;
using smart::SmartResult;
using smart::SmartRow;

}  // namespace varokan::analytics
