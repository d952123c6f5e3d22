// The header of the sale screen: one card across the top with the logo tile, the till's
// name and cashier over the sub line, the clock, the shortcut, gift and fiscal buttons of
// their layouts and settings, the scan message, and the scan row: the scan and search
// entry that a barcode scanner types into, with its clear, sound and home buttons.
#include <sstream>

#include "app/colors.h"
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

Record font(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

// The look of the header's text buttons (shortcuts, gift sale, fiscal badge): card with
// the accent's text and a border of the accent mixed into the card.
Record accent_button(Look& look, const std::string& text, const std::string& acc) {
    return Record{{"text", text},
                  {"height", 40},
                  {"width", 10},
                  {"corner_radius", 10},
                  {"font", font(13, true)},
                  {"fg_color", look._card()},
                  {"hover_color", look._bg()},
                  {"text_color", acc},
                  {"border_width", 1},
                  {"border_color", look._tint(acc, 0.45)}};
}

// The look of the square buttons beside the scan entry.
Record square_button(Look& look, const std::string& text, const Record& f, const std::string& color) {
    return Record{{"text", text},
                  {"width", 46},
                  {"height", 46},
                  {"corner_radius", 12},
                  {"font", f},
                  {"fg_color", look._bg()},
                  {"hover_color", look._border()},
                  {"text_color", color},
                  {"border_width", 1},
                  {"border_color", look._border()}};
}

Record at_right(const Record& padx) { return Record{{"side", "right"}, {"padx", padx}}; }
Record beside_entry(int right) {
    return Record{{"side", "right"}, {"padx", Record::array({0, right})}, {"pady", 8}};
}

}  // namespace

std::string SaleTill::_pos_who(const Record& user) {
    std::string name = text_of(member(user, "full_name"));
    if (name.find_first_not_of(" \t") == std::string::npos) name = text_of(member(user, "username"));
    std::istringstream words(name);
    std::string word, last;
    while (words >> word) last = word;
    return last;
}

void SaleTill::_pos_build_header(ui::Frame* container, const PosGrid& grid, const std::string& acc) {
    Look& look = ctx_.look();
    _scan_error_code.clear();
    auto* head = container->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                   {"corner_radius", 14},
                                                   {"border_width", 1},
                                                   {"border_color", look._border()}});
    head->grid(Record{{"row", grid.top_row},
                      {"column", grid.c0},
                      {"columnspan", grid.ncol - grid.c0},
                      {"sticky", "ew"},
                      {"pady", Record::array({0, 12})}});
    // The scan row is packed before the right group: it still stretches over the space
    // the groups leave, but on a narrow screen the right group gives way, never the entry
    // a scanner types into.
    _pos_head_identity(head);
    _pos_head_scan_row(head);
    _pos_head_right(head, acc);
}

