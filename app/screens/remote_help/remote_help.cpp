#include "app/screens/remote_help/remote_help.h"

#include <exception>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/remote_help/consent_dialog.h"
#include "app/screens/remote_help/remote_help_texts.h"
#include "app/screens/remote_help/remote_help_window.h"
#include "app/screens/remote_help/session_bar.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace texts = remote_help_texts;
using remote_help::DeskHost;
using remote_help::DeskRequest;

namespace {

template <class W>
W* live(W* w, const std::weak_ptr<bool>& alive) {
    const auto flag = alive.lock();
    return flag && *flag ? w : nullptr;
}

}  // namespace

RemoteHelp::RemoteHelp(RemoteHelpHost host) : h_(std::move(host)) {}

RemoteHelp::~RemoteHelp() {
    *alive_ = false;
    // What stays on screen answers nothing now: its host ends here.
    for (ConsentDialog* d : questions()) d->disarm();
    if (host_) host_->stop();
    host_.reset();  // waits for the host's threads
    for (std::thread& t : workers_) t.join();
}

RemoteHelpWindow* RemoteHelp::window() const { return live(win_, win_alive_); }
SessionBar* RemoteHelp::bar() const { return live(bar_, bar_alive_); }

std::vector<ConsentDialog*> RemoteHelp::questions() const {
    std::vector<ConsentDialog*> out;
    for (const auto& [dialog, alive] : questions_)
        if (ConsentDialog* d = live(dialog, alive); d && !d->done()) out.push_back(d);
    return out;
}

void RemoteHelp::post(std::function<void()> fn) {
    queue_.post([alive = alive_, fn = std::move(fn)] {
        if (*alive) fn();
    });
}

std::function<void()> RemoteHelp::guarded(std::function<void()> fn) const {
    return [alive = alive_, fn = std::move(fn)] {
        if (*alive) fn();
    };
}

void RemoteHelp::background(std::function<void()> work) { workers_.emplace_back(std::move(work)); }

void RemoteHelp::open() {
    if (RemoteHelpWindow* w = window()) {
        w->deiconify();
        w->lift();
        w->focus_force();
        return;
    }
    win_ = h_.owner->make<RemoteHelpWindow>(
        *h_.look, RemoteHelpWindow::Actions{guarded([this] { allow(); }), guarded([this] { wa(); }),
                                            guarded([this] { stop(); })});
    win_alive_ = win_->alive();
    if (host_ && id_.empty()) {
        // A host that still connects: its progress, and no second host.
        win_->disable_go();
        if (!last_status_.empty()) net(last_status_);
    }
    if (host_ && !id_.empty())
        win_->after(REOPEN_READY_MS, [this] { ready(id_); });
}

DeskHost::Callbacks RemoteHelp::callbacks(uint64_t serial, HostSlot slot) {
    DeskHost::Callbacks cb;
    cb.on_id = [this, serial](const std::string& id) {
        post([this, serial, id] {
            if (serial == serial_) ready(id);
        });
    };
    cb.on_status = [this, serial](const std::string& text) {
        post([this, serial, text] {
            if (serial == serial_ && host_) net(text);
        });
    };
    cb.on_request = [this, serial, slot](const DeskRequest& info, DeskHost::Answer ok, DeskHost::Answer no) {
        post([this, serial, slot, info, ok, no] {
            // The answers act on their host: held while they are called, never after it ended.
            const std::shared_ptr<DeskHost> asked = slot->lock();
            if (!asked) return;
            if (serial != serial_) {
                no();  // its host was stopped meanwhile: nobody is asked
                return;
            }
            ask(info, ok, no);
        });
    };
    cb.on_session = [this, serial](bool on, const DeskRequest& info) {
        post([this, serial, on, info] { on_session(on, info, serial); });
    };
    cb.on_file = [this](const std::string& name, const std::string&) { post([this, name] { on_file(name); }); };
    return cb;
}

void RemoteHelp::allow() {
    if (!h_.may_allow()) {
        h_.error("Uzaqdan kömək", "Uzaqdan köməyə yalnız administrator icazə verə bilər.");
        return;
    }
    RemoteHelpWindow* w = window();
    if (w) {
        w->disable_go();
        w->set_status("Serverə qoşulur…", h_.look->_text());
    }
    if (host_) {
        // Still connecting (or open): the running host goes on, and its ID comes here.
        if (!id_.empty()) ready(id_);
        return;
    }
    queue_.start_polling(*h_.owner);
    auto slot = std::make_shared<std::weak_ptr<DeskHost>>();
    host_ = h_.make_host(texts::host_name(h_.business_name()), callbacks(++serial_, slot));
    *slot = host_;
    last_status_.clear();
    host_->start();
}

