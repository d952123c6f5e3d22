// The maker's news as this computer sees it: the stored list (meta `vr_news`), the marks of
// what was seen here (`vr_news_seen`, `vr_upd_seen`) and of what the shop was shown without
// asking (`vr_news_popped`), whether anything is new for the user at the keyboard, and the
// colours of each step of the maker button's blink.
//
// Window thread only (the context reads and writes the store).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/record.h"

namespace varokan::app {

inline constexpr const char* NEWS_KEY = "vr_news";
inline constexpr const char* NEWS_SEEN_KEY = "vr_news_seen";
inline constexpr const char* UPDATE_SEEN_KEY = "vr_upd_seen";
inline constexpr const char* NEWS_POPPED_KEY = "vr_news_popped";

// What the news asks of the window.
struct NewsContext {
    std::function<Record(const std::string& key, const Record& fallback)> get_meta;
    std::function<void(const std::string& key, const Record& value)> set_meta;
    std::function<bool()> is_admin;
    std::function<Record()> upd_target;   // the update on offer, null when none
    std::function<int64_t()> chat_unread;  // unread support-chat replies here
};

struct NewsList {
    Records news;      // the stored items that are records, in their order
    int64_t seen = 0;  // this computer's seen mark
};

// The number of an item: its `id` when a whole number or all digits, else 0.
int64_t news_id(const Record& item);
bool news_has_picture(const Record& item);
// A stored mark as a whole number: empty or unreadable text is 0.
int64_t mark_number(const Record& stored);

// Never fails: bad stored text gives an empty list and a seen mark of 0.
NewsList vr_news(const NewsContext& ctx);
// An update offer not yet shown here (administrators), a news item above the seen mark, or
// unread chat replies (administrators).
bool vr_has_new(const NewsContext& ctx);
// Raises the shop's popped mark to the newest item with a picture; never lowers it and
// never fails.
void news_mark_popped(const NewsContext& ctx);
// Whether an item with a picture is newer than both this computer's seen mark and the
// shop's popped mark: what brings the panel up by itself. Never fails.
bool news_to_pop(const NewsContext& ctx);
// The greatest id among the items with a picture, 0 when none.
int64_t newest_picture_id(const Records& news);

// The maker button's palette: dark fill, border, and the shell's second-letter colour.
struct BlinkPalette {
    std::string base, edge, light;
};
inline const BlinkPalette GREEN_PALETTE{"#15803d", "#22c55e", "#bbf7d0"};
inline const BlinkPalette RED_PALETTE{"#b91c1c", "#ef4444", "#fee2e2"};

inline constexpr int BLINK_STEP_MS = 600;
inline constexpr int BLINK_REST_MS = 60000;

// One step of the blink: the tile's colours and when, at which phase, the next step runs.
struct BlinkStep {
    std::string fill, border;
    int next_ms = BLINK_REST_MS;
    int next_phase = 0;
};
// `tint`: the border colour mixed with the card background, 85 % border.
BlinkStep blink_step(bool is_new, int phase, const BlinkPalette& palette, const std::string& tint);

}  // namespace varokan::app
