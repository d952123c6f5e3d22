/*
 * Draws the hall editor into one box and rebuilds it whole after a change: the hall chips, the
 * table tiles of the chosen hall, then the action buttons. Halls and tables are read from the
 * store again on each draw, while the chosen hall's id sits in a HallChoice shared with the page's
 * factory. Button closures hold the editor weakly, so a late click on a closed page does nothing.
 * Changes to the store run inside store_refusal; a refusal is shown as a warning and leaves the
 * drawing as it was, a success leads to a redraw.
 */
#include "restaurant/screens/fo_setup/hall_editor.h"

#include <algorithm>
#include <limits>

#include "app/dialogs/dialogs_service.h"
#include "app/look/look.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/fo_setup/fo_setup_host.h"
#include "restaurant/screens/fo_setup/table_dialog.h"
#include "restaurant/store/restoran_interface.h"
#include "ui/button.h"
#include "ui/dropdown_menu.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::restaurant::fs {

namespace {

constexpr int COLUMNS = 6;
const char* const NO_HALL = "Əvvəlcə zal yaradın — məs. \"Əsas zal\", \"Teras\", \"VIP\".";
const Texts HALL_CHOICES = {"Əsas zal", "Teras", "VIP", "Bağ", "Al-apar"};

}  // namespace

// Takes one optional sign and then digits up to the end, so "+12" gives 12 and "-5" gives -5. An
// empty text, a bare sign, a space or a decimal point gives none.
std::optional<int64_t> whole_count(const std::string& text) {
    size_t at = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        at = 1;
    }
    if (at == text.size()) return std::nullopt;
    // The limit is checked before a digit is added, so the value can pass it once: 2147483646
    // followed by 9 becomes 21474836469, which 64 bits hold easily. Later digits are still checked
    // for being digits but no longer added.
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') return std::nullopt;
        // Far beyond any count the store takes: kept there rather than overflowing.
        if (value < std::numeric_limits<int32_t>::max()) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// A table "Stol 3" with 4 seats reads "Stol 3" over "4 yer"; for a cabin the second line is
// "Kabinet · 4 yer", and the dot is where fit_tile_text may break it.
std::string tile_text(const Record& table) {
    std::string second = text_of(member(table, "seats")) + " yer";
    if (text_of(member(table, "kind")) == "cabin") second = "Kabinet · " + second;
    return text_of(member(table, "name")) + "\n" + second;
}

// Works line by line: a line wider than `room` is cut at its first dot into two lines, the dot
// itself dropped, and a piece that is still too wide is elided. On a narrow tile "VIP" over
// "Kabinet · 8 yer" becomes the three lines "VIP", "Kabinet" and "8 yer". Measuring and eliding
// come in as functions, so the rule itself needs no window.
std::string fit_tile_text(const std::string& text, int room,
                          const std::function<int(const std::string&)>& width,
                          const std::function<std::string(const std::string&, int)>& elide) {
    const std::string dot = " · ";
    std::string out;
    auto put = [&](const std::string& line) {
        out += (out.empty() ? "" : "\n") + (width(line) <= room ? line : elide(line, room));
    };
    size_t start = 0;
    // With `<=` an empty text still gives one pass; after the last line `start` is one past the
    // size, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t at = line.find(dot);
        if (width(line) > room && at != std::string::npos) {
            put(line.substr(0, at));
            // Both `at` and size() count bytes, which matters because the dot takes more than one
            // byte in UTF-8.
            put(line.substr(at + dot.size()));
        } else {
            put(line);
        }
        start = end + 1;
    }
    return out;
}

