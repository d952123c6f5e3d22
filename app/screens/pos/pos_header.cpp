// The header of the sale screen: one card across the top with the logo tile, the till's
// name and cashier over the sub line, the clock, the shortcut and fiscal buttons of
// their layouts and settings, the scan message, and the scan row: the scan and search
// entry that a barcode scanner types into, with its clear, sound and home buttons.
#include <algorithm>
#include <sstream>
#include <vector>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "ui/button.h"
#include "ui/content.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

// The look of the header's text buttons (shortcuts, gift sale, fiscal badge): card with
// the accent's text and a border of the accent mixed into the card.
Record accent_button(Look& look, const std::string& text, const std::string& acc) {
    return Record{{"text", text},
                  {"height", 40},
                  {"width", 10},
                  {"corner_radius", 10},
                  {"font", font_spec(13, true)},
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

// Where a header part's packing options are kept, to pack it again into a line.
const char* const HEAD_PACK = "head_pack";
// Marks the scan message among the header's parts.
const char* const HEAD_MSG = "head_msg";
// The room (logical px) kept on one line for the scan message, which wraps within it.
constexpr int MSG_ROOM = 300;
constexpr int MSG_WRAP = 280;

// Marks the till-mode bar among the header's parts.
const char* const HEAD_KIOSK = "head_kiosk";
// The narrowest the scan message wraps at (logical px).
constexpr int MSG_MIN = 160;
// The narrowest the scan entry is (logical px): room for a code and the placeholder's start.
constexpr int ENTRY_MIN = 300;
// The lines the scan message has: a longer message is cut to them.
constexpr int MSG_LINES = 2;

// Packs the header part `w` and notes it, with its options, on `line`.
void head_pack(ui::Widget* w, const Record& options, std::vector<ui::Widget*>& line) {
    w->attrs()[HEAD_PACK] = options;
    w->pack(options);
    line.push_back(w);
}

// Packs `items` again, in this order, into `master`; `at_edge`, when one of them, now
// stands at the card's left edge and keeps a margin from it.
void head_put(const std::vector<ui::Widget*>& items, ui::Widget* master, const ui::Widget* at_edge = nullptr) {
    for (ui::Widget* w : items) {
        Record o = w->attrs()[HEAD_PACK];
        o["in"] = master->path();
        if (w == at_edge) o["padx"] = Record::array({14, 0});
        w->pack(o);
    }
}

// The screen px `items` take side by side with their margins; the scan message (the
// label wrapping at its own width) is left out.
int line_width(const std::vector<ui::Widget*>& items) {
    int sum = 0;
    for (ui::Widget* w : items) {
        if (truth_of(member(w->attrs(), HEAD_MSG))) continue;
        const Record& pad = member(w->attrs()[HEAD_PACK], "padx");
        const double padx = pad.is_array() ? number_of(pad[0]) + number_of(pad[1]) : 2 * number_of(pad, 0.0);
        sum += w->req_width() + w->px(padx);
    }
    return sum;
}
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
    scan_._scan_error_code.clear();
    auto* head = container->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                   {"corner_radius", 14},
                                                   {"border_width", 1},
                                                   {"border_color", look._border()}});
    head->grid(Record{{"row", grid.top_row},
                      {"column", grid.c0},
                      {"columnspan", grid.ncol - grid.c0},
                      {"sticky", "ew"},
                      {"pady", Record::array({0, 12})}});
    PosPage::HeadLines& lines = page_->head_lines;
    lines = PosPage::HeadLines{};
    lines.head = head;
    // The line frames are made before the parts, so that parts put into them stand above
    // them.
    lines.first = head->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    lines.second = head->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    // The scan row is packed before the right group: it still stretches over the space
    // the groups leave, but on a narrow screen the right group gives way, never the entry
    // a scanner types into.
    _pos_head_identity(head);
    _pos_head_scan_row(head);
    _pos_head_right(head, acc);
    head->bind("<Configure>", [this, head](const ui::Event&) {
        if (PosPage* p = live_page(); p && p->head_lines.head == head) _pos_head_fit(head->width());
        return ui::Flow::Go;
    });
}

