// Local question answering: the engine's record as it comes, refusals included; an error it
// raises becomes a failure record, so the question window always has an answer to show.
#include "store/question_engine.h"

#include <stdexcept>

#include "store/data_store.h"

namespace varokan {

const char* const AI_LOCAL_FAILED = "Hesabat alınmadı: ";

namespace {

QuestionEngine& engine() {
    static QuestionEngine e;
    return e;
}

}  // namespace

void set_question_engine(QuestionEngine e) { engine() = std::move(e); }

Record DataStore::ai_local(const Record& q, const Record& ctx) {
    try {
        if (!engine()) throw std::runtime_error("sual mühərriki qoşulmayıb");
        Record memory = ctx;
        return engine()(*this, q, memory);
    } catch (const std::exception& e) {
        return {{"ok", false}, {"error", std::string(AI_LOCAL_FAILED) + e.what()}};
    }
}

}  // namespace varokan
