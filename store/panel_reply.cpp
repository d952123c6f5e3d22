// Taking the maker panel's reply: the update notice of the login panel comes from it.
#include "store/panel_reply.h"

#include "store/data_store.h"
#include "store/meta_table.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// A text or a number of the reply as text, cut to `limit` characters; anything else, and
// the reply's "nothing" values (null, false, 0, ""), give empty text.
std::string reply_text(const Record& v, size_t limit) {
    if (v.is_string()) return cut_chars(v.get<std::string>(), limit);
    if (v.is_number() && v != 0) return cut_chars(text_of(v), limit);
    return "";
}

bool is_web_address(const std::string& url) {
    const std::string lower = pylower(url.substr(0, 8));
    return lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
}

}  // namespace

Record update_notice_of(const Record& latest) {
    const std::string url = reply_text(member(latest, "url"), 300);
    return {{"version", reply_text(member(latest, "version"), 20)},
            {"message", reply_text(member(latest, "message"), 500)},
            {"url", is_web_address(url) ? url : ""}};
}

EditionReply reply_for_edition(const Record& res, const std::string& mode) {
    if (!res.is_object()) return {res, false};
    Record copy = res;
    const Record& by_app = member(res, "latest_by_app");
    if (by_app.is_object()) {
        const Record& own = member(by_app, mode);
        copy["latest"] = own.is_object() ? own : Record::object();
    } else {
        const Record& latest = member(res, "latest");
        const bool own = latest.is_object() && member(latest, "app") == Record(mode);
        copy["latest"] = own ? latest : Record::object();
    }
    const bool accepted = !copy["latest"].empty();
    return {std::move(copy), accepted};
}

void DataStore::panel_apply_response(const Record& res) {
    if (!res.is_object()) return;  // not a reply: nothing is kept
    write_meta(conn(), "update_info",
               update_notice_of(member(res, "latest"))
                   .dump(-1, ' ', false, Record::error_handler_t::replace));
}

}  // namespace varokan
