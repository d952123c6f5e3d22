/*
 * Builds and runs the window in which a quantity is typed against each line of a sale. The
 * constructor lays it out from the dialog's own copy of the sale, and every line adds its row to
 * entries at the same position. Typing and the fill buttons lead to recalc(), which passes the
 * typed texts to return_sum and puts either the amount or a red refusal on total_lbl. The widget
 * pointers these methods share are usable only while open() holds; close() clears them and then
 * tells the host.
 */
#include "app/screens/returns/partial_return_dialog.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/text_format.h"
#include "app/kits/widget_ref.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/returns/return_amounts.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/note_text.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

constexpr int GRAB_MS = 100;
constexpr int SIDE = 20;         // the elements' margin inside the card
constexpr int LIST_HEIGHT = 260;
constexpr int NAME_WRAP = 200;   // a long name wraps within its column
constexpr int COLUMN_WEIGHTS[] = {5, 2, 2, 2, 2};
const char* const HEADERS[] = {"Mal", "Çekdə", "Məbləğ", "Qaytarılır", ""};

}  // namespace

// A creation time that does not parse is shown as stored instead of being dropped.
std::string PartialReturnDialog::info_text(const Record& sale) {
    const std::string created = text_of(member(sale, "created_at"));
    const std::optional<TimePoint> at = parse_iso_local(created);
    return (at ? format_local(*at, "%d.%m.%Y %H:%M") : created) + "  •  " +
           text_of(member(sale, "cashier")) + "  •  " + text_of(member(sale, "payment_method")) +
           "  •  cəmi " + fmt_money(number_of(member(sale, "total")));
}

PartialReturnDialog::PartialReturnDialog(Host host, Record sale)
    : host_(std::move(host)), sale_(std::move(sale)) {
    build();
    // The timer gets the window pointer and not this, so it reads no member of a dialog that may
    // have ended within the 100 ms.
    ui::Toplevel* w = win;
    w->after(GRAB_MS, [w] {
        try {
            w->grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the dialog works without the grab.
        }
    });
}

// Destroys the window directly instead of through close(), so host_.closed is not called; closing_
// turns away a close() that the destruction might trigger.
PartialReturnDialog::~PartialReturnDialog() {
    closing_ = true;  // the window ending with its owner: nothing to give the focus back to
    if (open()) win->destroy();
}

// A set pointer alone is not enough, because the window can also go together with its owner. So it
// is checked against the owner with the saved path, and recalc(), the fill buttons and close() ask
// here first.
bool PartialReturnDialog::open() const {
    return win && ref_live(&host_.owner, WidgetRef{win, win_path_}) != nullptr;
}

void PartialReturnDialog::build() {
    Look& look = host_.ctx.look();
    win = host_.owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    // Saved while the window exists, and before the first recalc() below, which gives up at once
    // when open() is false.
    win_path_ = win->path();
    win->title("Çekdən qaytarma");
    win->transient(host_.owner);
    card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});

    heading = card->make<ui::Label>(
        Record{{"text", "↩  Çek № " + upper_ascii(text_of(member(sale_, "id")))},
               {"font", font_spec(18, true)},
               {"text_color", look._text()},
               {"anchor", "w"}});
    heading->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", pad(18, 0)}});
    info = card->make<ui::Label>(Record{{"text", info_text(sale_)},
                                        {"font", font_spec(12)},
                                        {"text_color", look._muted()},
                                        {"anchor", "w"}});
    info->pack(Record{{"anchor", "w"}, {"padx", SIDE}});

    list = card->make<ui::ScrollableFrame>(Record{
        {"fg_color", look._bg()}, {"corner_radius", 12}, {"height", LIST_HEIGHT}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", SIDE}, {"pady", pad(10, 6)}});
    // One uniform group makes Tk keep the widths in proportion to the weights, whatever the texts:
    // the name takes 5 of 13 parts, so a list 520 wide gives it 200 and each other column 80.
    for (int c = 0; c < 5; ++c)
        list->columnconfigure(c, Record{{"weight", COLUMN_WEIGHTS[c]}, {"uniform", "cols"}});

    // The amount label is made before the rows, which recompute it, and placed after them.
    total_lbl = card->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(16, true)}, {"text_color", COLOR_AMBER}});
    build_rows();

    reason_e = card->make<ui::Entry>(Record{{"placeholder_text", "Səbəb (istəyə bağlı)"},
                                            {"height", 36},
                                            {"corner_radius", 10},
                                            {"fg_color", look._bg()},
                                            {"border_color", look._border()},
                                            {"text_color", look._text()}});
    reason_e->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", pad(4, 6)}});
    total_lbl->pack(Record{{"anchor", "w"}, {"padx", SIDE}});
    recalc();
    build_buttons();

    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    // Escape and the close box both go through close(), so the grab is released and the host is
    // told either way.
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
}

