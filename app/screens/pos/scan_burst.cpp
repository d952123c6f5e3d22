/*
 * Queues timed key characters and, at Enter, joins the newest unbroken run from its end backwards
 * to compare it with the entry's text.
 */
#include "app/screens/pos/scan_burst.h"

#include "store/text_fold.h"

namespace varokan::app {

void ScanBurst::key(const std::string& ch, Clock::time_point at) {
    // Without the unsigned cast, UTF-8 lead bytes could turn negative and be dropped as control
    // characters.
    if (ch.empty() || static_cast<unsigned char>(ch[0]) < 0x20 || ch == "\x7f") return;
    if (!keys_.empty() && at - keys_.back().at > GAP) keys_.clear();
    keys_.push_back({ch, at});
    while (keys_.size() > KEEP) keys_.pop_front();
}

bool ScanBurst::scanned(const std::string& text, Clock::time_point at) {
    std::string burst;
    Clock::time_point first = at;
    // The burst is the run of keys at the end, each close to the next.
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
        if (it != keys_.rbegin() && std::prev(it)->at - it->at > GAP) break;
        burst.insert(0, it->ch);
        first = it->at;
    }
    keys_.clear();
    const std::string code = trim(text);
    // The pause between the last key and Enter is bounded only by SPAN, not by GAP.
    if (burst.empty() || at - first > SPAN) return false;
    return trim(burst) == code && code.size() >= MIN_LEN;
}

}  // namespace varokan::app
