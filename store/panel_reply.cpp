// Taking the maker panel's reply: the update notice of the login panel comes from it.
#include "store/panel_reply.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "store/data_store.h"
#include "store/installation.h"
#include "store/meta_table.h"
#include "store/money.h"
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

// The reply's "nothing" values: missing, null, false, 0, "", [] and {}.
bool reply_empty(const Record& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v == 0;
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return v.empty();
    return false;
}

std::string dump_kept(const Record& r) {
    return r.dump(-1, ' ', false, Record::error_handler_t::replace);
}

std::string strip_blanks(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const std::size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// The whole number of a reply value: 0 when empty, a number's integer part, a text that
// spells an integer; std::invalid_argument (a text) or std::domain_error (a list or a
// record) otherwise.
int64_t whole_number(const Record& v) {
    if (reply_empty(v)) return 0;
    if (v.is_boolean()) return 1;
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number()) {
        const double d = std::trunc(v.get<double>());
        if (!std::isfinite(d) || std::fabs(d) > 9e18) throw std::invalid_argument("sayı çox böyükdür");
        return static_cast<int64_t>(d);
    }
    if (v.is_string()) {
        if (const auto n = integer_text(v.get<std::string>())) return *n;
        throw std::invalid_argument("tam ədəd deyil: " + v.get<std::string>());
    }
    throw std::domain_error("tam ədəd deyil: " + v.dump());
}

// A decimal number with an optional point (no comma), blanks around it allowed.
std::optional<double> decimal_text(const std::string& text) {
    const std::string t = strip_blanks(text);
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    bool digits = false, point = false;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9') {
            digits = true;
        } else if (t[k] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return std::strtod(t.c_str(), nullptr);
}

// A debt amount rounded as money: a number or a decimal text; anything else counts as 0.
double debt_amount(const Record& v) {
    if (reply_empty(v)) return 0;
    std::optional<double> d;
    if (v.is_number()) d = v.get<double>();
    if (v.is_string()) d = decimal_text(v.get<std::string>());
    if (!d || !std::isfinite(*d) || std::fabs(*d) > MAX_AMOUNT) return 0;
    return money(Record(*d));
}

// A news id: the number its text spells with the digits 0-9 only; 0 otherwise.
int64_t news_id(const Record& v) {
    const std::string t = v.is_string() ? v.get<std::string>() : v.is_number_integer() ? v.dump() : "";
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::strtoll(t.c_str(), nullptr, 10);
}

// A picture of a news item is shown only from the maker's own site.
std::string news_image(const Record& v) {
    const std::string url = reply_text(v, SIZE_MAX);
    const std::string base = MAKER_SITE() + "/";
    return url.rfind(base, 0) == 0 && base.rfind("https://", 0) == 0 ? cut_chars(url, 300) : "";
}

Record news_of(const Record& news) {
    Record out = Record::array();
    if (!news.is_array()) return out;
    std::size_t looked = 0;
    for (const Record& item : news) {
        if (looked++ == 20) break;
        if (!item.is_object() || reply_empty(member(item, "id")) || reply_empty(member(item, "title")))
            continue;
        out.push_back({{"id", news_id(member(item, "id"))},
                       {"title", reply_text(member(item, "title"), 120)},
                       {"body", reply_text(member(item, "body"), 1500)},
                       {"url", reply_text(member(item, "url"), 300)},
                       {"kind", reply_text(member(item, "kind"), 20)},
                       {"date", reply_text(member(item, "date"), 10)},
                       {"image", news_image(member(item, "image"))}});
    }
    return out;
}

std::string release_of(const Record& r) {
    if (!r.is_object() || r.empty()) return "{}";
    const Record out = {{"id", whole_number(member(r, "id"))},
                        {"version", reply_text(member(r, "version"), 20)},
                        {"notes", reply_text(member(r, "notes"), 4000)},
                        {"size", whole_number(member(r, "size"))},
                        {"date", reply_text(member(r, "date"), 10)}};
    return dump_kept(out);
}

std::string debt_of(const Record& d) {
    const Record& debt = d.is_object() ? d : Record::object();
    const double amount = debt_amount(member(debt, "amount"));
    if (!(amount > AMOUNT_TOLERANCE)) return "";
    return dump_kept({{"amount", amount},
                      {"note", reply_text(member(debt, "note"), 200)},
                      {"date", reply_text(member(debt, "date"), 10)}});
}

}  // namespace

std::optional<int64_t> integer_text(const std::string& text) {
    const std::string t = strip_blanks(text);
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i == t.size() || t.size() > 19) return std::nullopt;
    if (t.find_first_not_of("0123456789", i) != std::string::npos) return std::nullopt;
    return std::strtoll(t.c_str(), nullptr, 10);
}

Record debt_notice_of(const Record& stored) {
    const std::string text = stored.is_string() ? stored.get<std::string>() : "";
    const Record d = Record::parse(text.empty() ? "{}" : text, nullptr, false);
    if (d.is_discarded() || !d.is_object()) return nullptr;
    const Record& a = member(d, "amount");
    double amount = 0;
    if (a.is_number()) amount = a.get<double>();
    else if (a.is_string() && !a.get<std::string>().empty()) {
        const auto n = decimal_text(a.get<std::string>());
        if (!n) return nullptr;
        amount = *n;
    } else if (!reply_empty(a)) {
        return nullptr;
    }
    return amount > AMOUNT_TOLERANCE ? d : Record();
}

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
    // Each piece is written on its own: what was kept before a failing piece stays.
    write_meta(conn(), "update_info", dump_kept(update_notice_of(member(res, "latest"))));
    if (res.contains("news")) write_meta(conn(), "vr_news", dump_kept(news_of(res["news"])));
    if (res.contains("release")) write_meta(conn(), "update_release", release_of(res["release"]));
    if (res.contains("debt")) write_meta(conn(), "vr_debt", debt_of(res["debt"]));
    if (res.contains("chat_unread") && !text_of(read_meta(conn(), "chat_token", "")).empty()) {
        try {
            const int64_t n = whole_number(res["chat_unread"]);
            write_meta(conn(), "chat_unread", std::to_string(n > 0 ? n : 0));
        } catch (const std::logic_error&) {
            // A count that cannot be read leaves the last one.
        }
    }
}

}  // namespace varokan