// The header's parts go on one line while it holds them with room for a scan message of
// two lines; on a narrower header the buttons at the right and the message go on a
// second line under the scan entry, so that no part is cut off at the right. There the
// logo tile, the one part without a use of its own, gives its room to the scan entry, and
// the till-mode bar goes to the second line too when the first cannot hold it and the
// second can. The lines are chosen anew whenever the header's width changes.
void SaleTill::_pos_head_fit(int width) {
    PosPage::HeadLines& lines = page_->head_lines;
    if (!lines.head || lines.second_items.empty()) return;
    const bool two = _pos_head_one_line_width() > width;
    if (two == lines.two) return;
    lines.two = two;
    std::vector<ui::Widget*> first = lines.first_items, second = lines.second_items;
    for (ui::Widget* w : first) w->pack_forget();
    for (ui::Widget* w : second) w->pack_forget();
    if (!two) {
        lines.first->pack_forget();
        lines.second->pack_forget();
        first.insert(first.end(), second.begin(), second.end());
        head_put(first, lines.head);
        page_->scan_msg->configure(Record{{"wraplength", MSG_WRAP}});
        return;
    }
    lines.first->pack(Record{{"side", "top"}, {"fill", "x"}, {"in", lines.head->path()}});
    lines.second->pack(Record{{"side", "top"}, {"fill", "x"}, {"pady", Record::array({0, 6})},
                              {"in", lines.head->path()}});
    first.erase(first.begin());  // the logo tile
    const auto bar = std::find_if(first.begin(), first.end(),
                                  [](ui::Widget* w) { return truth_of(member(w->attrs(), HEAD_KIOSK)); });
    const int msg = lines.head->px(MSG_MIN);
    if (bar != first.end() && line_width(first) > width && line_width(second) + msg + line_width({*bar}) <= width) {
        second.insert(second.begin(), *bar);  // outermost at the right of the second line
        first.erase(bar);
    }
    head_put(first, lines.first, first.front());
    head_put(second, lines.second);
    // On its own line the message wraps within what the buttons leave of it.
    const double scale = std::max(lines.head->scaling(), 0.1);
    const int room = static_cast<int>((width - line_width(second)) / scale) - 24;
    page_->scan_msg->configure(Record{{"wraplength", std::clamp(room, MSG_MIN, 2 * MSG_WRAP)}});
}

// The longest start of `text` that, with "…" after it, the message line shows within its
// lines at its wrap width; the whole text when it fits. A message is never cut at its
// start, which says what happened.
std::string SaleTill::_pos_msg_fit(const std::string& text) {
    PosPage* p = live_page();
    if (!p || !p->scan_msg || text.empty()) return text;
    ui::Widget* msg = p->scan_msg;
    const double scale = std::max(msg->scaling(), 0.1);
    const std::string font = ui::tk_font(ui::font_spec(font_spec(15, true)), scale);
    const int wrap = static_cast<int>(number_of(msg->cget("wraplength"), MSG_WRAP) * scale);
    const int room = MSG_LINES * ui::line_px(font) + 2;
    auto fits = [&](const std::string& t) { return ui::canvas_text_size(t, font, wrap, "right").second <= room; };
    if (fits(text)) return text;
    // Character starts, so that a cut never splits a letter.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    auto cut = [&](size_t n) {
        std::string t = text.substr(0, starts[n]);
        t.erase(t.find_last_not_of(" \t\r\n") + 1);
        return t + "…";
    };
    size_t lo = 0, hi = starts.size();  // cut(lo) fits or lo is 0; cut(hi) does not
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (fits(cut(mid)) ? lo : hi) = mid;
    }
    return cut(lo);
}

