// Telling a writing operation by its name, for the tests that check every operation of a
// list has chosen who may call it: a name is split at its underscores, and a word that says
// the operation changes something marks it as writing.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace varokan::testing {

inline const std::vector<std::string> WRITING_WORDS = {
    "add",     "set",    "save",    "delete", "update", "create", "use",     "mark",
    "sell",    "unsell", "void",    "close",  "open",   "edit",   "cancel",  "restore",
    "merge",   "rename", "archive", "pay",    "import", "apply",  "wipe",    "send",
    "move",    "split",  "lock",    "unlock", "login",  "logout", "make",    "recalc",
    "remove",  "change", "reset",   "backup", "attempt", "audit", "clear",   "wish",
    "note",    "reserve", "safe",   "gift"};

inline bool listed(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

inline bool has_writing_word(const std::string& name) {
    std::stringstream words(name);
    for (std::string word; std::getline(words, word, '_');)
        if (listed(WRITING_WORDS, word)) return true;
    return false;
}

}  // namespace varokan::testing
