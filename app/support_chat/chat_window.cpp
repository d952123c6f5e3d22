/*
 * Shows the support conversation and sends new messages, with an optional screenshot. load() asks
 * for messages and got() draws those not yet shown, then arms the timer for the next load, so the
 * refresh is a chain in which a reply sets up the following request. send() and done() handle one
 * outgoing message and finish by restarting that chain. Replies can arrive after the window has
 * gone, so callbacks given to the outside are wrapped to check the shared flag live_ before
 * touching a widget.
 */
#include "app/support_chat/chat_window.h"

#include <exception>

#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/support_chat/chat_shot.h"
#include "net/support_chat.h"
#include "store/digest.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/textbox.h"

namespace varokan::app {

namespace {

constexpr const char* CHAT_REFRESHING = "Cavablar özü yenilənir.";

// The id as the service gave it (a message without one: ""), so 5 and "5" stay apart.
std::string chat_id_key(const Record& m) {
    // dump() keeps the quotes of a string id, giving 5 and "5" as different keys.
    return m.is_object() && m.contains("id") && !m["id"].is_null() ? m["id"].dump() : "";
}

// The id as a number, for finding the highest one drawn; an id that cannot be read as a number
// counts as 0. Digit strings are limited to 18 characters because any such value fits in 64 bits,
// so stoll cannot fail on range.
int64_t chat_id_value(const Record& m) {
    if (!m.is_object() || !m.contains("id")) return 0;
    const Record& id = m["id"];
    if (id.is_number_integer()) return id.get<int64_t>();
    if (id.is_number()) return static_cast<int64_t>(id.get<double>());
    if (id.is_string() && all_digits(id.get<std::string>()) && id.get<std::string>().size() < 19)
        return std::stoll(id.get<std::string>());
    return 0;
}

// A missing, null, false or empty "error" means success. Anything else is an error, and a value
// that is not a string is shown as its JSON text, so 5 becomes "5".
std::string chat_error_of(const Record& reply) {
    if (!reply.is_object() || !reply.contains("error")) return "";
    const Record& e = reply["error"];
    if (e.is_string()) return e.get<std::string>();
    return e.is_null() || (e.is_boolean() && !e.get<bool>()) ? "" : e.dump();
}

}  // namespace

// Fields that are not strings read as empty, so a null "full_name" falls back to "username", and a
// user record that is not an object gives an empty author.
std::string chat_author(const Record& user) {
    auto field = [&user](const char* key) {
        return user.is_object() && user.contains(key) && user[key].is_string() ? user[key].get<std::string>()
                                                                                : std::string();
    };
    std::string name = field("full_name");
    if (name.empty()) name = field("username");
    return cut_chars(name, net::CHAT_AUTHOR_CHARS);
}

// ctx.look and owner must be set, as both are dereferenced here. build() has to come before
// load(), because load() may call got() at once, and that writes to the status label and the list.
SupportChatWindow::SupportChatWindow(ui::Widget* owner, ChatWindowContext ctx)
    : ui::Toplevel(owner), ctx_(std::move(ctx)), bubbles_{*ctx_.look, nullptr, {}, {}} {
    title("Varokan ilə yazışma");
    transient(*owner);
    configure(Record{{"fg_color", look()._bg()}});
    if (ctx_.window_open) ctx_.window_open(live_);
    build();
    bind("<Escape>", [this](const ui::Event&) {
        // Destruction is put off to the event loop so that the window is not torn down while its
        // own key handler is still running.
        after(0, [this] { destroy(); });
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(this, WIDTH, HEIGHT);
    box_->focus();
    load(true);
}

// Code that still holds a copy of the flag, such as shot() during its update, sees false from here
// on.
SupportChatWindow::~SupportChatWindow() { *live_ = false; }

// Widgets are packed from top to bottom, so the order of the calls is the layout. The picture bar
// is created here but not packed; show_bar() puts it in place once there is a screenshot.
void SupportChatWindow::build() {
    auto* card = make<ui::Frame>(Record{{"fg_color", look()._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    build_header(card);
    list_ = card->make<ui::ScrollableFrame>(Record{{"fg_color", look()._bg()}, {"corner_radius", 12}});
    list_->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", Record::array({8, 6})}});
    bubbles_.list = list_;
    bubbles_.status = [this](const std::string& text, const std::string& color) { status(text, color); };
    // Without a download callback in the context, bubbles_.download is left empty.
    if (ctx_.download)
        bubbles_.download = [this](const Record& m) { ctx_.download(m, *this, status_writer()); };
    status_ = card->make<ui::Label>(
        Record{{"text", "Yüklənir…"}, {"font", font_spec(12)}, {"text_color", look()._muted()}, {"anchor", "w"}});
    status_->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", 0}});
    // The bar for an attached screenshot: its label gets the size text in grab(), and its button
    // drops the picture again.
    bar_ = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar_label_ = bar_->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_EMERALD}});
    bar_label_->pack(Record{{"side", "left"}});
    bar_->make<ui::Button>(Record{{"text", "✕ götür"},
                                  {"width", 70},
                                  {"height", 24},
                                  {"corner_radius", 8},
                                  {"fg_color", "transparent"},
                                  {"hover_color", look()._border()},
                                  {"text_color", look()._muted()}},
                           [this] { drop_picture(); })
        ->pack(Record{{"side", "left"}, {"padx", 8}});
    box_ = card->make<ui::Textbox>(Record{{"height", 74},
                                          {"font", font_spec(13)},
                                          {"wrap", "word"},
                                          {"fg_color", look()._bg()},
                                          {"border_width", 1},
                                          {"border_color", look()._border()}});
    box_->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({6, 6})}});
    box_->bind("<Control-Return>", [this](const ui::Event&) {
        // The shortcut goes through the same send() as the button, so the check for a message
        // already on its way covers both.
        send();
        return ui::Flow::Break;  // no line break in the box
    });
    build_buttons(card);
}

