/*
 * Builds a modal child window that shows fixed-width text above a bar of buttons. The constructor
 * lays out the bar and the textbox, then calls set_actions with an empty list, so the window has
 * its close button before an owner adds anything. Owners fill it through set_text and set_actions,
 * which each replace what was there before. Escape, the window's close box and the close button
 * all end in close(), which also ends the object. a4_print_actions supplies the print buttons that
 * a viewer can put first in its list.
 */
#include "app/screens/stock_doc_view/doc_text_window.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/record.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/textbox.h"

namespace varokan::app {
namespace {

Record button_look(Look& look, const std::string& text, const std::string& color) {
    Record options{{"text", text},
                   {"width", 100},
                   {"height", 40},
                   {"corner_radius", 10},
                   {"font", font_spec(13, true)}};
    // A coloured button sets only its background and leaves the other colours to the widget's
    // defaults; a plain one needs the card, border and text colours of the look.
    if (!color.empty()) {
        options["fg_color"] = color;
        return options;
    }
    options.update({{"fg_color", look._card()},
                    {"hover_color", look._border()},
                    {"text_color", look._text()},
                    {"border_width", 1},
                    {"border_color", look._border()}});
    return options;
}

}  // namespace

DocTextWindow::DocTextWindow(ui::Widget* owner, Look& look, const std::string& title_text,
                             int width, int height)
    : ui::Toplevel(owner, Record{{"fg_color", look._bg()}}), look_(look) {
    title(title_text);
    transient(*owner->window());
    // The bar is packed before the body because pack hands out space in packing order: in a window
    // that is too small the text shrinks and the buttons stay visible.
    bar_ = make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar_->pack(
        Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", Record::array({10, 14})}});
    body = make<ui::Textbox>(Record{{"font", Record{{"family", "Noto Sans Mono"}, {"size", 11}}},
                                    {"wrap", "none"},
                                    {"fg_color", look._card()},
                                    {"text_color", look._text()},
                                    {"border_color", look._border()},
                                    {"border_width", 1}});
    body->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", Record::array({14, 0})}});
    set_actions({});
    bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    protocol_close([this] { close(); });
    DialogKit::_center_dialog(this, width, height);
    after(GRAB_MS, [this] {
        try {
            grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the window works without the grab.
        }
    });
}

void DocTextWindow::set_text(const std::string& text) {
    // A disabled Tk text ignores insertions and deletions from code as well, so the state goes to
    // normal for the change and back afterwards.
    body->configure(Record{{"state", "normal"}});
    body->erase("1.0", "end");
    body->insert("1.0", text);
    body->configure(Record{{"state", "disabled"}});
}

void DocTextWindow::set_actions(const std::vector<Action>& actions) {
    // The pointers are copied first, so the loop does not walk children() while its widgets are
    // being destroyed. A button of this bar must not call this directly from its own action, since
    // it would be destroyed while still running.
    std::vector<ui::Widget*> old;
    for (const auto& child : bar_->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    buttons.clear();
    for (const Action& action : actions) {
        auto* button =
            bar_->make<ui::Button>(button_look(look_, action.text, action.color), action.run);
        button->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
        buttons[action.text] = button;
    }
    auto* close_btn = bar_->make<ui::Button>(button_look(look_, "Bağla", ""), [this] { close(); });
    close_btn->pack(Record{{"side", "right"}});
    buttons["Bağla"] = close_btn;
}

void DocTextWindow::close() { release_and_destroy(); }

std::vector<DocTextWindow::Action> a4_print_actions(AppContext& ctx, std::function<void()> on_paper,
                                                    std::function<void()> on_a4) {
    // Only the exact text "1" puts the A4 page first; an unset value reads as "" and gives the
    // receipt text the first, coloured button.
    if (text_of(ctx._get_meta("a4_docs", "")) == "1")
        return {{"🖨  Çap (A4)", COLOR_EMERALD, std::move(on_a4)}, {"📃 Çek", "", std::move(on_paper)}};
    return {{"🖨  Çap", COLOR_EMERALD, std::move(on_paper)}, {"📄 A4", "", std::move(on_a4)}};
}

}  // namespace varokan::app
