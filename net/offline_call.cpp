/*
 * Gives the offline forms their common steps: reading a call's arguments, queuing an operation
 * under the logged-in user and moving stock in the till's product list. It also registers forms
 * and answer hooks by name, where a later form replaces the earlier one but a later hook runs
 * after it.
 */
#include "net/offline_call.h"

#include <map>

#include "store/clock.h"
#include "store/money.h"

namespace varokan::net {

Record call_arg(const OfflineCall& call, size_t index, const std::string& name,
                const Record& fallback) {
    // A null given by position still counts as given: args of [5, null] at index 1 give null, not
    // the named value or the fallback.
    if (call.args.is_array() && index < call.args.size()) return call.args[index];
    if (call.kwargs.is_object() && call.kwargs.contains(name)) return call.kwargs[name];
    return fallback;
}

std::string till_time(const Record& given) { return time_or_now(given); }

Record given_only(Record named) {
    Record out = Record::object();
    for (auto it = named.begin(); it != named.end(); ++it)
        if (!it.value().is_null()) out[it.key()] = it.value();
    return out;
}

void move_stock(OfflineSide& side, const Record& lines, double sign) {
    if (!lines.is_array() || lines.empty()) return;
    ProductList current = side.products();
    // Works on a copy, because readers may still hold the shared list; they keep the old one until
    // it is replaced.
    Records list = current ? *current : Records{};
    // When two products share an id the later one is the one found.
    std::map<std::string, size_t> by_id;
    for (size_t i = 0; i < list.size(); ++i) by_id[text_of(member(list[i], "id"))] = i;
    bool changed = false;
    for (const Record& line : lines) {
        auto it = by_id.find(text_of(member(line, "product_id")));
        if (it == by_id.end()) continue;
        Record& product = list[it->second];
        const double qty = number_of(member(line, "quantity"));
        // Stock 5 with sign -1 and quantity 0.35 becomes 4.65. Rounding keeps binary fractions
        // from piling up over many sales, and the result may go below zero.
        product["stock"] = round_places(number_of(member(product, "stock")) + sign * qty, 3);
        changed = true;
    }
    if (changed) side.replace_products(std::make_shared<const Records>(std::move(list)));
}

void also_answered(OfflinePaths& paths, const std::string& name, AnswerHook hook) {
    AnswerHook& slot = paths.answered[name];
    if (!slot) {
        slot = std::move(hook);
        return;
    }
    // Both hooks receive the same answer, and a throw from the first keeps the second from
    // running.
    slot = [first = std::move(slot), then = std::move(hook)](
               OfflineSide& side, const OfflineCall& call, const Record& result) {
        first(side, call, result);
        then(side, call, result);
    };
}

void add_forms(OfflinePaths& paths,
               std::initializer_list<std::pair<const char*, OfflinePath>> offline,
               std::initializer_list<std::pair<const char*, AnswerHook>> answered) {
    for (const auto& [name, path] : offline) paths.offline[name] = path;
    for (const auto& [name, hook] : answered) also_answered(paths, name, hook);
}

std::optional<Record> kept_meta(OfflineSide& side, const std::string& key) {
    // The read without a default is asked for first and wins when both are kept.
    for (const Record& kwargs : {Record::object(), Record{{"default", ""}}})
        if (std::optional<Record> v = side.kept_read("get_meta", Record::array({key}), kwargs)) return v;
    return std::nullopt;
}

std::string queue(OfflineSide& side, const std::string& name, const Record& args,
                  const Record& kwargs, const std::string& oid, const Record& grants) {
    const std::string user = side.user_name();
    if (user.empty()) return side.box().put(name, args, kwargs, oid);
    Record by{{"username", user}};
    // Grants are merged in beside the username, so a grant with that same key would replace it.
    if (grants.is_object()) by.update(grants);
    return side.box().put(name, args, kwargs, oid, by);
}

}  // namespace varokan::net
