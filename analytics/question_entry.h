// Hands the question engine to the store, whose `ai_local` then answers from it.
//
// Threads: once at start-up, before other threads start.
#pragma once

namespace varokan::analytics {

void use_question_engine();

}  // namespace varokan::analytics