namespace {

// Keeps the tile's text fitted to the tile's width whenever that changes.
void fit_to_width(ui::Button* tile, const std::string& text, const Record& font) {
    // The closure keeps the full text and fits from that, not from what the tile shows now, so a
    // tile that grows wider gets back the words it had lost.
    tile->bind(
        "<Configure>",
        [tile, text, font](const ui::Event& e) {
            // Worked out on each event, so that the measuring follows the tile's current scaling.
            const std::string f = ui::tk_font(ui::font_spec(font), tile->scaling());
            auto width = [&f](const std::string& t) {
                return std::stoi(ui::Tk::get().call({"font", "measure", f, t}));
            };
            auto elide = [&f](const std::string& t, int room) { return ui::elide_text(t, f, room); };
            // The same side room the button keeps around its text.
            const int pad = std::max(tile->px(6), tile->px(12) / 2 + tile->px(1));
            // A width of 100 with a pad of 12 leaves 76 pixels for the text; the floor of 1 covers
            // a tile narrower than its own padding.
            const std::string fit = fit_tile_text(text, std::max(e.width - 2 * pad, 1), width, elide);
            // Setting the text can make Tk lay the tile out again and send another Configure, so
            // an unchanged text is not set and the events die out.
            if (text_of(tile->cget("text")) != fit) tile->configure(Record{{"text", fit}});
            return ui::Flow::Go;
        },
        true);
}

}  // namespace

// Draws nothing yet. The box's path is kept as a separate string so that it can still be looked up
// after the widget itself is gone.
HallEditor::HallEditor(FoSetupHost& host, ui::Widget* box, std::shared_ptr<HallChoice> choice)
    : host_(host), box_(box), box_path_(box->path()), choice_(std::move(choice)) {}

// Asks Tk by path and leaves `box_` alone, as that pointer may name a widget already destroyed.
bool HallEditor::shown() const { return ui::Tk::get().call({"winfo", "exists", box_path_}) == "1"; }

void HallEditor::clear() {
    // The children are collected first, because destroying one may change the list being walked.
    std::vector<ui::Widget*> old;
    for (const auto& child : box_->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    // These point to widgets destroyed just above, so they must be emptied before the next draw
    // fills them.
    chips.clear();
    tiles.clear();
    grid = nullptr;
}

// May be called after the page has closed, for instance from the table dialog's callback, and then
// does nothing.
void HallEditor::_fs_draw_halls() {
    if (!shown()) return;
    clear();
    const Records halls = host_.rs().rs_halls();
    // Points into `halls`, so that list must stay unchanged until draw_actions has used the hall.
    const Record* hall = nullptr;
    for (const Record& h : halls)
        if (choice_->id && text_of(member(h, "id")) == *choice_->id) hall = &h;
    // No hall was chosen yet, or the chosen one has since been deleted: the first hall takes over,
    // or the choice is cleared when there are none. This comes before draw_chips, which reads the
    // choice to highlight a chip.
    if (!hall) {
        hall = halls.empty() ? nullptr : &halls.front();
        choice_->id =
            hall ? std::optional<std::string>(text_of(member(*hall, "id"))) : std::nullopt;
    }
    // Drawn even when no hall exists, because the "+ Zal" button sits in this row and is then the
    // only one on offer.
    draw_chips(halls);
    if (!hall) {
        box_->make<ui::Label>(Record{{"text", NO_HALL},
                                     {"font", F(13)},
                                     {"text_color", host_.look()._muted()},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", pad(16, 0)}});
        return;
    }
    draw_grid(text_of(member(*hall, "id")));
    draw_actions(*hall);
}

void HallEditor::draw_chips(const Records& halls) {
    const app::Look& look = host_.look();
    const std::string raise = host_.raise();
    auto* row = box_->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}});
    std::weak_ptr<HallEditor> weak = weak_from_this();
    for (const Record& h : halls) {
        const std::string id = text_of(member(h, "id"));
        // An unset choice equals no id, so no chip is highlighted then.
        const bool on = choice_->id == id;
        auto* chip = row->make<ui::Button>(Record{{"text", text_of(member(h, "name"))},
                                                  {"width", 10},
                                                  {"height", 34},
                                                  {"corner_radius", 17},
                                                  {"font", F(13, on ? "bold" : "normal")},
                                                  {"fg_color", on ? raise : "transparent"},
                                                  {"hover_color", raise},
                                                  {"text_color", on ? ACCENT : look._muted()}},
                                           [weak, id] {
                                               auto self = weak.lock();
                                               if (!self) return;
                                               // The captured id is read before the redraw, which
                                               // destroys this very chip and its closure; `self` is
                                               // local and lasts until the call ends.
                                               self->choice_->id = id;
                                               self->_fs_draw_halls();
                                           });
        chip->pack(Record{{"side", "left"}, {"padx", Record::array({0, 4})}});
        chips.push_back(chip);
    }
    row->make<ui::Button>(Record{{"text", "+ Zal"},
                                 {"width", 10},
                                 {"height", 34},
                                 {"corner_radius", 17},
                                 {"font", F(13)},
                                 {"fg_color", "transparent"},
                                 {"border_width", 1},
                                 {"border_color", look._border()},
                                 {"hover_color", raise},
                                 {"text_color", ACCENT}},
                          [weak] {
                              if (auto self = weak.lock()) self->_fs_new_hall();
                          })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
}

