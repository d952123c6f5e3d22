/*
 * Wraps `answer` in a callback that converts its result to a Record, and registers it with the
 * store.
 */
#include "analytics/question_entry.h"

#include "analytics/question_answer.h"
#include "store/question_engine.h"

namespace varokan::analytics {

void use_question_engine() {
    set_question_engine([](DataStore& st, const Record& q, Record& ctx) {
        return answer(st, q, ctx).to_record();
    });
}

}  // namespace varokan::analytics
