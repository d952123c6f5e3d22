// Remote help on this computer: one host at the maker's relay at a time, the window that
// switches it on and off, the consent question for every request, the red bar while any
// session runs, and the notice of received files.
//
// "✓  İcazə ver" starts the host (registered under the shop's name, passing on operators'
// requests only); its ID is shown, written to the audit journal and sent to support through
// the chat once per run. Pressing it again while the host still connects (in a window opened
// again) keeps that host. "⏹  Dayandır" and the end of this object stop the host and every
// session, refuse the questions still open, and remove the bar; a request that reaches the
// window thread after its host stopped is refused unasked.
//
// Threads: everything on the window thread; the host's callbacks come on its threads and
// are handed over through a work queue. Stopping a host (its sockets) runs on a thread of its
// own, waited for only when this object ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/lifecycle/window_work_queue.h"
#include "net/remote_help/desk_host.h"
#include "store/record.h"

namespace varokan::ui {
class Window;
}

namespace varokan::app {

class ConsentDialog;
class Look;
class RemoteHelpWindow;
class SessionBar;

// What remote help takes from the main window.
struct RemoteHelpHost {
    ui::Window* owner = nullptr;  // the main window
    Look* look = nullptr;
    // One audit row "Uzaqdan kömək" with these details, as the signed-in user; may throw.
    std::function<void(const std::string& details)> audit;
    // One support-chat request; the reply record later, on the window thread.
    std::function<void(const Record& payload, std::function<void(const Record&)> done)> chat_call;
    // The sale screen's message line.
    std::function<void(const std::string& text, const std::string& color)> flash;
    // Opens WhatsApp to support's number with the text (or says why it cannot).
    std::function<void(const std::string& text)> open_wa;
    std::function<std::string()> business_name;
    std::function<std::string()> author;   // the signed-in user's full name
    std::function<std::string()> edition;  // the edition's title and version
    // Whether the signed-in user may switch remote help on (an administrator).
    std::function<bool()> may_allow;
    // A message box of the window.
    std::function<void(const std::string& title, const std::string& text)> error;
    // The consent question's countdown in seconds.
    int consent_seconds = 55;
    // A new, not yet started host registered under `name` with these callbacks.
    std::function<std::unique_ptr<remote_help::DeskHost>(const std::string& name,
                                                         remote_help::DeskHost::Callbacks)>
        make_host;
};

class RemoteHelp {
  public:
    static constexpr int REOPEN_READY_MS = 50;

    explicit RemoteHelp(RemoteHelpHost host);
    // Stops every host and session and waits for them (the end of the program).
    ~RemoteHelp();
    RemoteHelp(const RemoteHelp&) = delete;
    RemoteHelp& operator=(const RemoteHelp&) = delete;

    // Opens the window or brings the open one to the front.
    void open();
    // Puts one request to the user; `ok` or `no` is called once.
    void ask(const remote_help::DeskRequest& info, remote_help::DeskHost::Answer ok, remote_help::DeskHost::Answer no);
    // Shows the bar with `info`'s name (`on`) or removes it.
    void session_bar(bool on, const remote_help::DeskRequest& info);
    // "⏹  Sessiyanı bitir": every running session ends, the host stays; the bar goes.
    void end_sessions();
    // "⏹  Dayandır".
    void stop();

    // What tests and the window read.
    remote_help::DeskHost* host() const { return host_.get(); }
    const std::string& id() const { return id_; }
    const std::string& sent_id() const { return sent_id_; }
    RemoteHelpWindow* window() const;
    SessionBar* bar() const;
    // The questions still open.
    std::vector<ConsentDialog*> questions() const;

  private:
    void allow();
    void ready(const std::string& id);
    void sent(const Record& reply, const std::string& id);
    void net(const std::string& text);
    void wa();
    void on_session(bool on, const remote_help::DeskRequest& info, uint64_t serial);
    void on_file(const std::string& name);
    void stop_host();
    // Work of a host's thread handed to the window thread; dropped once this object ended.
    void post(std::function<void()> fn);
    using HostSlot = std::shared_ptr<std::weak_ptr<remote_help::DeskHost>>;
    remote_help::DeskHost::Callbacks callbacks(uint64_t serial, HostSlot slot);
    void background(std::function<void()> work);
    // `fn`, doing nothing once this object has ended (for the commands of its windows).
    std::function<void()> guarded(std::function<void()> fn) const;

    RemoteHelpHost h_;
    // Shared with the threads that stop it or end its sessions; the last one ends it.
    std::shared_ptr<remote_help::DeskHost> host_;
    uint64_t serial_ = 0;  // of the host in `host_`; a stopped host's work is refused
    std::string id_, sent_id_;
    std::string last_status_;
    RemoteHelpWindow* win_ = nullptr;
    std::weak_ptr<bool> win_alive_;
    SessionBar* bar_ = nullptr;
    std::weak_ptr<bool> bar_alive_;
    std::vector<std::pair<ConsentDialog*, std::weak_ptr<bool>>> questions_;
    // The names of the sessions reported running, oldest first; the bar shows the newest.
    std::vector<remote_help::DeskRequest> sessions_;
    std::vector<std::thread> workers_;
    WindowWorkQueue queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace varokan::app
