/*
 * Lays out the remote help window once and then changes it in place as remote help moves on.
 * build() makes all the labels up front but leaves the ID and the note unpacked; show_id() packs
 * them, swaps the first pair of buttons for the second and refits the window. The close button
 * destroys the window itself, while the other buttons only call the functions in actions_. go_ and
 * id_shown_ record which of the two layouts is on screen.
 */
#include "app/screens/remote_help/remote_help_window.h"

#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/modal_window.h"
#include "app/kits/cards.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receipt/whatsapp.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// A grid cell of the button row: column 0 keeps 4 on its right, column 1 on its left.
Record cell(int column) {
    // The inner paddings of 4 and 4 add up to a gap of 8 between the two buttons, while the outer
    // edges stay flush with the row.
    return Record{{"row", 0},
                  {"column", column},
                  {"sticky", "ew"},
                  {"padx", column == 0 ? Record::array({0, 4}) : Record::array({4, 0})}};
}

// A filled button of the row, 42 high.
ui::Button* filled(ui::Widget* row, const std::string& text, const std::string& color, const std::string& hover,
                   int font_size, ui::Callback command) {
    return row->make<ui::Button>(Record{{"text", text},
                                        {"height", 42},
                                        {"corner_radius", 12},
                                        {"fg_color", color},
                                        {"hover_color", hover},
                                        {"font", font_spec(font_size, true)}},
                                 std::move(command));
}

}  // namespace

RemoteHelpWindow::RemoteHelpWindow(ui::Widget* owner, Look& look, Actions actions)
    : ui::Toplevel(owner), look_(look), actions_(std::move(actions)) {
    title("Uzaqdan kömək");
    transient(*owner);
    resizable(false, false);
    build();
    // The destroy is put off to the next turn of the event loop, because this handler still runs
    // on behalf of the window it would take away.
    bind("<Escape>", [this](const ui::Event&) {
        after(0, [this] { destroy(); });
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(this, WIDTH, HEIGHT);
    focus_after(this, FOCUS_MS);
}

void RemoteHelpWindow::build() {
    card_ = make<ui::Frame>(Record{{"fg_color", look_._card()}, {"corner_radius", 16}});
    ui::Frame* card = card_;
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(
            Record{{"text", "🖥  Uzaqdan kömək"}, {"font", font_spec(20, true)}, {"text_color", look_._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", Record::array({22, 0})}, {"pady", Record::array({18, 4})}});
    card->make<ui::Label>(
            Record{{"text",
                    "Varokan mütəxəssisi ekranınıza baxıb kömək edəcək.\n\n"
                    "🔒  Qoşulma yalnız SİZ ekranda çıxan pəncərədə «Qəbul et» basandan sonra başlayır.\n"
                    "⏹  İstədiyiniz an «Dayandır» basıb qoşulmanı bağlaya bilərsiniz."},
                   {"font", font_spec(13)},
                   {"text_color", look_._muted()},
                   {"justify", "left"},
                   {"wraplength", 460},
                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", Record::array({22, 0})}});
    auto* mid = card->make<ui::Frame>(Record{{"fg_color", look_._bg()}, {"corner_radius", 12}});
    mid->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({14, 0})}});
    status_ = mid->make<ui::Label>(Record{{"text", READY_TEXT},
                                          {"font", font_spec(13)},
                                          {"text_color", look_._text()},
                                          {"wraplength", 440},
                                          {"justify", "left"}});
    status_->pack(Record{{"anchor", "w"}, {"padx", Record::array({14, 0})}, {"pady", Record::array({12, 4})}});
    // Made here but not packed, so the status box shows no empty line of large type before
    // show_id() has something to put there.
    id_lbl_ = mid->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(34, true)}, {"text_color", COLOR_EMERALD}});
    mid->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 8}})->pack();
    btns_ = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    btns_->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({14, 18})}});
    // Equal weight shares out the spare width, and the common uniform group keeps both columns
    // equally wide however long either button's text is.
    for (int c = 0; c < 2; ++c) btns_->columnconfigure(c, Record{{"weight", 1}, {"uniform", "rd_btns"}});
    // Also left unpacked until show_id(); a text set earlier is kept by the label and appears with
    // it.
    note_ = card->make<ui::Label>(Record{{"text", ""},
                                         {"font", font_spec(12)},
                                         {"text_color", look_._muted()},
                                         {"wraplength", 460},
                                         {"justify", "left"}});
    first_buttons();
}

void RemoteHelpWindow::first_buttons() {
    _btn2(look_, btns_, "Bağla", [this] { after(0, [this] { destroy(); }); }, 42)->grid(cell(0));
    // Kept in go_ so that disable_go() can grey it out while the host connects.
    go_ = filled(btns_, "✓  İcazə ver", COLOR_EMERALD, COLOR_EMERALD_HOVER, 14, [this] { actions_.allow(); });
    go_->grid(cell(1));
}

void RemoteHelpWindow::set_status(const std::string& text, const std::string& color) {
    status_->configure(Record{{"text", text}, {"text_color", color}});
}

void RemoteHelpWindow::disable_go() {
    // go_ is null once show_id() has replaced the first buttons, so a late call does nothing.
    if (go_) go_->configure(Record{{"state", "disabled"}});
}

void RemoteHelpWindow::show_id(const std::string& pretty) {
    id_lbl_->configure(Record{{"text", pretty.empty() ? "—" : pretty}});
    // Packing and fitting happen only the first time; a later call with another ID just changes
    // the label's text and rebuilds the buttons.
    if (!id_shown_) {
        // Under the spacer at the foot of the status box, and the note under the buttons.
        id_lbl_->pack(Record{{"anchor", "w"}, {"padx", Record::array({14, 0})}});
        note_->pack(Record{{"anchor", "w"}, {"padx", Record::array({22, 0})}, {"pady", Record::array({0, 14})}});
        id_shown_ = true;
        fit();
    }
    set_status("✓ Uzaqdan kömək açıqdır. Sizin ID:", COLOR_EMERALD);
    // The pointers are collected first, since destroying a child while walking children() could
    // change the list under the loop.
    std::vector<ui::Widget*> old;
    for (const auto& child : btns_->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    // The button it pointed to has just been destroyed; a stale pointer would be used by the next
    // disable_go().
    go_ = nullptr;
    filled(btns_, "💬  WhatsApp-a göndər", WA_GREEN, "#1ebe57", 13, [this] { actions_.wa(); })->grid(cell(0));
    filled(btns_, "⏹  Dayandır", COLOR_RED, "#b91c1c", 14, [this] { actions_.stop(); })->grid(cell(1));
}

void RemoteHelpWindow::set_note(const std::string& text, const std::optional<std::string>& color) {
    // configure() gets only the options present here, so without a colour the note keeps the one
    // it had.
    Record options{{"text", text}};
    if (color) options["text_color"] = *color;
    note_->configure(options);
    // Before show_id() the note is not packed and takes no room, so there is nothing to fit yet.
    if (id_shown_) fit();
}

void RemoteHelpWindow::fit() {
    // Taller by the ID and the note's lines, which the first height would cut.
    DialogKit::_fit_dialog(this, card_, WIDTH);
}

void RemoteHelpWindow::show_stopped() {
    set_status("✓ Uzaqdan kömək dayandırıldı. Heç kim qoşula bilməz.", COLOR_EMERALD);
    // The delay of 900 ms leaves the message on screen long enough to be noticed.
    after(CLOSE_AFTER_STOP_MS, [this] { destroy(); });
}

}  // namespace varokan::app
