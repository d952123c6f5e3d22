#include "desk_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "desk_log.h"
#include "devices/fiscal/secret_box.h"
#include "store/digest.h"

namespace varokan::remote_help {

namespace {

std::string desk_first(const std::string& text, size_t n) {
    // Whole UTF-8 characters only.
    size_t count = 0, i = 0;
    for (; i < text.size() && count < n; ++count) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return text.substr(0, std::min(i, text.size()));
}

bool desk_same_tag(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    unsigned diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

std::string json_text_or_empty(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

std::string desk_op_tag(const std::string& key, const std::string& id) {
    return hmac_sha256_hex(key, id).substr(0, 16);
}

DeskRequest desk_read_request(const nlohmann::json& event, const std::string& key, const std::string& id) {
    DeskRequest r;
    r.from = json_text_or_empty(event, "from");
    std::string raw = json_text_or_empty(event, "name");
    std::string tag;
    size_t hash = raw.rfind('#');
    if (hash == std::string::npos) {
        r.name = raw;
    } else {
        r.name = raw.substr(0, hash);
        tag = raw.substr(hash + 1);
    }
    r.op = !tag.empty() && !id.empty() && !key.empty() && desk_same_tag(tag, desk_op_tag(key, id));
    return r;
}

DeskHost::DeskHost(DeskHostConfig config, std::string name, Callbacks callbacks, bool only_operators,
                   HostSessionTools tools)
    : config_(std::move(config)), name_(std::move(name)), cb_(std::move(callbacks)),
      only_operators_(only_operators), tools_(std::move(tools)) {
    if (!cb_.on_id)
        cb_.on_id = [](const std::string&) {};
    if (!cb_.on_status)
        cb_.on_status = [](const std::string&) {};
    if (!cb_.on_request)
        cb_.on_request = [](const DeskRequest&, Answer, Answer deny) { deny(); };
    if (!cb_.on_session)
        cb_.on_session = [](bool, const DeskRequest&) {};
}

DeskHost::~DeskHost() {
    stop();
    if (loop_thread_.joinable())
        loop_thread_.join();
    std::list<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(m_);
        workers.swap(workers_);
    }
    for (Worker& w : workers)
        w.thread.join();
}

void DeskHost::start() {
    if (running_.exchange(true))
        return;
    if (loop_thread_.joinable())
        loop_thread_.join();
    loop_thread_ = std::thread([this] { loop(); });
}

void DeskHost::stop() {
    std::list<std::shared_ptr<OpenRequest>> waiting;
    {
        std::lock_guard<std::mutex> lock(m_);
        running_ = false;
        if (ctrl_)
            ctrl_->close();
        for (HostSession* s : sessions_)
            s->stop();
        waiting = open_;
        cv_.notify_all();
    }
    // A dialog still open when the user stops remote help is a refusal, not an acceptance
    // waiting for a host that no longer runs.
    for (const auto& request : waiting)
        if (!request->answered.exchange(true)) {
            forget_request(request);
            spawn([this, request] { deny(request->sid, request->secret); });
        }
}

void DeskHost::forget_request(const std::shared_ptr<OpenRequest>& request) {
    std::lock_guard<std::mutex> lock(m_);
    open_.remove(request);
}

size_t DeskHost::open_request_count() const {
    std::lock_guard<std::mutex> lock(m_);
    return open_.size();
}

std::string DeskHost::id() const {
    std::lock_guard<std::mutex> lock(m_);
    return id_;
}

size_t DeskHost::session_count() const {
    std::lock_guard<std::mutex> lock(m_);
    return sessions_.size();
}

void DeskHost::end_sessions() {
    std::lock_guard<std::mutex> lock(m_);
    for (HostSession* s : sessions_)
        s->stop();
}

size_t DeskHost::live_sessions() const {
    std::lock_guard<std::mutex> lock(m_);
    return static_cast<size_t>(
        std::count_if(sessions_.begin(), sessions_.end(), [](const HostSession* s) { return s->alive(); }));
}

void DeskHost::status(const std::string& text) { cb_.on_status(text); }

void DeskHost::spawn(std::function<void()> work) {
    std::list<Worker> finished;
    {
        std::lock_guard<std::mutex> lock(m_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            auto next = std::next(it);
            if (*it->done)
                finished.splice(finished.end(), workers_, it);
            it = next;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back({std::thread([work = std::move(work), done] {
                                work();
                                *done = true;
                            }),
                            done});
    }
    for (Worker& w : finished)
        w.thread.join();
}

bool DeskHost::sleep_while_running(int ms) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !running_; });
    return running_;
}

std::pair<std::string, std::string> DeskHost::load_identity() const {
    try {
        std::ifstream in(config_.data_dir / "vrdesk_id.json");
        if (!in)
            return {};
        nlohmann::json j = nlohmann::json::parse(in);
        std::string id = json_text_or_empty(j, "id"), sealed = json_text_or_empty(j, "secret");
        return {id, fiscal::SecretBox(config_.installation_secret).open(sealed)};
    } catch (...) {
        return {};
    }
}

void DeskHost::save_identity(const std::string& id, const std::string& secret) const {
    try {
        nlohmann::ordered_json j;
        j["id"] = id;
        j["secret"] = fiscal::SecretBox(config_.installation_secret).seal(secret);
        std::string text = desk_json_text(j);
        std::filesystem::path file = config_.data_dir / "vrdesk_id.json";
        std::filesystem::path tmp = file.string() + ".tmp";
        // Owner-only from its creation: the relay secret lets anyone answer for this ID.
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        ::fchmod(fd, 0600);
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (ok)
            std::filesystem::rename(tmp, file);
        else
            std::filesystem::remove(tmp);
    } catch (...) {
    }
}

void DeskHost::loop() {
    int pause_ms = config_.first_pause_ms;
    while (running_) {
        try {
            attempt(pause_ms);
        } catch (const std::exception& e) {
            if (!running_)
                break;
            status("Serverlə əlaqə yoxdur — " + std::to_string(pause_ms / 1000) +
                   " san sonra yenidən… (" + desk_first(e.what(), 80) + ")");
            std::shared_ptr<Chan> ch;
            {
                std::lock_guard<std::mutex> lock(m_);
                ch = ctrl_;
            }
            if (ch)
                ch->close();
            if (!sleep_while_running(pause_ms))
                break;
            pause_ms = std::min(pause_ms * 2, 30000);
            continue;
        }
    }
}

void DeskHost::attempt(int& pause_ms) {
    status("Serverə qoşulur…");
    RelayConfig control = config_.relay;
    // No line within 75 s (a ping goes every 30 s and the relay answers each): the link is
    // half-open, and the host reconnects instead of showing "ok" while nobody can reach it.
    control.read_limit_ms = 75000;
    std::shared_ptr<Chan> ch = relay_connect(control);
    {
        std::lock_guard<std::mutex> lock(m_);
        ctrl_ = ch;
        if (!running_)
            ch->close();
    }
    auto [stored_id, stored_secret] = load_identity();
    nlohmann::ordered_json hello;
    hello["op"] = "host";
    hello["id"] = stored_id.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(stored_id);
    hello["secret"] = stored_secret.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(stored_secret);
    hello["name"] = name_;
    ch->send_json(hello);
    nlohmann::json reply = ch->read_json();
    if (!reply.is_object() || reply.value("ok", false) != true)
        throw ConnectionError(reply.is_object() && reply.contains("error") ? json_text_or_empty(reply, "error")
                                                                          : "server rədd etdi");
    std::string id = json_text_or_empty(reply, "id"), secret = json_text_or_empty(reply, "secret");
    if (id.empty() || secret.empty())
        throw ConnectionError("server cavabında ID yoxdur");
    save_identity(id, secret);
    {
        std::lock_guard<std::mutex> lock(m_);
        id_ = id;
    }
    cb_.on_id(id);
    status("ok");
    pause_ms = config_.first_pause_ms;
    spawn([this, ch] { ping(ch); });
    while (running_) {
        std::string line = ch->read_line();
        size_t a = line.find_first_not_of(" \t\r\n"), b = line.find_last_not_of(" \t\r\n");
        line = a == std::string::npos ? "" : line.substr(a, b - a + 1);
        if (line.empty() || line == "pong")
            continue;
        nlohmann::json event = nlohmann::json::parse(line);
        if (!event.is_object())
            throw ConnectionError("səhv mesaj");
        if (event.value("ev", "") == "request")
            consent(event, secret);
    }
    ch->close();
}

void DeskHost::ping(std::shared_ptr<Chan> ch) {
    while (running_ && !ch->closed()) {
        if (!sleep_while_running(config_.ping_ms) || ch->closed())
            return;
        try {
            ch->send_raw("ping\n");
        } catch (...) {
            return;
        }
    }
}

void DeskHost::consent(const nlohmann::json& event, const std::string& secret) {
    std::string sid = json_text_or_empty(event, "sid");
    DeskRequest info = desk_read_request(event, config_.operator_key, id());
    if (only_operators_ && !info.op) {
        desk_log("operator olmayan sorğu rədd edildi:", info.from, desk_first(info.name, 40));
        spawn([this, sid, secret] { deny(sid, secret); });
        return;
    }
    auto request = std::make_shared<OpenRequest>();
    request->sid = sid;
    request->secret = secret;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!running_)
            return;
        open_.push_back(request);
    }
    // The answers may outlive the host in a dialog: once answered (by the user or by the
    // stop, which every host passes before it goes) they touch nothing of it.
    Answer accept = [this, request, info] {
        if (request->answered.exchange(true))
            return;  // answered already, or refused by a stop
        forget_request(request);
        if (running_)
            spawn([this, request, info] { join(request->sid, request->secret, info); });
        else
            spawn([this, request] { deny(request->sid, request->secret); });
    };
    Answer refuse = [this, request] {
        if (request->answered.exchange(true))
            return;
        forget_request(request);
        spawn([this, request] { deny(request->sid, request->secret); });
    };
    spawn([this, info, accept, refuse] { cb_.on_request(info, accept, refuse); });
}

