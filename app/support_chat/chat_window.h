// The support chat window: an administrator writes to the maker's support team and reads the
// answers. A scrollable conversation of bubbles, a status line, the pending screenshot's bar,
// the message box and a row of buttons (screenshot, remote help, send). The conversation
// lives on the maker's side: the window asks for it through the chat service and keeps
// nothing on disk. While it is open it refreshes itself every 15 s and keeps this computer's
// unread count at 0.
//
// It holds the pending screenshot (`ChatComposeState`) and the list's progress
// (`ChatListState`: the highest id drawn, the ids drawn, the refresh timer). Replies and timers
// that arrive after the window was closed do nothing.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/support_chat/chat_bubble.h"
#include "platform/screen_grab.h"
#include "store/record.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
class ScrollableFrame;
class Textbox;
}

namespace varokan::app {

class Look;
class SupportChatWindow;

// What the chat window reaches of the program.
struct ChatWindowContext {
    Look* look = nullptr;
    // One chat request; `done` gets the reply record on the window thread.
    std::function<void(const Record& request, std::function<void(const Record&)> done)> chat_call;
    // This computer's stored chat token ("" before its first chat request).
    std::function<std::string()> chat_token;
    // Stores the unread count "0"; may throw (ignored).
    std::function<void()> clear_unread;
    // The dashboard's chat button painted again from the stored count; may be empty.
    std::function<void()> dash_paint;
    // Starts the unread-replies check (once a message went out).
    std::function<void()> chat_poll;
    // Given the window's life flag when it opens: true while the window lives, false (or
    // gone) once it has ended.
    std::function<void(std::weak_ptr<bool> alive)> window_open;
    // The signed-in user's record (`full_name`, `username`).
    std::function<Record()> user;
    // The main window, whose rectangle a screenshot takes.
    ui::Window* main = nullptr;
    // The desktop rectangle as RGB pixels; empty: screenshots cannot be taken here.
    std::function<platform::RgbImage(int x, int y, int width, int height)> capture;
    // The download of a message's file (its save dialog, the question afterwards); empty:
    // files get no button. `status` writes the chat window's status line and answers false
    // (writing nothing) once the window is gone.
    using Status = std::function<bool(const std::string& text, const std::string& color)>;
    std::function<void(const Record& message, SupportChatWindow& parent, Status status)> download;
    // The remote-help window opened over the chat window; empty: no button.
    std::function<void(SupportChatWindow& parent)> remote_help;
};

// The pending screenshot.
struct ChatComposeState {
    std::optional<std::string> img;  // JPEG bytes
};

// The message list's progress.
struct ChatListState {
    int64_t last = 0;
    std::set<std::string> shown;  // ids as the service gave them
    std::string job;              // the pending refresh timer, "" for none
    bool empty = false;           // the empty-conversation label is in the list
};

class SupportChatWindow : public ui::Toplevel {
  public:
    SupportChatWindow(ui::Widget* owner, ChatWindowContext ctx);
    ~SupportChatWindow() override;

    static constexpr int WIDTH = 600, HEIGHT = 680;
    static constexpr int REFRESH_MS = 15000, SCROLL_MS = 60, SHOT_MS = 350;

    // Asks for the messages newer than `last` (all of them when `first`).
    void load(bool first = false);
    // Applies one list reply and arms the next refresh.
    void got(const Record& reply, bool first = false);
    // Sends the message box's text and the pending screenshot.
    void send();
    void done(const Record& reply);
    // Hides the window and takes the screenshot 350 ms later.
    void shot();
    void grab();
    void scroll_end();
    // The heights of the text views still waiting for their 30 ms timer, set now.
    void fit_pending() { chat_fit_pending(bubbles_); }
    // The status line's text in a colour.
    void status(const std::string& text, const std::string& color);
    // A status writer that does nothing once the window is gone.
    ChatWindowContext::Status status_writer();
    // Whether the window still lives, for work that outlasts it.
    std::function<bool()> alive_check() const {
        return [live = std::weak_ptr<bool>(live_)] {
            auto l = live.lock();
            return l && *l;
        };
    }

    // What tests and the companion parts read.
    const ChatComposeState& compose() const { return compose_; }
    const ChatListState& list_state() const { return list_state_; }
    ui::ScrollableFrame* message_list() const { return list_; }
    ui::Label* status_line() const { return status_; }
    ui::Textbox* message_box() const { return box_; }
    ui::Button* send_button() const { return send_btn_; }
    ui::Frame* attachment_bar() const { return bar_; }
    ui::Label* attachment_label() const { return bar_label_; }
    // The request `send` makes of the box's text and the pending picture.
    Record send_request(const std::string& text) const;

  private:
    ChatWindowContext ctx_;
    std::shared_ptr<bool> live_ = std::make_shared<bool>(true);
    ChatComposeState compose_;
    ChatListState list_state_;
    BubbleHost bubbles_;
    ui::ScrollableFrame* list_ = nullptr;
    ui::Label* status_ = nullptr;
    ui::Frame* bar_ = nullptr;
    ui::Label* bar_label_ = nullptr;
    ui::Textbox* box_ = nullptr;
    ui::Button* send_btn_ = nullptr;
    Look& look() const { return *ctx_.look; }
    void build();
    void build_header(ui::Widget* card);
    void build_buttons(ui::Widget* card);
    void clear_list();
    void show_empty();
    void drop_picture();
    void show_bar();
    void arm_refresh();
    // Runs `fn` on the window thread later only while the window lives.
    std::function<void(const Record&)> while_alive(std::function<void(const Record&)> fn);
};

// The `author` a message is sent under: the user's full name, else the user name, cut to 80.
std::string chat_author(const Record& user);

}  // namespace varokan::app
