// The notes of the version that runs: the stored release's notes (meta `update_release`),
// else the offer's message (meta `update_info`), when the stored version is the running
// one; one entry per note line, bullets and the note's own title line left out.
//
// Window thread (it reads the store through `get_meta`); never fails on bad stored data.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan::app {

// The lines of a note: split at every kind of line break, blank lines dropped, each
// trimmed of blanks and leading bullets, the "Varokan … yenilik…" title line left out.
Texts note_lines(const std::string& text);

// {version, date, lines} for `running`, or null when neither source has lines for it.
Record current_notes(const std::string& running,
                     const std::function<Record(const std::string& key, const Record& fallback)>& get_meta);

}  // namespace varokan::app