// The first line of a connection that answers request `sid`.
nlohmann::ordered_json DeskHost::answer_line(const char* op, const std::string& sid,
                                              const std::string& secret) const {
    nlohmann::ordered_json line;
    line["op"] = op;
    line["sid"] = sid;
    line["id"] = id();
    line["secret"] = secret;
    return line;
}

void DeskHost::deny(const std::string& sid, const std::string& secret) {
    try {
        auto ch = relay_connect(config_.relay);
        ch->send_json(answer_line("deny", sid, secret));
        ch->close();
    } catch (...) {
    }
}

void DeskHost::join(const std::string& sid, const std::string& secret, const DeskRequest& info) {
    std::unique_ptr<Chan> ch;
    try {
        RelayConfig session = config_.relay;
        // A viewer sends at least an acknowledgement per picture and a statistics frame
        // goes out every 2 s; the write limit ends a session whose viewer vanished.
        session.read_limit_ms = 15 * 60 * 1000;
        ch = relay_connect(session);
        ch->send_json(answer_line("join", sid, secret));
        nlohmann::json reply = ch->read_json();
        if (!reply.is_object() || reply.value("ok", false) != true) {
            std::string err = reply.is_object() ? json_text_or_empty(reply, "error") : "";
            throw ConnectionError(err.empty() ? "sessiya alınmadı" : err);
        }
    } catch (const std::exception& e) {
        status("Qoşulma alınmadı: " + desk_first(e.what(), 80));
        return;
    }
    HostSession session(std::move(ch), name_, cb_.on_file, tools_);
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!running_)
            return;  // stopped while joining: no session on a stopped host
        sessions_.push_back(&session);
    }
    cb_.on_session(true, info);
    session.run();
    {
        std::lock_guard<std::mutex> lock(m_);
        sessions_.remove(&session);
    }
    cb_.on_session(false, info);
}

}  // namespace varokan::remote_help