void RemoteHelp::ready(const std::string& id) {
    if (!host_) return;  // an ID of a host stopped meanwhile
    id_ = id;
    RemoteHelpWindow* w = window();
    if (!w) return;
    w->show_id(texts::pretty_id(id));
    if (sent_id_ == id) {
        w->set_note("Qoşulanda ekranda «Qəbul et» basın.");
        return;
    }
    w->set_note("ID Varokan-ya göndərilir…");
    try {
        h_.audit("icazə verildi • ID " + id);
        Record payload = Record::object();
        payload["op"] = "send";
        payload["text"] = texts::chat_text(id, h_.edition());
        payload["author"] = cut_chars(h_.author(), 80);
        h_.chat_call(payload, [this, alive = alive_, id](const Record& reply) {
            if (*alive) sent(reply, id);
        });
    } catch (const std::exception&) {
        sent(Record{{"error", "x"}}, id);
    }
}

void RemoteHelp::sent(const Record& reply, const std::string& id) {
    const bool failed = reply.is_object() && reply.contains("error") && !reply["error"].is_null() &&
                        !(reply["error"].is_string() && reply["error"].get<std::string>().empty());
    if (!failed) sent_id_ = id;
    RemoteHelpWindow* w = window();
    if (!w) return;
    if (failed)
        w->set_note("ID avtomatik getmədi — «WhatsApp-a göndər» basın və ya ID-ni zənglə deyin.", COLOR_AMBER);
    else
        w->set_note("✓ ID Varokan-ya göndərildi. Qoşulanda ekranda «Qəbul et» basın.", COLOR_EMERALD);
}

void RemoteHelp::net(const std::string& text) {
    if (text == "ok") return;
    last_status_ = text;
    RemoteHelpWindow* w = window();
    if (!w || !id_.empty()) return;
    w->set_status(text, text.find("yoxdur") != std::string::npos ? COLOR_AMBER : h_.look->_text());
}

void RemoteHelp::wa() {
    if (h_.open_wa) h_.open_wa(texts::wa_text(h_.business_name(), id_, h_.edition()));
}

void RemoteHelp::ask(const DeskRequest& info, DeskHost::Answer ok, DeskHost::Answer no) {
    std::erase_if(questions_, [](const auto& q) { return q.second.expired() || !*q.second.lock(); });
    auto* d = h_.owner->make<ConsentDialog>(*h_.look, info, std::move(ok), std::move(no),
                                            [this](const std::string& details) { h_.audit(details); },
                                            h_.consent_seconds);
    questions_.push_back({d, d->alive()});
}

void RemoteHelp::on_session(bool on, const DeskRequest& info, uint64_t serial) {
    if (serial != serial_) return;  // a stopped host's: its stop removed the bar
    if (on) {
        sessions_.push_back(info);
    } else {
        auto it = std::find_if(sessions_.begin(), sessions_.end(),
                               [&](const DeskRequest& r) { return r.from == info.from && r.name == info.name; });
        if (it != sessions_.end()) sessions_.erase(it);
    }
    // The bar follows the sessions the host still runs: the end of one leaves it for another.
    const bool running = host_ && host_->live_sessions() > 0 && !sessions_.empty();
    session_bar(running, running ? sessions_.back() : DeskRequest{});
}

void RemoteHelp::session_bar(bool on, const DeskRequest& info) {
    if (SessionBar* b = bar()) b->destroy();
    bar_ = nullptr;
    bar_alive_.reset();
    if (!on) return;
    bar_ = h_.owner->make<SessionBar>(info.name, guarded([this] { end_sessions(); }));
    bar_alive_ = bar_->alive();
}

void RemoteHelp::end_sessions() {
    sessions_.clear();
    if (host_) {
        // Each session's end message may wait on its viewer's connection: not here.
        background([h = host_] { h->end_sessions(); });
    }
    // From the event loop: the bar's own button runs this.
    if (SessionBar* b = bar()) {
        b->withdraw();
        b->after(0, [b] { b->destroy(); });
    }
    bar_ = nullptr;
    bar_alive_.reset();
}

void RemoteHelp::stop_host() {
    std::shared_ptr<DeskHost> h = std::move(host_);
    ++serial_;
    id_.clear();
    last_status_.clear();
    sessions_.clear();
    // The stop closes sockets, and the host's end waits for its threads: not here.
    if (h) background([h = std::move(h)]() mutable {
        h->stop();
        h.reset();
    });
}

void RemoteHelp::stop() {
    for (ConsentDialog* d : questions()) d->refuse();
    stop_host();
    try {
        h_.audit("dayandırıldı");
    } catch (const std::exception&) {
        // The stop goes on without its journal row.
    }
    end_sessions();
    if (RemoteHelpWindow* w = window()) w->show_stopped();
}

void RemoteHelp::on_file(const std::string& name) { h_.flash("📁 Fayl gəldi: " + name, COLOR_EMERALD); }

}  // namespace varokan::app