void HallEditor::draw_grid(const std::string& hall_id) {
    const app::Look& look = host_.look();
    const std::string raise = host_.raise();
    grid = box_->make<ui::Frame>(TRANSPARENT);
    grid->pack(Record{{"fill", "x"}, {"pady", pad(16, 0)}});
    // The shared uniform group keeps the columns equally wide whatever their tiles say, so a hall
    // with a single table shows it at a sixth of the width.
    for (int c = 0; c < COLUMNS; ++c)
        grid->columnconfigure(c, Record{{"weight", 1}, {"uniform", "tiles"}});
    const Records tables = host_.rs().rs_tables(hall_id);
    std::weak_ptr<HallEditor> weak = weak_from_this();
    for (size_t i = 0; i < tables.size(); ++i) {
        const Record t = tables[i];
        const bool cabin = text_of(member(t, "kind")) == "cabin";
        auto* tile =
            grid->make<ui::Button>(Record{{"text", tile_text(t)},
                                          {"height", 64},
                                          {"corner_radius", 12},
                                          {"font", F(13)},
                                          {"border_width", 1},
                                          {"text_color", look._text()},
                                          {"hover_color", look._border()},
                                          {"fg_color", cabin ? raise : look._bg()},
                                          {"border_color", cabin ? ACCENT : look._border()}},
                                   [weak, hall_id, t] {
                                       if (auto self = weak.lock())
                                           self->_fs_table_dialog(hall_id, t);
                                   });
        fit_to_width(tile, tile_text(t), F(13));
        // Fills row by row in the store's order: the tile with i = 6 opens row 1 at column 0, and
        // i = 13 lands in row 2, column 1.
        tile->grid(Record{{"row", static_cast<int>(i / COLUMNS)},
                          {"column", static_cast<int>(i % COLUMNS)},
                          {"sticky", "ew"},
                          {"padx", 4},
                          {"pady", 4}});
        tiles.push_back(tile);
    }
    if (tables.empty())
        grid->make<ui::Label>(Record{{"text", "Bu zalda stol yoxdur"},
                                     {"font", F(13)},
                                     {"text_color", look._muted()},
                                     {"anchor", "w"}})
            ->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", COLUMNS}, {"sticky", "w"}});
}

void HallEditor::draw_actions(const Record& hall) {
    RsWidgets w = host_.widgets();
    auto* row = box_->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"pady", pad(14, 0)}});
    const std::string id = text_of(member(hall, "id"));
    std::weak_ptr<HallEditor> weak = weak_from_this();
    // Each button runs `act` on the editor while it lives.
    auto on = [weak](auto act) {
        // The handlers take the id or the hall by reference to what `run` holds, so that value
        // stays good until the handler returns, even past a redraw.
        return [weak, act] {
            // Copied first: a redraw ends this button and the closure with it.
            auto run = act;
            if (auto self = weak.lock()) run(*self);
        };
    };
    // Null stands in for the table's record, as there is no table yet; the cabin button also names
    // the kind.
    w._accent_btn(row, "+ Stol", on([id](HallEditor& e) { e._fs_table_dialog(id, nullptr); }),
                  Record{{"width", 100}})
        ->pack(Record{{"side", "left"}});
    w._ghost_btn(row, "+ Kabinet",
                 on([id](HallEditor& e) { e._fs_table_dialog(id, nullptr, "cabin"); }), "",
                 Record{{"width", 110}})
        ->pack(Record{{"side", "left"}, {"padx", 8}});
    w._ghost_btn(row, "Bir neçə stol…", on([id](HallEditor& e) { e._fs_bulk(id); }), "",
                 Record{{"width", 130}})
        ->pack(Record{{"side", "left"}});
    // Packed from the right edge inwards, so this button ends up outermost and the rename button
    // to its left.
    w._ghost_btn(row, "Zalı sil", on([hall](HallEditor& e) { e._fs_del_hall(hall); }), BRICK,
                 Record{{"width", 90}})
        ->pack(Record{{"side", "right"}});
    w._ghost_btn(row, "Adını dəyiş", on([hall](HallEditor& e) { e._fs_new_hall(hall); }), "",
                 Record{{"width", 110}})
        ->pack(Record{{"side", "right"}, {"padx", 8}});
}

