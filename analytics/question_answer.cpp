// The entry: cleaning the question, the follow-up rewrite, then the dispatcher and the
// narrative, and the new context for the next question.
#include "analytics/question_answer.h"

#include <map>

#include "analytics/narrate.h"
#include "analytics/question_classify.h"
#include "analytics/question_find.h"
#include "analytics/question_text.h"
#include "store/text_fold.h"

namespace varokan::analytics {
namespace {

// The openers of a follow-up, tried against the start of the lower-cased question (the last
// one is the Cyrillic "а" and a blank, the one before "bes " the Latin "a ").
const std::vector<std::string> FOLLOW = {"bəs", "bes",   "yalnız", "yalniz", "təkcə", "tekce",
                                         "həm də", "və ", "a ",     "bes ",   "а "};

// A phrase that makes the classifier find the intent again.
const std::map<std::string, std::string> INTENT_PHRASE = {
    {"summary", "satış nə qədər"},
    {"profit", "mənfəət"},
    {"top_products", "ən çox satılan"},
    {"top_customers", "ən çox alış-veriş edən alıcılar"},
    {"top_firms", "hansı firmanın malları çox satılır"},
    {"margin", "natsenka"},
    {"daily", "günlük satış"},
    {"monthly", "aylara görə"},
    {"hourly", "saatlara görə"},
    {"weekday", "həftənin günləri"},
    {"cashier", "kassirlərə görə"},
    {"category", "kateqoriyalara görə"},
    {"payment", "ödəniş növlərinə görə"},
    {"compare", "müqayisə"},
    {"forecast", "proqnoz"},
    {"dead", "satılmayan"},
    {"problems", "problemlər"},
};

bool short_question(const std::string& q0) {
    if (words_of(q0).size() <= 4) return true;
    const std::string low = pylower(q0);
    for (const std::string& opener : FOLLOW)
        if (low.rfind(opener, 0) == 0) return true;
    return false;
}

std::string join_blank(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The follow-up `q0` rewritten onto the previous question, or `qn` when nothing applies.
std::string rewritten(DataStore& st, const std::string& q0, const std::string& qn,
                      const std::string& last_q, const Record& last_int) {
    const auto sup = _find(active_suppliers(st), q0);
    const auto prod = _find(product_rows(st), q0, 4);
    const std::string last = last_int.is_string() ? last_int.get<std::string>() : "";
    if ((sup || prod) && INTENT_PHRASE.count(last)) {
        const std::string per = _has_period(q0) ? "" : join_blank(period_words(last_q));
        const std::string phrase = sup ? INTENT_PHRASE.at(last) : "";
        return collapse_spaces(q0 + " " + phrase + " " + per);
    }
    if (_has_period(q0)) return _strip_period(last_q) + " " + q0;
    return qn;
}

}  // namespace

SmartResult answer(DataStore& st, const Record& q, Record& ctx) {
    const std::string q0 = collapse_spaces(q.is_string() ? q.get<std::string>() : text_of(q));
    if (q0.empty()) return failed_result("Sualı yazın.");
    Record own = Record::object();
    Record& c = ctx.is_object() ? ctx : own;
    const std::string qn = normalize(q0);
    const std::optional<std::string> intent0 = classify(qn);
    const std::string last_q = field(c, "q");
    const Record last_int = member(c, "intent");
    std::string q_eff = qn;
    if (!last_q.empty() && !intent0 && short_question(q0))
        q_eff = rewritten(st, q0, qn, last_q, last_int);
    SmartResult res = _answer(st, q_eff);
    if (!res.ok) return res;
    narrate(res, res.intent);
    if (q_eff != qn) res.followup = q_eff;
    const Record it = !res.intent.empty() ? Record(res.intent) : last_int;
    c["q"] = q_eff;
    c["intent"] = it;
    res.ctx = Record{{"q", q_eff}, {"intent", it}};
    return res;
}

SmartResult answer(DataStore& st, const Record& q) {
    Record none;
    return answer(st, q, none);
}

}  // namespace varokan::analytics
