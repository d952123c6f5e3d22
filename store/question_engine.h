// The store's entry to the built-in question-to-report engine. The engine lives in the
// analytics library, which builds on the store; the program hands it in once at start-up
// (analytics/question_entry.h), and `DataStore::ai_local` asks it.
//
// Threads: set once at start-up before other threads start; asked on the thread that owns
// the store's connection.
#pragma once

#include <functional>

#include "store/record.h"

namespace varokan {

class DataStore;

// Answers the question `q` from the store's database with the previous answer's context
// `ctx` (updated by a successful answer); the answer record (`ok`, `title`, … or `ok` false
// and `error`). May raise.
using QuestionEngine = std::function<Record(DataStore&, const Record& q, Record& ctx)>;

// The engine `ai_local` asks from now on; an empty one takes it away.
void set_question_engine(QuestionEngine engine);

// The prefix of the answer record made when the engine raises.
extern const char* const AI_LOCAL_FAILED;  // "Hesabat alınmadı: "

}  // namespace varokan
