/*
 * Keeps numbered snapshots of a product list and answers list and delta requests from them under
 * one mutex. set() stores a snapshot under the next number, while restart() drops them all and
 * changes the epoch, so the epoch and version a client sends decide between a delta and the full
 * list. sender() hands out answer(), which notes the kind, builds the reply and calls the test's
 * hook last.
 */
#include "tests/net/fake_product_server.h"

#include <set>

namespace varokan::testing {

FakeProductServer::FakeProductServer() { set({}); }

void FakeProductServer::set(Records list) {
    std::lock_guard lock(mutex_);
    history_[++ver_] = std::move(list);
}

void FakeProductServer::restart(Records list) {
    std::lock_guard lock(mutex_);
    // Two epochs take turns, so a version remembered from before the restart is answered with the
    // full list even when its number exists again.
    epoch_ = epoch_ == "1a2b3c4d" ? "5e6f7a8b" : "1a2b3c4d";
    history_.clear();
    ver_ = 1;
    history_[ver_] = std::move(list);
}

std::string FakeProductServer::key() const {
    std::lock_guard lock(mutex_);
    return epoch_ + ":" + std::to_string(ver_);
}

int64_t FakeProductServer::version() const {
    std::lock_guard lock(mutex_);
    return ver_;
}

Texts FakeProductServer::kinds() const {
    std::lock_guard lock(mutex_);
    return kinds_;
}

net::LanSend FakeProductServer::sender() {
    // The returned function keeps a pointer to this server, which must outlive it.
    return [this](const Record& request) { return answer(request); };
}

Record FakeProductServer::answer(const Record& request) {
    const std::string kind = text_of(member(request, "kind"));
    Record reply;
    {
        // The lock ends with this block, so a hook that waits or calls set() does not block other
        // requests or deadlock.
        std::lock_guard lock(mutex_);
        kinds_.push_back(kind);
        reply = {{"pver", ver_}, {"pkey", epoch_ + ":" + std::to_string(ver_)}};
        const Records& now = history_.at(ver_);
        const Record& since = member(request, "since");
        if (kind == "products")
            reply["result"] = Record(now);
        else if (kind != "pdelta")
            reply["result"] = true;
        else if (text_of(member(request, "epoch")) != epoch_ || !since.is_number_integer() ||
                 !history_.count(since.get<int64_t>()))
            reply["result"] = Record{{"ver", ver_}, {"full", now}};
        else
            reply["result"] = delta_since(since.get<int64_t>());
    }
    // The answer is made; it may still be held or lost on its way.
    if (before) before(kind);
    return reply;
}

Record FakeProductServer::delta_since(int64_t since) const {
    std::map<std::string, Record> old;
    for (const Record& p : history_.at(since)) old[text_of(p["id"])] = p;
    Record changed = Record::array(), removed = Record::array();
    std::set<std::string> present;
    for (const Record& p : history_.at(ver_)) {
        const std::string id = text_of(p["id"]);
        present.insert(id);
        auto it = old.find(id);
        // With old a, b and new b (other price), c, the delta is b and c whole, and removed is a.
        if (it == old.end() || it->second != p) changed.push_back(p);
    }
    for (const auto& [id, p] : old)
        if (!present.count(id)) removed.push_back(id);
    return Record{{"ver", ver_}, {"delta", changed}, {"removed", removed}};
}

Record item(const std::string& id, const std::string& name, double price) {
    return Record{{"id", id}, {"name", name}, {"price", price}};
}

Texts ids_of(const Records& list) {
    Texts ids;
    for (const Record& p : list) ids.push_back(text_of(member(p, "id")));
    return ids;
}

}  // namespace varokan::testing