int SaleTill::_pos_head_one_line_width() {
    const PosPage::HeadLines& lines = page_->head_lines;
    std::vector<ui::Widget*> all = lines.first_items;
    all.insert(all.end(), lines.second_items.begin(), lines.second_items.end());
    return line_width(all) + lines.head->px(MSG_ROOM);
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
    std::vector<ui::Widget*>& line = p.head_lines.first_items;
    head_pack(logo, Record{{"side", "left"}, {"padx", Record::array({12, 10})}, {"pady", 10}}, line);
    logo->pack_propagate(false);
    auto* letters = logo->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    letters->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    letters->make<ui::Label>(Record{{"text", "V"}, {"font", font_spec(16, true)}, {"text_color", "white"}})
        ->pack(Record{{"side", "left"}});
    letters->make<ui::Label>(Record{{"text", "R"}, {"font", font_spec(16, true)}, {"text_color", COLOR_BRAND_LIGHT}})
        ->pack(Record{{"side", "left"}});

    auto* names = head->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    head_pack(names, Record{{"side", "left"}}, line);
    names
        ->make<ui::Label>(Record{{"text", host_.terminal_name() + " · " + _pos_who(ctx_.signed_in_user())},
                                 {"font", font_spec(17, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    p.pos_sub = names->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(11)}, {"text_color", look._muted()}, {"anchor", "w"}});
    p.pos_sub->pack(Record{{"anchor", "w"}});
    _pos_sub_refresh();
}

void SaleTill::_pos_head_right(ui::Frame* head, const std::string& acc) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    p.pos_clock = head->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(20, true)}, {"text_color", look._text()}});
    std::vector<ui::Widget*>& first = p.head_lines.first_items;
    std::vector<ui::Widget*>& second = p.head_lines.second_items;
    head_pack(p.pos_clock, at_right(Record::array({8, 14})), first);
    _pos_clock_tick();

    if (host_.kiosk())
        if (ui::Widget* bar = host_.kiosk_nav(head, false)) {
            bar->attrs()[HEAD_KIOSK] = true;
            head_pack(bar, Record{{"side", "right"}}, first);
        }

    if (!_pos_lay.empty()) {
        head_pack(head->make<ui::Button>(accent_button(look, "🏷  Qiymət yoxla  F3", acc), [this] { _price_check(); }),
                  at_right(4), second);
        head_pack(head->make<ui::Button>(accent_button(look, "📋  Mallar  F1", acc), [this] { _pos_products_dialog(); }),
                  at_right(Record::array({4, 0})), second);
    }

    p._fiscal_badge = nullptr;
    // No gift-sale button: a paid sale kept away from the fiscal register would let money
    // pass the register, so every sale takes the pay key's road.
    if (_fiscal_on()) {
        p._fiscal_badge = head->make<ui::Button>(accent_button(look, "🗎", acc), [this] { _fiscal_panel(); });
        _fiscal_badge_refresh();
        head_pack(p._fiscal_badge, at_right(Record::array({4, 0})), second);
    }

    // A long message wraps onto a second line rather than push the buttons out. The label
    // is two lines high from the start and keeps that height, so that no message makes
    // the header taller and pushes the panels under it down.
    const Record msg_font = font_spec(15, true);
    const double scale = std::max(head->scaling(), 0.1);
    const int two_lines = static_cast<int>(2 * ui::line_px(ui::tk_font(ui::font_spec(msg_font), scale)) / scale) + 2;
    p.scan_msg = head->make<ui::Label>(Record{{"text", ""},
                                              {"font", msg_font},
                                              {"height", two_lines},
                                              {"keep_height", true},
                                              {"anchor", "e"},
                                              {"justify", "right"},
                                              {"wraplength", MSG_WRAP},
                                              {"text_color", look._text()}});
    p.scan_msg->attrs()[HEAD_MSG] = true;
    head_pack(p.scan_msg, at_right(8), second);
}

// The entry and its buttons share one row frame, which takes the header's space left
// between the two groups. The buttons are packed before the entry, so that when the row
// is squeezed the entry gives up its stretch first and the buttons stay in view.
void SaleTill::_pos_head_scan_row(ui::Frame* head) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    auto* row = head->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    // 2 px above and below keep the card's border in view; the row's widgets add 8 more.
    head_pack(row, Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"pady", 2}}, p.head_lines.first_items);
    p.search_var = std::make_unique<ui::Variable>("");
    p.search_entry =
        row->make<ui::Entry>(Record{{"textvariable", p.search_var->name()},
                                    {"placeholder_text", "📷  Barkodu oxudun və ya mal adını yazın…   (F2)"},
                                    {"font", font_spec(14)},
                                    {"width", ENTRY_MIN},
                                    {"height", 46},
                                    {"corner_radius", 12},
                                    {"fg_color", look._bg()},
                                    {"border_color", COLOR_EMERALD},
                                    {"border_width", 2},
                                    {"text_color", look._text()}});
    _pos_head_bind_entry(p.search_entry);

    auto* clear = row->make<ui::Button>(square_button(look, "✕", font_spec(18, true), look._muted()),
                                        [this] { _pos_clear_search(); });
    auto* sound = row->make<ui::Button>(square_button(look, "🔔", font_spec(17), look._text()));
    sound->set_command([this, sound] { _alert_pick(sound); });
    if (!host_.kiosk() && ctx_.mode() != "restoran")
        row->make<ui::Button>(square_button(look, "🏠", font_spec(17), look._text()), [this] { _pos_go_home(); })
            ->pack(beside_entry(8));
    sound->pack(beside_entry(4));
    clear->pack(beside_entry(4));
    p.search_entry->pack(Record{{"side", "left"},
                                {"fill", "x"},
                                {"expand", true},
                                {"padx", Record::array({18, 4})},
                                {"pady", 8}});
}

// Typing redraws the tiles once the keys stop; Enter (either key) looks the text up and
// tells a scanner's code from typing by the keys' times; "*" asks for the quantity of
// the last cart line instead of being typed.
void SaleTill::_pos_head_bind_entry(ui::Entry* entry) {
    scan_._scan_watch_search(entry);
    entry->bind("<KeyRelease>", [this](const ui::Event& e) {
        scan_._on_search_key(e);
        return ui::Flow::Go;
    });
    for (const char* enter : {"<Return>", "<KP_Enter>"})
        entry->bind(enter, [this](const ui::Event&) {
            scan_._on_search_enter();
            return ui::Flow::Break;
        });
    for (const char* star : {"<asterisk>", "<KP_Multiply>"})
        entry->bind(star, [this](const ui::Event&) { return _pos_qty_last(); });
}

}  // namespace varokan::app