// No line may be skipped here, since return_sum matches typed texts to sale lines by position
// alone. If items is not an array, only the headings appear and the sum is 0.
void PartialReturnDialog::build_rows() {
    Look& look = host_.ctx.look();
    for (int c = 0; c < 5; ++c) {
        auto* h = list->make<ui::Label>(Record{{"text", HEADERS[c]},
                                               {"font", font_spec(11)},
                                               {"text_color", look._muted()},
                                               {"anchor", "w"}});
        h->grid(Record{{"row", 0}, {"column", c}, {"sticky", "ew"}, {"padx", 6}, {"pady", pad(4, 2)}});
    }
    const Record& items = member(sale_, "items");
    if (!items.is_array()) return;
    int row = 1;
    for (const Record& line : items) {
        const auto cell = [&](const std::string& text, int size, bool bold, int column) {
            Record opts{{"text", text},
                        {"font", font_spec(size, bold)},
                        {"text_color", look._text()},
                        {"anchor", "w"}};
            if (column == 0) {
                opts["wraplength"] = NAME_WRAP;
                opts["justify"] = "left";
            }
            auto* l = list->make<ui::Label>(opts);
            Record where{{"row", row}, {"column", column}, {"sticky", "ew"}, {"padx", 6}};
            if (column == 0) where["pady"] = 3;
            l->grid(where);
        };
        cell(text_of(member(line, "name")), 13, true, 0);
        cell(fmt_qty(member(line, "quantity")), 12, false, 1);
        // The stored net if there is one, otherwise price times quantity. With a price of 2.50, 4
        // sold and a net of 9.00 it shows 9.00, not 10.00.
        cell(fmt_money(return_line_amount(line)), 12, false, 2);

        auto* entry = list->make<ui::Entry>(Record{{"height", 30},
                                                   {"width", 70},
                                                   {"corner_radius", 8},
                                                   {"justify", "right"},
                                                   {"fg_color", look._card()},
                                                   {"border_color", look._border()},
                                                   {"text_color", look._text()}});
        entry->insert("0", "0");
        entry->grid(Record{{"row", row}, {"column", 3}, {"sticky", "ew"}, {"padx", 6}});
        // Bound to the release because by then the key press has already changed the entry's text.
        entry->bind("<KeyRelease>", [this](const ui::Event&) {
            recalc();
            return ui::Flow::Go;
        });
        // Read before emplace_back below, so it is the index this row is about to get. The button
        // keeps the number and not a pointer to the pair, because the vector may move its pairs as
        // it grows.
        const size_t index = entries.size();
        auto* all = list->make<ui::Button>(Record{{"text", "hamısı"},
                                                  {"width", 60},
                                                  {"height", 28},
                                                  {"corner_radius", 8},
                                                  {"fg_color", look._card()},
                                                  {"hover_color", look._border()},
                                                  {"text_color", COLOR_BLUE},
                                                  {"font", font_spec(11)}},
                                           [this, index] { all_of(index); });
        all->grid(Record{{"row", row}, {"column", 4}, {"sticky", "ew"}, {"padx", 4}});
        all_buttons.push_back(all);
        entries.emplace_back(line, entry);
        ++row;
    }
}

