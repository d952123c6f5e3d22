#include "app/support_chat/chat_window_open.h"

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/dialogs/dialogs_service.h"
#include "app/support_chat/chat_file_save.h"
#include "app/support_chat/chat_service.h"
#include "platform/screen_capture.h"
#include "store/store_interface.h"

namespace varokan::app {

ChatWindowContext chat_window_context(MainWindow& w) {
    ChatWindowContext c;
    c.look = &w.look();
    c.chat_call = [&w](const Record& request, std::function<void(const Record&)> done) {
        w.net_services()._chat_call(request, std::move(done));
    };
    c.chat_token = [&w]() -> std::string {
        StoreInterface* s = w.shop_store();
        return s ? text_of(s->get_meta("chat_token", "")) : std::string();
    };
    c.clear_unread = [&w] {
        if (StoreInterface* s = w.shop_store()) s->set_meta("chat_unread", "0");
    };
    c.chat_poll = [&w] { w.net_services()._chat_poll(); };
    c.window_open = [&w](std::weak_ptr<bool> alive) {
        if (auto* lan = dynamic_cast<LanServerServices*>(&w.net_services())) lan->chat().watch_window(std::move(alive));
    };
    c.user = [&w] { return w.signed_in_user(); };
    c.main = &w;
    c.capture = [](int x, int y, int width, int height) {
        return platform::capture_area(x, y, width, height, ui::Tk::get().call({"winfo", "screen", "."}));
    };
    c.dash_paint = [&w] { w._dash_chat_paint(); };
    c.download = [&w](const Record& message, SupportChatWindow& parent, ChatWindowContext::Status status) {
        StoreInterface* s = w.shop_store();
        auto* lan = dynamic_cast<LanServerServices*>(&w.net_services());
        if (!s || !lan) return;
        ChatFileSaveHost host;
        host.parent = &parent;
        host.look = &w.look();
        host.dialogs = &w.dialogs().over(&parent);
        host.status = [status](const std::string& text, const std::string& color) { status(text, color); };
        host.schedule = [&w](int ms, std::function<void()> fn) { w.after(ms, std::move(fn)); };
        host.window_alive = parent.alive_check();
        chat_file_save(std::move(host), message, chat_service_fetch(w.mode(), lan->chat().token()));
    };
    c.remote_help = [&w](SupportChatWindow& parent) { w._remote_help(&parent); };
    return c;
}

SupportChatWindow* open_chat_window(MainWindow& w) {
    for (const auto& child : w.children())
        if (auto* chat = dynamic_cast<SupportChatWindow*>(child.get()); chat && chat->exists()) return chat;
    return nullptr;
}

void MainWindow::_vr_chat() {
    if (!_is_admin()) return;
    if (SupportChatWindow* open = open_chat_window(*this)) {
        if (open->state() == "iconic" || open->state() == "withdrawn") open->deiconify();
        open->lift();
        open->focus_force();
        return;
    }
    make<SupportChatWindow>(chat_window_context(*this));
}

}  // namespace varokan::app
