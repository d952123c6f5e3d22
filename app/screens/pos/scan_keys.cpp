// The scanner's keys in the sale screen's search entry: the entry's Enter asks whether the
// text it ends came as a scanner's burst, so that a scanned code is matched whole.
#include "app/monotonic_clock.h"
#include "app/screens/pos/scan_entry.h"
#include "ui/entry.h"

namespace varokan::app {

namespace {
// Marks an entry whose keys are watched already, so that a second watch of the same
// entry does not count every key twice.
const char* const WATCHED = "scan_watched";
}  // namespace

std::optional<ScannedCode> ScanEntry::_search_scanned(std::size_t min_len) {
    return _search_keys.enter(SteadyClock().seconds(), min_len);
}

void ScanEntry::_scan_watch_search(ui::Entry* entry) {
    _search_keys = KeyBurst();
    if (truth_of(member(entry->attrs(), WATCHED))) return;
    entry->attrs()[WATCHED] = true;
    entry->bind(
        "<KeyPress>",
        [this](const ui::Event& e) {
            _search_keys.key(SteadyClock().seconds(), e.text, e.widget);
            return ui::Flow::Go;
        },
        true);
}

}  // namespace varokan::app
