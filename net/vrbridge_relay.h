// The exchange with the phone relay: JSON posted over HTTPS to the relay's address, one
// request per operation, each reply a JSON object ({"error": text} when the relay refuses).
//
// The shop's side:
//   register {op, name}                  -> {shop, token}
//   pair     {op, shop, token, code}     -> {}        code: SHA-256 of the one-time code
//   pull     {op, shop, token, ack}      -> {msgs: [{seq, dev, box, join?}], devs: [{dev, seen}]}
//            ack: the seq of every message handled since the last pull; the relay keeps a
//            message until it is acknowledged, so nothing is lost when a cycle breaks off.
//            join: on a phone's first message, the digest of the code it joined with.
//   push     {op, shop, token, items: [{dev, kind, box}]} -> {}
//            kind "reply" is queued for the phone; any other kind replaces the phone's
//            earlier box of that kind (a snapshot).
//   drop     {op, shop, token, dev}      -> {}        the phone's token and boxes are gone
// The phone's side (the phone app):
//   join     {op, shop, code, box}       -> {dev, token}
//   send     {op, shop, dev, token, box} -> {}
//   fetch    {op, shop, dev, token}      -> {items: [{kind, box}]}
// Boxes are sealed (net/vrbridge_seal.h); the relay never sees a clear message or a key.
//
// Every request is bounded: connecting and every wait for data within the time limit, the
// reply within RELAY_REPLY_MAX bytes. Only HTTPS with the certificate checked (plain HTTP
// only to this computer itself). No secret appears in an error's text.
//
// Threads: any thread but the window thread; one exchange object at a time per thread,
// `cut` from any thread.
#pragma once

#include <mutex>
#include <stdexcept>
#include <string>

#include "store/record.h"

namespace httplib {
class ClientImpl;
}

namespace varokan::net::vrbridge {

inline constexpr double RELAY_TIMEOUT_S = 15;
inline constexpr size_t RELAY_REPLY_MAX = 32u << 20;

// The relay could not be reached, answered out of time or refused; the text is for the user.
class RelayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class RelayExchange {
  public:
    explicit RelayExchange(std::string url, double timeout_s = RELAY_TIMEOUT_S);

    const std::string& url() const { return url_; }

    // One operation: `body` with "op" set, the reply's object. Raises RelayError.
    Record call(const std::string& op, Record body);
    // Ends the exchange running now on another thread (it fails at once).
    void cut();

    Record register_shop(const std::string& name);
    void pair(const std::string& shop, const std::string& token, const std::string& code_digest);
    Record pull(const std::string& shop, const std::string& token, const Record& ack);
    void push(const std::string& shop, const std::string& token, const Record& items);
    void drop(const std::string& shop, const std::string& token, const std::string& dev);

  private:
    std::string url_;
    double timeout_s_;
    std::mutex m_;
    httplib::ClientImpl* running_ = nullptr;
    bool cut_ = false;
};

}  // namespace varokan::net::vrbridge
