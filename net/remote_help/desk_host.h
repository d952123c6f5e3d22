// The helped computer's presence on the relay: one control link registered under a
// permanent ID (kept in an owner-only identity file, its secret sealed), a ping every
// 30 s, a reconnect with a growing pause, and each announced request put through consent:
// the operator tag only filters requests; only the user's answer (`on_request`'s accept)
// admits one. Accepted requests are joined on a new connection and run as sessions.
//
// Threads: start and stop from the window thread; every callback comes on a background
// thread of the host. The destructor stops and waits for every thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host_session.h"
#include "relay_connect.h"

namespace varokan::remote_help {

// The request as handed to the user: the viewer's own ID, its name without the tag, and
// whether the tag is this host's operator tag.
struct DeskRequest {
    std::string from;
    std::string name;
    bool op = false;
};

// The operator tag of `id`: the first 16 hex characters of HMAC-SHA256(key, id).
std::string desk_op_tag(const std::string& key, const std::string& id);
// `raw` split at its last "#" into name and tag; the tag checked in constant time.
DeskRequest desk_read_request(const nlohmann::json& event, const std::string& key, const std::string& id);

struct DeskHostConfig {
    RelayConfig relay;
    // Shared by hosts and operators' viewers; a setting, never logged.
    std::string operator_key;
    std::filesystem::path data_dir;
    // The installation's secret that seals the relay secret in the identity file.
    std::string installation_secret;
    int ping_ms = 30000;
    int first_pause_ms = 2000;
};

class DeskHost {
  public:
    using Answer = std::function<void()>;
    struct Callbacks {
        std::function<void(const std::string& id)> on_id;
        std::function<void(const std::string& text)> on_status;
        // Must call exactly one of accept and deny, now or later; later calls do nothing, and
        // so do both once the host was stopped (its open requests are refused then).
        std::function<void(const DeskRequest&, Answer accept, Answer deny)> on_request;
        std::function<void(bool on, const DeskRequest&)> on_session;
        HostSession::FileCallback on_file;
    };

    DeskHost(DeskHostConfig config, std::string name, Callbacks callbacks, bool only_operators,
             HostSessionTools tools);
    ~DeskHost();
    DeskHost(const DeskHost&) = delete;
    DeskHost& operator=(const DeskHost&) = delete;

    void start();
    // Ends the link and every session, and refuses every request still waiting for the
    // user's answer (at the relay); a stopped host's late accept or deny does nothing.
    void stop();
    std::string id() const;
    size_t session_count() const;
    // Ends every running session and keeps the host registered (a new request again
    // needs the user's answer).
    void end_sessions();
    // The sessions still running: one that was told to end no longer counts, though its
    // thread may still be finishing.
    size_t live_sessions() const;
    // Requests handed to `on_request` and not answered yet.
    size_t open_request_count() const;

    // The identity file's (id, secret); empty texts when missing or unreadable.
    std::pair<std::string, std::string> load_identity() const;
    void save_identity(const std::string& id, const std::string& secret) const;

  private:
    void loop();
    void attempt(int& pause_ms);
    void ping(std::shared_ptr<Chan> ch);
    void consent(const nlohmann::json& event, const std::string& secret);
    void join(const std::string& sid, const std::string& secret, const DeskRequest& info);
    void deny(const std::string& sid, const std::string& secret);
    // A request put to the user: the first answer (the user's, or the stop's refusal) acts.
    struct OpenRequest {
        std::string sid;
        std::string secret;
        std::atomic<bool> answered{false};
    };
    void forget_request(const std::shared_ptr<OpenRequest>& request);
    nlohmann::ordered_json answer_line(const char* op, const std::string& sid, const std::string& secret) const;
    void spawn(std::function<void()> work);
    void status(const std::string& text);
    bool sleep_while_running(int ms);

    DeskHostConfig config_;
    std::string name_;
    Callbacks cb_;
    bool only_operators_;
    HostSessionTools tools_;
    std::atomic<bool> running_{false};
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::shared_ptr<Chan> ctrl_;
    std::list<HostSession*> sessions_;
    std::list<std::shared_ptr<OpenRequest>> open_;
    std::string id_;
    std::thread loop_thread_;
    // Worker threads with their end flags; finished ones are joined at the next spawn, so a
    // host that answers many requests does not keep a thread object for each.
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> workers_;
};

}  // namespace varokan::remote_help
