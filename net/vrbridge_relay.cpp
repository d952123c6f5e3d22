/*
 * Sends every relay operation as a JSON POST through the single method call, and turns refusals,
 * failed sends and unusable replies into a RelayError with a text for the user. The named
 * operations build their bodies and leave the exchange to it. A mutex guards the cut flag and the
 * pointer to the client in use, so another thread can end a request while call is blocked in it.
 */
#include "net/vrbridge_relay.h"

#include <httplib.h>

#include <memory>

#include "net/web_get.h"

namespace varokan::net::vrbridge {

namespace {

constexpr const char* NO_RELAY = "Rele ilə əlaqə yoxdur";

// Parsing runs with exceptions off: broken text comes back as a discarded value and ends in the
// same RelayError as valid JSON that is not an object.
Record reply_object(const std::string& text) {
    Record r = Record::parse(text, nullptr, false);
    if (r.is_discarded() || !r.is_object()) throw RelayError("Rele anlaşılmayan cavab verdi");
    return r;
}

}  // namespace

RelayExchange::RelayExchange(std::string url, double timeout_s)
    : url_(std::move(url)), timeout_s_(timeout_s) {}

void RelayExchange::cut() {
    std::lock_guard lock(m_);
    // Set even when no request is running, so a call still preparing its client gives up before
    // sending. Nothing resets it: a cut exchange refuses every later call.
    cut_ = true;
    // Stopped under the lock, because call takes the same lock to clear running_ after send
    // returns, and only then lets its client go.
    if (running_) running_->stop();
}

Record RelayExchange::call(const std::string& op, Record body) {
    const std::optional<WebAddress> a = parse_web_address(url_);
    if (!a || !web_address_allowed(url_)) throw RelayError("Relenin ünvanı düzgün deyil");
    std::unique_ptr<httplib::ClientImpl> client = web_client(*a);
    if (!client->is_valid()) throw RelayError(NO_RELAY);
    set_wait_limits(*client, timeout_s_);
    // A 3xx answer therefore ends in the status check below as a refusal, and the body with its
    // token is not posted to another address.
    client->set_follow_location(false);
    client->set_keep_alive(false);
    body["op"] = op;
    httplib::Request req;
    req.method = "POST";
    req.path = a->path;
    req.headers = {{"Content-Type", "application/json"}};
    req.body = body.dump();
    std::string got;
    bool too_big = false;
    req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
        if (got.size() + n > RELAY_REPLY_MAX) {
            too_big = true;
            return false;
        }
        got.append(data, n);
        return true;
    };
    {
        std::lock_guard lock(m_);
        // Checked under the lock that also publishes running_, so a cut either is seen here or
        // finds a client to stop.
        if (cut_) throw RelayError(NO_RELAY);
        running_ = client.get();
    }
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    const bool sent = client->send(req, res, err);
    {
        std::lock_guard lock(m_);
        running_ = nullptr;
    }
    // Comes before the test of sent, since refusing data in the receiver makes send fail too and
    // the general error would hide the size.
    if (too_big) throw RelayError("Relenin cavabı çox böyükdür");
    if (!sent) throw RelayError(std::string(NO_RELAY) + " (" + httplib::to_string(err) + ")");
    if (res.status < 200 || res.status >= 300) {
        // The error body may be no JSON at all: an HTML page with status 502 is reported as "HTTP
        // 502".
        const Record r = Record::parse(got, nullptr, false);
        const std::string why = r.is_object() ? field(r, "error") : "";
        throw RelayError("Rele imtina etdi: " + (why.empty() ? "HTTP " + std::to_string(res.status) : why));
    }
    return reply_object(got);
}

Record RelayExchange::register_shop(const std::string& name) {
    Record r = call("register", Record{{"name", name}});
    if (field(r, "shop").empty() || field(r, "token").empty())
        throw RelayError("Rele mağazanı qeydiyyata almadı");
    return r;
}

void RelayExchange::pair(const std::string& shop, const std::string& token,
                         const std::string& code_digest) {
    call("pair", Record{{"shop", shop}, {"token", token}, {"code", code_digest}});
}

Record RelayExchange::pull(const std::string& shop, const std::string& token, const Record& ack) {
    return call("pull", Record{{"shop", shop}, {"token", token}, {"ack", ack}});
}

void RelayExchange::push(const std::string& shop, const std::string& token, const Record& items) {
    call("push", Record{{"shop", shop}, {"token", token}, {"items", items}});
}

void RelayExchange::drop(const std::string& shop, const std::string& token, const std::string& dev) {
    call("drop", Record{{"shop", shop}, {"token", token}, {"dev", dev}});
}

}  // namespace varokan::net::vrbridge
