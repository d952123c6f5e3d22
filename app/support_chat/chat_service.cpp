/*
 * Sends chat requests without blocking the window and keeps a stored count of unread replies.
 * call() builds the request from the store, runs the exchange on a job and lets wait() look at
 * that job every CALL_POLL_MS until a reply can go to done. tick() sends its count request along
 * the same path, and take_count() stores the answer where unread() reads it back. The scheduled
 * closures hold a bare this, so the service has to outlive the timers it sets.
 */
#include "app/support_chat/chat_service.h"

#include "net/client_link.h"
#include "net/support_chat.h"
#include "store/editions.h"
#include "store/store_interface.h"

namespace varokan::app {

ChatService::ChatService(Host host) : host_(std::move(host)) {
    if (!host_.exchange)
        host_.exchange = [](const Record& request, const std::string& agent) {
            return net::chat_exchange(request, agent);
        };
    if (!host_.start)
        host_.start = [](BackgroundJob::Work work) { return std::make_shared<BackgroundJob>(std::move(work)); };
}

// No store and a read that throws both give "", so callers treat them like a key that was never
// written.
std::string ChatService::meta(const std::string& key) const {
    StoreInterface* s = host_.store ? host_.store() : nullptr;
    if (!s) return {};
    try {
        return text_of(s->get_meta(key, ""));
    } catch (const std::exception&) {
        return {};
    }
}

// Without a store the new token is returned but not kept, so the next call makes another. An
// exception from set_meta passes to the caller; call() turns it into the offline error.
std::string ChatService::token() {
    std::string t = meta("chat_token");
    if (t.size() >= net::CHAT_TOKEN_MIN) return t;
    t = net::new_chat_token();
    if (StoreInterface* s = host_.store ? host_.store() : nullptr) s->set_meta("chat_token", t);
    return t;
}

bool ChatService::has_token() const { return !meta("chat_token").empty(); }

void ChatService::call(const Record& payload, Done done) {
    if (host_.is_demo && host_.is_demo()) {
        done(net::chat_error(net::CHAT_DEMO));
        return;
    }
    Record request;
    std::string agent;
    try {
        StoreInterface* s = host_.store ? host_.store() : nullptr;
        const std::string mode = s ? s->mode() : std::string("market");
        // token() may create and store the token here, which is what makes has_token() true and
        // lets tick() start asking for counts.
        request = net::chat_request(payload, {mode, net::machine_id(), token(), meta("business_name")});
        agent = "Varokan/" + app_version(mode);
    } catch (const std::exception&) {
        done(net::chat_error(net::CHAT_OFFLINE));
        return;
    }
    // A local copy, so the worker's closure does not reach into host_.
    Exchange exchange = host_.exchange;
    std::shared_ptr<BackgroundJob> job =
        host_.start([exchange, request, agent] { return exchange(request, agent); });
    host_.schedule(CALL_POLL_MS, [this, job, done] { wait(job, done); });
}

void ChatService::wait(std::shared_ptr<BackgroundJob> job, Done done) {
    if (job->running()) {
        host_.schedule(CALL_POLL_MS, [this, job, done] { wait(job, done); });
        return;
    }
    const Record& r = job->result();
    if (!r.is_object()) {
        done(net::chat_error(net::CHAT_UNREADABLE));
    } else if (r.contains("err") && !r.contains("error")) {
        done(net::chat_error(net::CHAT_OFFLINE));  // the exchange itself raised
    } else {
        done(r);
    }
}

void ChatService::poll() {
    if (poll_on_) return;
    poll_on_ = true;
    host_.schedule(FIRST_TICK_MS, [this] { tick(); });
}

// Signing out ends the chain, and clearing poll_on_ lets a later poll() start a new one. While
// someone is signed in the next tick is set even if no count was asked for, so closing the chat
// window later is enough to resume counting.
void ChatService::tick() {
    if (!host_.signed_in || !host_.signed_in()) {
        poll_on_ = false;
        return;
    }
    if (host_.is_admin && host_.is_admin() && has_token() && !window_open()) {
        Record count = Record::object();
        count["op"] = "count";
        call(count, [this](const Record& reply) { take_count(reply); });
    }
    host_.schedule(TICK_MS, [this] { tick(); });
}

// An error reply has no "unread", so the last stored count stays. When the field is there the
// button is repainted even if its value was unusable or storing it failed.
void ChatService::take_count(const Record& reply) {
    if (!reply.is_object() || !reply.contains("unread")) return;
    if (const std::optional<int64_t> n = net::chat_unread_value(reply["unread"])) {
        try {
            if (StoreInterface* s = host_.store ? host_.store() : nullptr)
                s->set_meta("chat_unread", std::to_string(*n));
        } catch (const std::exception&) {
        }
    }
    if (host_.chat_paint) host_.chat_paint();
}

int64_t ChatService::unread() const { return net::chat_unread_of(meta("chat_unread")); }

}  // namespace varokan::app
