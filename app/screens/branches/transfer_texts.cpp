/*
 * Turns the branch configuration, the typed quantities and the product records into the choices,
 * request lines, question and search hits for sending goods. The functions keep no state and do
 * not depend on an earlier call. The entries that transfer_targets makes are what
 * transfer_question words.
 */
#include "app/screens/branches/transfer_texts.h"

#include "app/screens/pos/cart_input.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::app {

std::vector<BranchTarget> transfer_targets(const Record& cfg) {
    std::vector<BranchTarget> out;
    const Record& names = member(cfg, "names");
    if (!names.is_object()) return out;
    const std::string own = field(cfg, "bid");
    std::map<std::string, int> uses;
    for (const auto& item : names.items()) {
        if (item.key() == own || item.key().empty()) continue;
        const std::string name = text_of(item.value());
        out.push_back({name, item.key(), name});
        ++uses[name];
    }
    // Labels need a second pass, since a repeated name shows only when all are counted. Two
    // branches "Mərkəz" with ids 3 and 7 become "Mərkəz (3)" and "Mərkəz (7)"; a nameless 9
    // becomes "Filial (9)".
    for (BranchTarget& t : out)
        if (uses[t.name] > 1 || t.name.empty()) t.label = (t.name.empty() ? "Filial" : t.name) + " (" + t.bid + ")";
    return out;
}

std::string all_branches_label(std::size_t n) { return "Bütün filiallar (" + std::to_string(n) + ")"; }

std::optional<Record> transfer_request_lines(const std::vector<std::pair<std::string, std::string>>& lines) {
    Record out = Record::array();
    for (const auto& [id, text] : lines) {
        const auto q = read_typed_decimal(text);
        // One unreadable text voids the whole request, so the readable lines are not sent without
        // it.
        if (!q) return std::nullopt;
        if (*q > 0) out.push_back(Record{{"product_id", id}, {"quantity", *q}});
    }
    return out;
}

std::string transfer_question(std::size_t n_lines, const std::vector<BranchTarget>& targets) {
    std::string where = targets.size() == 1 ? "«" + targets[0].label + "» filialına"
                                            : std::to_string(targets.size()) + " filialın hər birinə";
    return std::to_string(n_lines) + " mal " + where + " göndərilsin?\n" +
           "Bu filialda stok dərhal azalacaq; o filial qəbul edəndə orada artacaq.\n" +
           "Rədd etsə — stok buraya qayıdacaq.";
}

std::vector<Record> search_goods(const Records& products, const std::string& text, std::size_t limit) {
    std::vector<Record> out;
    const std::string q = trim(text);
    if (q.empty()) return out;
    for (const Record& p : products) {
        // Checked before the match, so a limit of 0 gives no goods.
        if (out.size() >= limit) break;
        if (truth_of(member(p, "archived"))) continue;
        if (nmatch(q, member(p, "name")) || field(p, "barcode").find(q) != std::string::npos) out.push_back(p);
    }
    return out;
}

}  // namespace varokan::app