// Serves creating and renaming alike: a record object means a rename, which starts from the old
// name and offers no ready names, while anything else starts empty with HALL_CHOICES.
void HallEditor::_fs_new_hall(const Record& hall) {
    const bool renaming = hall.is_object();
    // Keeps the editor alive until this method returns, even if the screen lets go of it while the
    // question is open.
    const std::shared_ptr<HallEditor> keep = shared_from_this();
    const std::optional<std::string> answer =
        host_.ask("Zal", "Zalın adı", renaming ? text_of(member(hall, "name")) : std::string(),
                  renaming ? Texts{} : HALL_CHOICES);
    // A cancelled question and an empty name both end here quietly; the answer comes trimmed, so a
    // name of spaces counts as empty.
    if (!answer || answer->empty()) return;
    const Record hid = renaming ? member(hall, "id") : Record(nullptr);
    std::string id;
    // store_refusal returns just the refusal's text, so the saved hall's id leaves the lambda
    // through `id`, which is used only when nothing was refused.
    const std::optional<std::string> refusal =
        fo::store_refusal([&] { id = host_.rs().rs_save_hall(*answer, hid); });
    if (refusal) {
        host_.dialogs().warning("Zal", *refusal);
        return;
    }
    // Choosing the saved hall before the redraw brings a new hall up at once.
    choice_->id = id;
    _fs_draw_halls();
}

void HallEditor::_fs_del_hall(const Record& hall) {
    const std::string id = text_of(member(hall, "id"));
    // Counted before asking, so the question can say how many tables go with the hall.
    const size_t count = host_.rs().rs_tables(id).size();
    const std::string question = "\"" + text_of(member(hall, "name")) + "\" və içindəki " +
                                 std::to_string(count) + " stol silinsin?";
    const std::shared_ptr<HallEditor> keep = shared_from_this();
    if (!host_.dialogs().ask_yes_no("Zal", question)) return;
    const std::optional<std::string> refusal =
        fo::store_refusal([&] { host_.rs().rs_delete_hall(id); });
    if (refusal) {
        host_.dialogs().warning("Zal", *refusal);
        return;
    }
    // The choice still names the deleted hall here; the redraw no longer finds it in the list and
    // moves to the first one left.
    _fs_draw_halls();
}

void HallEditor::_fs_bulk(const std::string& hall_id) {
    const std::shared_ptr<HallEditor> keep = shared_from_this();
    const std::optional<std::string> answer =
        host_.ask("Stollar", "Neçə stol əlavə olunsun? (adları: Stol 1, Stol 2 …)", "10",
                  Texts{"5", "10", "15", "20"});
    if (!answer || answer->empty()) return;
    // "5.5" gives none and stops at the hint below, while "0" or "-3" is a whole number and goes
    // on to the store.
    const std::optional<int64_t> count = whole_count(*answer);
    if (!count) {
        host_.dialogs().warning("Stollar", "Rəqəm yazın");
        return;
    }
    // Every refusal shows its own text: a count out of range, a hall gone meanwhile, or a
    // user without the right to change the floor.
    const std::optional<std::string> refusal =
        fo::store_refusal([&] { host_.rs().rs_add_tables(hall_id, *count); });
    if (refusal) {
        host_.dialogs().warning("Stollar", *refusal);
        return;
    }
    _fs_draw_halls();
}

void HallEditor::_fs_table_dialog(const std::string& hall_id, const Record& t,
                                  const std::string& kind) {
    std::weak_ptr<HallEditor> weak = weak_from_this();
    // The dialog is kept in `dialog_` past this call. Its callback holds the editor weakly, so it
    // neither prolongs the editor's life nor draws for one that is gone.
    dialog_ = TableDialog::open(host_, hall_id, t, kind, [weak] {
        if (auto self = weak.lock()) self->_fs_draw_halls();
    });
}

}  // namespace varokan::restaurant::fs
