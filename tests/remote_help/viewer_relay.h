// A relay on 127.0.0.1 over TLS under the test authority that pairs a host and a viewer: a
// host registers ("host"), a viewer's "view" is announced to it as a request, the host's
// "deny" refuses the viewer and its "join" joins the two, whose streams are then piped
// into each other byte for byte. `answer` replaces the relay's reply to views (an error
// code such as "offline") for the refusal cases.
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace varokan::remote_help::testing {

class ViewerPairingRelay {
  public:
    ViewerPairingRelay();
    ~ViewerPairingRelay();
    int port() const { return port_; }
    // A view is answered with this error code at once when not empty.
    void answer_views_with(const std::string& code);
    std::vector<nlohmann::json> first_lines();

  private:
    struct Conn;
    void accept_loop();
    void handle(int fd);
    void pipe(std::shared_ptr<Conn> from, std::shared_ptr<Conn> to);

    SSL_CTX* ctx_;
    int listen_ = -1, port_ = 0;
    std::thread accepter_;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::thread> threads_;
    std::vector<std::shared_ptr<Conn>> conns_;
    std::vector<nlohmann::json> lines_;
    std::shared_ptr<Conn> host_;
    std::map<std::string, std::shared_ptr<Conn>> waiting_;  // views by session id
    std::string answer_;
    int next_sid_ = 0;
    std::atomic<bool> ending_{false};
};

}  // namespace varokan::remote_help::testing