void SaleTill::_pos_head_identity(ui::Frame* head) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    auto* logo = head->make<ui::Frame>(Record{{"width", 40},
                                              {"height", 40},
                                              {"corner_radius", 10},
                                              {"fg_color", "#111311"},
                                              {"border_width", 1},
                                              {"border_color", "#2a2f2b"}});
    logo->pack(Record{{"side", "left"}, {"padx", Record::array({12, 10})}, {"pady", 10}});
    logo->pack_propagate(false);
    auto* letters = logo->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    letters->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    letters->make<ui::Label>(Record{{"text", "V"}, {"font", font(16, true)}, {"text_color", "white"}})
        ->pack(Record{{"side", "left"}});
    letters->make<ui::Label>(Record{{"text", "R"}, {"font", font(16, true)}, {"text_color", COLOR_BRAND_LIGHT}})
        ->pack(Record{{"side", "left"}});

    auto* names = head->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    names->pack(Record{{"side", "left"}});
    names
        ->make<ui::Label>(Record{{"text", host_.terminal_name() + " · " + _pos_who(ctx_.signed_in_user())},
                                 {"font", font(17, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    p.pos_sub = names->make<ui::Label>(
        Record{{"text", ""}, {"font", font(11)}, {"text_color", look._muted()}, {"anchor", "w"}});
    p.pos_sub->pack(Record{{"anchor", "w"}});
    _pos_sub_refresh();
}

void SaleTill::_pos_head_right(ui::Frame* head, const std::string& acc) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    p.pos_clock = head->make<ui::Label>(Record{{"text", ""}, {"font", font(20, true)}, {"text_color", look._text()}});
    p.pos_clock->pack(at_right(Record::array({8, 14})));
    _pos_clock_tick();

    if (host_.kiosk()) host_.kiosk_nav(head, false);

    if (!_pos_lay.empty()) {
        head->make<ui::Button>(accent_button(look, "🏷  Qiymət yoxla  F3", acc), [this] { _price_check(); })
            ->pack(at_right(4));
        head->make<ui::Button>(accent_button(look, "📋  Mallar  F1", acc), [this] { _pos_products_dialog(); })
            ->pack(at_right(Record::array({4, 0})));
    }

    p._fiscal_badge = nullptr;
    if (_fiscal_on()) {
        const std::string key = _gift_key();
        const std::string gift = "🎁  Hədiyyə et" + (key.empty() ? "" : "  " + _gift_key_label(key));
        head->make<ui::Button>(accent_button(look, gift, acc), [this] { _checkout(true); })
            ->pack(at_right(Record::array({4, 0})));
        p._fiscal_badge = head->make<ui::Button>(accent_button(look, "🧾", acc), [this] { _fiscal_panel(); });
        p._fiscal_badge->pack(at_right(Record::array({4, 0})));
        _fiscal_badge_refresh();
    }

    p.scan_msg = head->make<ui::Label>(
        Record{{"text", ""}, {"font", font(15, true)}, {"anchor", "e"}, {"text_color", look._text()}});
    p.scan_msg->pack(at_right(8));
}

// The entry and its buttons share one row frame, which takes the header's space left
// between the two groups. The buttons are packed before the entry, so that when the row
// is squeezed the entry gives up its stretch first and the buttons stay in view.
void SaleTill::_pos_head_scan_row(ui::Frame* head) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    auto* row = head->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    // 2 px above and below keep the card's border in view; the row's widgets add 8 more.
    row->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"pady", 2}});
    p.search_var = std::make_unique<ui::Variable>("");
    p.search_entry =
        row->make<ui::Entry>(Record{{"textvariable", p.search_var->name()},
                                    {"placeholder_text", "📷  Barkodu oxudun və ya mal adını yazın…   (F2)"},
                                    {"font", font(14)},
                                    {"height", 46},
                                    {"corner_radius", 12},
                                    {"fg_color", look._bg()},
                                    {"border_color", COLOR_EMERALD},
                                    {"border_width", 2},
                                    {"text_color", look._text()}});
    _pos_head_bind_entry(p.search_entry);

    auto* clear = row->make<ui::Button>(square_button(look, "✕", font(18, true), look._muted()),
                                        [this] { _pos_clear_search(); });
    auto* sound = row->make<ui::Button>(square_button(look, "🔔", font(17), look._text()));
    sound->set_command([this, sound] { _alert_pick(sound); });
    if (!host_.kiosk() && ctx_.mode() != "restoran")
        row->make<ui::Button>(square_button(look, "🏠", font(17), look._text()), [this] { _pos_go_home(); })
            ->pack(beside_entry(8));
    sound->pack(beside_entry(4));
    clear->pack(beside_entry(4));
    p.search_entry->pack(Record{{"side", "left"},
                                {"fill", "x"},
                                {"expand", true},
                                {"padx", Record::array({18, 4})},
                                {"pady", 8}});
}

// Typing redraws the tiles once the keys stop; Enter (either key) looks the text up; "*"
// asks for the quantity of the last cart line instead of being typed.
void SaleTill::_pos_head_bind_entry(ui::Entry* entry) {
    entry->bind("<KeyRelease>", [this](const ui::Event& e) {
        _on_search_key(e);
        return ui::Flow::Go;
    });
    for (const char* enter : {"<Return>", "<KP_Enter>"})
        entry->bind(enter, [this](const ui::Event&) {
            _on_search_enter();
            return ui::Flow::Break;
        });
    for (const char* star : {"<asterisk>", "<KP_Multiply>"})
        entry->bind(star, [this](const ui::Event&) { return _pos_qty_last(); });
}

}  // namespace varokan::app