void SupportChatWindow::build_header(ui::Widget* card) {
    auto* head = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({14, 4})}});
    head->make<ui::Label>(
            Record{{"text", "✉  Varokan dəstək"}, {"font", font_spec(19, true)}, {"text_color", look()._text()}})
        ->pack(Record{{"anchor", "w"}});
    head->make<ui::Label>(
            Record{{"text",
                    "Sualınızı yazın — cavab bu pəncərədə və VR loqosunda görünəcək. Ekran şəklini də əlavə edə "
                    "bilərsiniz.\nMesajdakı sözü və ya kodu kopyalamaq: iki klik (söz kopyalanır) və ya siçanla "
                    "seçib Ctrl+C / sağ klik."},
                   {"font", font_spec(12)},
                   {"text_color", look()._muted()},
                   {"wraplength", 540},
                   {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}});
}

void SupportChatWindow::build_buttons(ui::Widget* card) {
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({0, 14})}});
    const Record plain{{"height", 40},
                       {"corner_radius", 10},
                       {"fg_color", look()._bg()},
                       {"hover_color", look()._border()},
                       {"text_color", look()._text()}};
    Record shot_opts = plain;
    shot_opts["text"] = "📷  Ekran şəkli";
    row->make<ui::Button>(shot_opts, [this] { shot(); })->pack(Record{{"side", "left"}});
    // The remote help button exists only when the context provides the action.
    if (ctx_.remote_help) {
        Record help_opts = plain;
        help_opts["text"] = "🖥  Uzaqdan kömək";
        row->make<ui::Button>(help_opts, [this] { ctx_.remote_help(*this); })
            ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    }
    row->make<ui::Label>(
            Record{{"text", "Ctrl+Enter — göndər"}, {"font", font_spec(11)}, {"text_color", look()._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", 12}});
    send_btn_ = row->make<ui::Button>(Record{{"text", "Göndər  ➤"},
                                             {"height", 40},
                                             {"width", 130},
                                             {"corner_radius", 10},
                                             {"fg_color", COLOR_EMERALD},
                                             {"hover_color", COLOR_EMERALD_HOVER},
                                             {"font", font_spec(14, true)}},
                                      [this] { send(); });
    send_btn_->pack(Record{{"side", "right"}});
}

// Wraps a reply handler so that it does nothing once the window has gone. The closure holds a weak
// pointer, so a pending request does not keep the flag alive, and both an expired flag and a false
// one drop the reply.
std::function<void(const Record&)> SupportChatWindow::while_alive(std::function<void(const Record&)> fn) {
    return [live = std::weak_ptr<bool>(live_), fn = std::move(fn)](const Record& reply) {
        if (auto l = live.lock(); l && *l) fn(reply);
    };
}

// The same guard for status texts, with a result: false tells the caller that the window has gone
// and the text was not shown.
ChatWindowContext::Status SupportChatWindow::status_writer() {
    return [live = std::weak_ptr<bool>(live_), this](const std::string& text, const std::string& color) {
        auto l = live.lock();
        if (!l || !*l) return false;
        status(text, color);
        return true;
    };
}

void SupportChatWindow::status(const std::string& text, const std::string& color) {
    status_->configure(Record{{"text", text}, {"text_color", color}});
}

// ----- The message list -----

void SupportChatWindow::load(bool first) {
    // A token that cannot be read is treated like one that does not exist, which leads to the
    // empty list below instead of an error.
    std::string token;
    try {
        token = ctx_.chat_token ? ctx_.chat_token() : "";
    } catch (const std::exception&) {
    }
    // Going through got() with an empty list still shows the hint on the first load and arms the
    // next refresh, so the window starts asking once a token exists.
    if (token.empty() || !ctx_.chat_call) {
        // No chat request was ever made here: there is nothing to ask for yet.
        got(Record{{"messages", Record::array()}}, first);
        return;
    }
    // The first load sends 0 and later ones the highest id drawn so far. got() filters by key as
    // well, so a message that comes back twice is not drawn twice.
    const Record request{{"op", "list"}, {"since", first ? 0 : list_state_.last}, {"files", 1}};
    ctx_.chat_call(request, while_alive([this, first](const Record& reply) { got(reply, first); }));
}

// Empties the widgets only; the keys in shown and the highest id stay. The loop relies on
// destroy() taking the child out of children().
void SupportChatWindow::clear_list() {
    while (!list_->children().empty()) list_->children().back()->destroy();
    list_state_.empty = false;
}

// The hint sits in the same list as the bubbles, so the empty flag is what tells got() to remove
// it before the first real message.
void SupportChatWindow::show_empty() {
    list_->make<ui::Label>(Record{{"text", "Hələ yazışma yoxdur.\nAşağıda sualınızı yazıb «Göndər» basın."},
                                  {"font", font_spec(13)},
                                  {"text_color", look()._muted()}})
        ->pack(Record{{"pady", 30}});
    list_state_.empty = true;
}

// Takes the reply to a list request. An error leaves the drawn messages alone and still arms the
// timer, so a lost connection does not end the refreshing.
void SupportChatWindow::got(const Record& reply, bool first) {
    if (const std::string error = chat_error_of(reply); !error.empty()) {
        status("✗ " + error, COLOR_RED);
        arm_refresh();
        return;
    }
    const Record none = Record::array();
    const Record& messages =
        reply.is_object() && reply.contains("messages") && reply["messages"].is_array() ? reply["messages"] : none;
    if (first) {
        clear_list();
        if (messages.empty()) show_empty();
    }
    // Holds pointers into the reply, which is fine because they are used before this call returns.
    std::vector<const Record*> fresh;
    std::set<std::string> seen_now;
    for (const Record& m : messages) {
        const std::string key = chat_id_key(m);
        // shown covers earlier replies and seen_now repeats within this one. With 4 already drawn,
        // a reply of 4, 5, 5 leaves a single 5.
        if (!list_state_.shown.count(key) && seen_now.insert(key).second) fresh.push_back(&m);
    }
    if (!fresh.empty() && list_state_.empty) clear_list();
    for (const Record* m : fresh) {
        list_state_.shown.insert(chat_id_key(*m));
        chat_bubble(bubbles_, *m);
        // max keeps the mark from moving back when ids arrive out of order: after 9 and then 8 it
        // stays at 9.
        list_state_.last = std::max(list_state_.last, chat_id_value(*m));
    }
    // A refresh that brings nothing new does not scroll, so someone reading older messages keeps
    // their place.
    if (!fresh.empty() || first) after(SCROLL_MS, [this] { scroll_end(); });
    status(CHAT_REFRESHING, look()._muted());
    try {
        if (ctx_.clear_unread) ctx_.clear_unread();
    } catch (const std::exception&) {
        // The count stays as it was; the dashboard is repainted all the same.
    }
    if (ctx_.dash_paint) ctx_.dash_paint();
    arm_refresh();
}

// The timer fires once, and got() arms it again after handling a reply. Its id is kept so that
// done() can cancel it.
void SupportChatWindow::arm_refresh() {
    list_state_.job = after(REFRESH_MS, [this] { load(false); });
}

void SupportChatWindow::scroll_end() {
    try {
        // Tk works out new sizes when idle; running that now makes 1.0 mean the bottom including
        // the bubbles just added.
        ui::Tk::get().call({"update", "idletasks"});
        list_->scroll_to(1.0);
    } catch (const std::exception&) {
    }
}

// ----- Sending -----

Record SupportChatWindow::send_request(const std::string& text) const {
    // Without a user callback an empty record goes to chat_author(), which gives an empty author.
    Record r{{"op", "send"}, {"text", text}, {"author", chat_author(ctx_.user ? ctx_.user() : Record())}};
    // The JPEG is binary, so it is sent as base64 text inside the record.
    if (compose_.img) r["img"] = base64_encode(*compose_.img);
    return r;
}

void SupportChatWindow::send() {
    // Tk's text widget returns a final line break even when it is empty; trim removes it, so a
    // blank box counts as no text.
    const std::string text = trim(box_->get("1.0", "end"));
    if (text.empty() && !compose_.img) {
        status("Mesaj yazın və ya ekran şəkli əlavə edin.", COLOR_AMBER);
        return;
    }
    // One request at a time: Ctrl+Enter while a message is out sends nothing more.
    if (text_of(send_btn_->cget("state")) == "disabled") return;
    // The button's disabled state doubles as the mark of a message under way. It is set before
    // chat_call, because the reply may come back within that call, and done() clears it.
    send_btn_->configure(Record{{"state", "disabled"}});
    status("Göndərilir…", look()._muted());
    if (!ctx_.chat_call) {
        done(net::chat_error(net::CHAT_OFFLINE));
        return;
    }
    ctx_.chat_call(send_request(text), while_alive([this](const Record& reply) { done(reply); }));
}

// On an error the text and the picture stay in place, so the user can send again without retyping.
// They are cleared only after success.
void SupportChatWindow::done(const Record& reply) {
    send_btn_->configure(Record{{"state", "normal"}});
    if (const std::string error = chat_error_of(reply); !error.empty()) {
        status("✗ " + error, COLOR_RED);
        return;
    }
    box_->erase("1.0", "end");
    drop_picture();
    status("✓ Göndərildi — Varokan tezliklə cavab verəcək.", COLOR_EMERALD);
    if (ctx_.chat_poll) ctx_.chat_poll();
    // load(false) below leads to got(), which arms a new timer. If the waiting one were left, it
    // would start a second chain of refreshes beside it.
    if (!list_state_.job.empty()) after_cancel(list_state_.job);
    list_state_.job.clear();
    load(false);
}

// ----- The screenshot -----

void SupportChatWindow::drop_picture() {
    // Hides the bar without destroying it, so the next screenshot can reuse it.
    compose_.img.reset();
    bar_->pack_forget();
}

void SupportChatWindow::show_bar() {
    // Packing again while visible is skipped. "before" puts the bar directly above the text box,
    // although it was left unpacked when the rest was laid out.
    if (bar_->manager() == "pack") return;
    bar_->pack(Record{{"fill", "x"}, {"padx", 18}, {"before", box_->outer()}});
}

void SupportChatWindow::shot() {
    if (!ctx_.capture || !ctx_.main) {
        status("✗ Ekran şəkli alınmadı (ekran şəkli kitabxanası yoxdur)", COLOR_RED);
        return;
    }
    // The chat window would otherwise cover part of the main window in the picture.
    withdraw();
    // The events handled here may close the window: it is looked at again afterwards.
    const std::shared_ptr<bool> live = live_;
    // Handles pending events so that the hiding takes effect. The local copy of the flag stays
    // readable even if this destroys the window, and no member is touched after that unless it is
    // still true.
    ui::Tk::get().call({"update"});
    if (*live) after(SHOT_MS, [this] { grab(); });
}

// Runs SHOT_MS after the window was hidden. Failures are caught and shown in the status line, so
// the steps that bring the window back run either way.
void SupportChatWindow::grab() {
    try {
        ui::Window& w = *ctx_.main;
        const int x = w.root_x(), y = w.root_y();
        const platform::RgbImage picture = ctx_.capture(x, y, w.width(), w.height());
        std::string jpeg = chat_shot_jpeg(picture);
        const size_t size = jpeg.size();
        // Replaced only after the JPEG was made, so a failed second attempt keeps the earlier
        // picture. The size is read beforehand, since the move empties jpeg.
        compose_.img = std::move(jpeg);
        bar_label_->configure(Record{{"text", chat_shot_label(size)}});
        show_bar();
    } catch (const std::exception& e) {
        status(std::string("✗ Ekran şəkli alınmadı: ") + e.what(), COLOR_RED);
    }
    deiconify();
    lift();
    box_->focus();
}

}  // namespace varokan::app
