#include "app/screens/remote_help/consent_dialog.h"

#include <exception>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/cards.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/remote_help/remote_help_texts.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace texts = remote_help_texts;

ConsentDialog::ConsentDialog(ui::Widget* owner, Look& look, const remote_help::DeskRequest& info, Answer ok,
                             Answer no, Audit audit, int seconds)
    : ui::Toplevel(owner), info_(info), ok_(std::move(ok)), no_(std::move(no)), audit_(std::move(audit)),
      left_(seconds) {
    try {
        if (auto* main = dynamic_cast<ui::Window*>(owner)) main->deiconify();
        owner->lift();
    } catch (const std::exception&) {
        // A window manager that refuses leaves the dialog to show by itself.
    }
    title("Qoşulma sorğusu");
    resizable(false, false);
    attribute("-topmost", true);
    ui::Widget* card = build(look);
    protocol_close([this] { fin(false); });
    tick();
    // As tall as its lines need: a long name or a large font wraps them.
    DialogKit::_fit_dialog(this, card, WIDTH);
    after(FOCUS_MS, [this] {
        lift();
        focus_force();
    });
}

ui::Widget* ConsentDialog::build(Look& look) {
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    const auto line = [&](const std::string& text, int size, bool bold, const std::string& color, Record pady) {
        auto* l = card->make<ui::Label>(Record{{"text", text},
                                               {"font", font_spec(size, bold)},
                                               {"text_color", color},
                                               {"justify", "center"},
                                               {"wraplength", WIDTH - 64}});
        l->pack(Record{{"pady", std::move(pady)}});
        return l;
    };
    line("🔔  Varokan mütəxəssisi qoşulmaq istəyir", 17, true, look._text(), Record::array({20, 6}));
    line(info_.name.empty() ? "Varokan" : info_.name, 15, true, COLOR_EMERALD, 0);
    const std::string from = texts::pretty_id(info_.from);
    line("Sorğu göndərən ID: " + (from.empty() ? std::string("—") : from) + "\n(zəng edən şəxslə yoxlayın)", 12, false,
         look._text(), Record::array({4, 0}));
    line("Qəbul etsəniz, ekranınızı görəcək və siçan / klaviaturanı idarə edəcək.\n"
         "«Dayandır» ilə istənilən an bağlaya bilərsiniz.",
         12, false, look._muted(), Record::array({8, 0}));
    cnt_ = line("", 11, false, look._muted(), Record::array({4, 0}));
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 24}, {"pady", Record::array({14, 18})}});
    for (int c = 0; c < 2; ++c) row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "rd_ask"}});
    _btn2(look, row, "✖  Rədd et", [this] { fin(false); }, 46)
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 6})}});
    row->make<ui::Button>(Record{{"text", "✓  Qəbul et"},
                                 {"height", 46},
                                 {"corner_radius", 12},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER},
                                 {"font", font_spec(14, true)}},
                          [this] { fin(true); })
        ->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({6, 0})}});
    return card;
}

void ConsentDialog::fin(bool accept) {
    if (done_) return;
    done_ = true;
    (accept ? ok_ : no_)();
    try {
        audit_(texts::answer_details(accept, info_.name));
    } catch (const std::exception&) {
        // The answer stands without its journal row.
    }
    // Ended from the event loop: the button whose command runs here belongs to the dialog.
    withdraw();
    after(0, [this] { destroy(); });
}

void ConsentDialog::tick() {
    if (done_) return;
    if (--left_ <= 0) {
        fin(false);
        return;
    }
    cnt_->configure(Record{{"text", texts::countdown_text(left_)}});
    after(TICK_MS, [this] { tick(); });
}

}  // namespace varokan::app
