#include "app/screens/maker_panel/maker_news.h"

#include <algorithm>

#include "store/json_text.h"
#include "store/panel_reply.h"

namespace varokan::app {

namespace {

std::string stored_text(const Record& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return "";
}

// Any error of the offer's step makes the offer not count.
bool offer_unseen(const NewsContext& ctx) {
    try {
        if (!ctx.is_admin || !ctx.is_admin() || !ctx.upd_target) return false;
        const Record upd = ctx.upd_target();
        if (!upd.is_object() || !upd.contains("version")) return false;
        const std::string version = stored_text(upd["version"]);
        return version != stored_text(ctx.get_meta(UPDATE_SEEN_KEY, ""));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int64_t news_id(const Record& item) {
    if (!item.is_object() || !item.contains("id")) return 0;
    const Record& id = item["id"];
    if (id.is_number_integer()) return std::max<int64_t>(0, id.get<int64_t>());
    if (id.is_string()) {
        const std::string& s = id.get_ref<const std::string&>();
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return 0;
        return integer_text(s).value_or(0);
    }
    return 0;
}

bool news_has_picture(const Record& item) {
    return item.is_object() && item.contains("image") && item["image"].is_string() &&
           !item["image"].get_ref<const std::string&>().empty();
}

int64_t mark_number(const Record& stored) {
    const std::string s = stored_text(stored);
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return 0;
    return integer_text(s).value_or(0);
}

NewsList vr_news(const NewsContext& ctx) {
    NewsList out;
    try {
        const Record list = json_or(stored_text(ctx.get_meta(NEWS_KEY, "")), Record::array());
        if (list.is_array())
            for (const Record& item : list)
                if (item.is_object()) out.news.push_back(item);
    } catch (const std::exception&) {
        out.news.clear();
    }
    try {
        out.seen = mark_number(ctx.get_meta(NEWS_SEEN_KEY, "0"));
    } catch (const std::exception&) {
        out.seen = 0;
    }
    return out;
}

bool vr_has_new(const NewsContext& ctx) {
    const NewsList list = vr_news(ctx);
    if (offer_unseen(ctx)) return true;
    for (const Record& item : list.news)
        if (news_id(item) > list.seen) return true;
    return ctx.is_admin && ctx.is_admin() && ctx.chat_unread && ctx.chat_unread() > 0;
}

int64_t newest_picture_id(const Records& news) {
    int64_t top = 0;
    for (const Record& item : news)
        if (news_has_picture(item)) top = std::max(top, news_id(item));
    return top;
}

bool news_to_pop(const NewsContext& ctx) {
    const NewsList list = vr_news(ctx);
    int64_t popped = 0;
    try {
        popped = mark_number(ctx.get_meta(NEWS_POPPED_KEY, "0"));
    } catch (const std::exception&) {
        popped = 0;
    }
    const int64_t above = std::max(list.seen, popped);
    for (const Record& item : list.news)
        if (news_has_picture(item) && news_id(item) > above) return true;
    return false;
}

void news_mark_popped(const NewsContext& ctx) {
    const int64_t top = newest_picture_id(vr_news(ctx).news);
    try {
        if (top > mark_number(ctx.get_meta(NEWS_POPPED_KEY, "0")))
            ctx.set_meta(NEWS_POPPED_KEY, std::to_string(top));
    } catch (const std::exception&) {
        // The mark stays as it was.
    }
}

BlinkStep blink_step(bool is_new, int phase, const BlinkPalette& palette, const std::string& tint) {
    if (!is_new) return {palette.base, palette.edge, BLINK_REST_MS, 0};
    const int at = phase % 4;
    const std::string fills[4] = {palette.base, tint, palette.edge, tint};
    return {fills[at], at == 2 ? "#ffffff" : palette.edge, BLINK_STEP_MS, phase + 1};
}

}  // namespace varokan::app
