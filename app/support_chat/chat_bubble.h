// The bubbles of the support chat's message list: the shop's own messages on the right in the
// accent colour, support's on the left on the card colour. The text of a message is a
// read-only Tk text view sized to its content, so a word, a code or a number can be picked out
// and copied (a double click copies the word, Ctrl+C or the right-click menu the selection or
// the whole message). A screenshot that went with a message is a short note; a file of
// support's is a button that starts its download; a footer shows who, when and the read ticks.
//
// A message record (`ChatMessage`) has `dir` ("in": the shop's own), `text`, `img`, `file`
// ({name, size}), `at` and `seen`; a value counts as set when it is present and neither
// null, false, zero nor empty.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/record.h"
#include "ui/widget.h"

namespace varokan::ui {
class ScrollableFrame;
}

namespace varokan::app {

class Look;

// ----- The rules of a bubble, without widgets -----
bool chat_value_set(const Record& m, const char* key);
// The shop's own message: `dir` is "in".
bool chat_own_message(const Record& m);
// The text split at every line feed (a carriage return stays in its line).
std::vector<std::string> chat_text_lines(const std::string& text);
// The text view's width in columns: the longest line's characters plus one, within 4–46.
int chat_text_columns(const std::string& text);
// The height when the display lines cannot be counted: each line 1 + its length ÷ columns.
int chat_height_estimate(const std::string& text, int columns);
// "1.5 MB" from 1 MiB on, else whole KB and at least "1 KB".
std::string chat_file_size_text(const Record& size);
// "📎  " name (first 48 characters) "   (" size ")   ⬇ Yüklə".
std::string chat_file_button_text(const Record& file);
// Own: `at` then "  ✓✓" when seen, "  ✓" otherwise; support's: "Varokan  •  " + `at`.
std::string chat_footer_text(const Record& m);
// The list's scroll for a <MouseWheel> delta: −delta ÷ 120 toward zero (notches, > 0 down).
int chat_wheel_units(int delta);

class ChatTextView;

// The text views waiting for their height: one 30 ms timer measures every view made
// meanwhile after one layout pass, rather than a layout pass of the whole list per view.
struct ChatFitQueue {
    std::vector<ChatTextView*> views;
    std::string timer;  // the pending timer, "" for none
};

// What the bubbles reach of the chat window.
struct BubbleHost {
    Look& look;
    ui::ScrollableFrame* list;  // the message list
    // The window's status line: a text in a colour.
    std::function<void(const std::string& text, const std::string& color)> status;
    // The download of a message's file; empty: files get no button.
    std::function<void(const Record& message)> download;
    std::shared_ptr<ChatFitQueue> fits = std::make_shared<ChatFitQueue>();
};

// Lays the list out once and sets the height of every text view waiting for it.
void chat_fit_pending(BubbleHost& host);

// A message's text as a read-only Tk text view in `parent`, packed, its height set 30 ms
// later from its display lines.
class ChatTextView : public ui::TkWidget {
  public:
    ChatTextView(ui::Widget* parent, BubbleHost& host, const std::string& text, const std::string& bg,
                 const std::string& fg);
    ~ChatTextView() override;

    static constexpr int FIT_MS = 30;
    int columns() const { return columns_; }
    // Sets the height from the display lines (the estimate when they cannot be counted), as
    // the list is laid out now.
    void fit();
    // The selection (the whole message when there is none, or `all`) onto the clipboard; the
    // status line then says "✓ Kopyalandı".
    void copy(bool all = false);
    // The context menu at the screen point: copy the selection (only when there is one) or
    // the whole message.
    void menu(int x_root, int y_root);
    bool has_selection() const;
    // The popup menu of the last right click, or null.
    ui::TkWidget* last_menu() const { return menu_; }

  private:
    BubbleHost& host_;
    std::shared_ptr<ChatFitQueue> fits_;
    std::string text_;
    int columns_;
    ui::TkWidget* menu_ = nullptr;
    void bind_keys();
};

// One bubble for `m` appended at the bottom of the host's message list.
void chat_bubble(BubbleHost& host, const Record& m);

}  // namespace varokan::app
