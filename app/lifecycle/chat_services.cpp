// The support chat of the main window: one service client, made at the first use, on the
// window's store, timers and rights.
#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/support_chat/chat_service.h"
#include "net/support_chat.h"
#include "store/store_interface.h"

namespace varokan::app {

ChatService& LanServerServices::chat() {
    if (!chat_) {
        MainWindow& w = w_;
        chat_ = std::make_unique<ChatService>(ChatService::Host{
            [&w] { return w.shop_store(); },
            [&w](int ms, std::function<void()> fn) { w._schedule("_chat_poll", ms, std::move(fn)); },
            [&w] { return w.access()._is_demo(); },
            [&w] { return !w.signed_in_user().is_null(); },
            [&w] { return w._is_admin(); },
            [&w] { w._dash_chat_paint(); },
            {},
            {}});
    }
    return *chat_;
}

void LanServerServices::_chat_poll() { chat().poll(); }

int64_t LanServerServices::_chat_unread() const {
    StoreInterface* s = w_.shop_store();
    if (!s) return 0;
    try {
        return net::chat_unread_of(text_of(s->get_meta("chat_unread", "0")));
    } catch (const std::exception&) {
        return 0;
    }
}

void LanServerServices::_chat_call(const Record& payload, std::function<void(const Record&)> done) {
    chat().call(payload, std::move(done));
}

}  // namespace varokan::app