void PartialReturnDialog::build_buttons() {
    Look& look = host_.ctx.look();
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", pad(8, 18)}});
    const Record plain{{"height", 40},
                       {"corner_radius", 12},
                       {"fg_color", look._bg()},
                       {"hover_color", look._border()}};
    Record opts = plain;
    opts["text"] = "Hamısını qaytar";
    opts["text_color"] = COLOR_AMBER;
    all_btn = row->make<ui::Button>(opts, [this] { select_all(); });
    opts = plain;
    opts["text"] = "Ləğv et";
    opts["text_color"] = look._text();
    cancel_btn = row->make<ui::Button>(opts, [this] { close(); });
    confirm_btn = row->make<ui::Button>(Record{{"text", "↩  Qaytar"},
                                               {"height", 40},
                                               {"corner_radius", 12},
                                               {"fg_color", COLOR_RED},
                                               {"hover_color", "#dc2626"},
                                               {"font", font_spec(14, true)}},
                                        [this] { confirm(); });
    all_btn->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", pad(0, 4)}});
    cancel_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", 4}});
    confirm_btn->grid(Record{{"row", 0}, {"column", 2}, {"sticky", "ew"}, {"padx", pad(4, 0)}});
    for (int c = 0; c < 3; ++c) row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "buttons"}});
}

std::vector<std::string> PartialReturnDialog::typed_texts() const {
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const auto& [line, entry] : entries) texts.push_back(entry->get());
    return texts;
}

// Each line gives back its share of the line amount: with 9.00 for 4 sold, typing 1 adds 9.00 × 1
// / 4 = 2.25. A single row that is not a number, is negative or exceeds the sold quantity by more
// than RETURN_QTY_SLACK voids the whole sum.
std::optional<double> PartialReturnDialog::recalc() {
    if (!open()) return std::nullopt;
    const std::optional<double> sum = return_sum(member(sale_, "items"), typed_texts());
    if (!sum) {
        show_refusal("✗ Say düzgün deyil");
        return std::nullopt;
    }
    // The colour is set along with the text because an earlier refusal may have left the label
    // red.
    total_lbl->configure(Record{{"text", return_amount_text(*sum)}, {"text_color", COLOR_AMBER}});
    return sum;
}

void PartialReturnDialog::show_refusal(const std::string& text) {
    total_lbl->configure(Record{{"text", text}, {"text_color", COLOR_RED}});
}

// whole_qty_text keeps the compact form only if it reads back as the sold quantity within the
// slack, and otherwise tries more digits, so that the filled text passes the check in return_sum.
void PartialReturnDialog::all_of(size_t row) {
    if (!open() || row >= entries.size()) return;
    auto& [line, entry] = entries[row];
    // The erase comes first: 2 inserted before a remaining 0 would read as 20. Text set by code
    // sends no key release, hence the explicit recalc().
    entry->erase("0");
    entry->insert("0", whole_qty_text(line));
    recalc();
}

void PartialReturnDialog::select_all() {
    if (!open()) return;
    for (auto& [line, entry] : entries) {
        entry->erase("0");
        entry->insert("0", whole_qty_text(line));
    }
    recalc();
}

// closing_ stops a nested call while the window is being destroyed. The parts are forgotten before
// the host hears of it, so a callback that looks at the dialog finds open() false and no dangling
// pointers.
void PartialReturnDialog::close() {
    if (!open() || closing_) return;
    closing_ = true;
    win->release_and_destroy();
    forget_parts();
    closing_ = false;
    if (host_.closed) host_.closed();
}

// In Tk the child widgets end with their window, so the pointers to them must go at the same time;
// host_ and sale_ stay.
void PartialReturnDialog::forget_parts() {
    win = nullptr;
    card = nullptr;
    heading = info = total_lbl = nullptr;
    list = nullptr;
    entries.clear();
    all_buttons.clear();
    reason_e = nullptr;
    all_btn = cancel_btn = confirm_btn = nullptr;
}

}  // namespace varokan::app
