/*
 * Lists products near or past their expiry date in a dialog and acts on the focused one. The
 * opener puts the panel under shared ownership, sets the preset variable and then builds the
 * window, which ends up calling `fill`. `fill` is the centre: it reads the preset, asks the store,
 * and rebuilds the row map and the table together. Opening or clearing a product finds it through
 * the table's focus and that map, and a change made there runs `fill` again. When the window ends,
 * `win` and `tree` become null, which `fill` tests before working.
 */
#include "app/screens/inventory/expiry_panel.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/inventory/expiry_rows.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/products/product_windows.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

constexpr int EXPIRY_GRAB_MS = 120;
constexpr int WIDTH = 1000, HEIGHT = 560;
// The information line wraps within the card, so that its hint is read to the end.
constexpr int INFO_WRAP = 930;

}  // namespace

std::shared_ptr<ExpiryPanel> ExpiryPanel::_expiry_panel(AppContext& ctx, std::optional<int> preset_days) {
    if (!ctx.shop_store()) return nullptr;
    // The constructor is private, which rules out `make_shared`; a shared owner must exist before
    // `build`, which calls `shared_from_this`.
    std::shared_ptr<ExpiryPanel> p(new ExpiryPanel(ctx));
    last_ = p;
    const int days = preset_days ? *preset_days : _exp_days(ctx);
    // This has to come before `build`: the header binds the selector to the variable by name, and
    // the first `fill` reads the preset from it.
    p->preset_var = std::make_unique<ui::Variable>(expiry_preset_label(days));
    p->one_shot_ = preset_days.has_value();
    try {
        p->build();
    } catch (const std::exception& e) {
        // No half-built panel stays open: the reason is shown instead.
        p->close();
        ctx.dialogs().error(TITLE, std::string("Siyahını oxumaq alınmadı:\n") + e.what());
        return nullptr;
    }
    return p;
}

void ExpiryPanel::build() {
    Look& look = ctx_.look();
    // Ending the window clears both pointers, so a late callback finds null in place of a widget
    // that is gone.
    win = held_.open(ctx_, TITLE, shared_from_this(), [this] {
        win = nullptr;
        tree = nullptr;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    build_header(card);
    info = card->make<ui::Label>(Record{{"text", ""},
                                        {"font", font_spec(12)},
                                        {"text_color", look._muted()},
                                        {"anchor", "w"},
                                        {"justify", "left"},
                                        {"wraplength", INFO_WRAP}});
    info->pack(Record{{"fill", "x"}, {"padx", 18}});
    // The buttons go in before the body so that they keep their place in a short window.
    build_buttons(card);
    auto* body = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 18}, {"pady", 8}});
    auto [frame, table] = ctx_.tables()._fast_table(body, expiry_panel_columns(), "browse");
    tree = table;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 6}, {"pady", 6}});
    tree->call("tag", {"configure", "old", "-foreground", COLOR_RED});
    tree->call("tag", {"configure", "near", "-foreground", COLOR_AMBER});
    tree->bind("<Double-1>", [this](const ui::Event&) {
        open_sel();
        return ui::Flow::Go;
    });
    // Window, table, information label and preset must exist by now. A store error thrown here
    // reaches the opener, which closes the panel and shows the reason.
    fill();
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    grab_later(win, EXPIRY_GRAB_MS);
}

void ExpiryPanel::build_header(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* head = card->make<ui::Frame>(transparent());
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 4})}});
    head->make<ui::Label>(
            Record{{"text", "⏰  Son istifadə tarixi"}, {"font", font_spec(20, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    Record labels = Record::array();
    for (const auto& preset : EXPIRY_PRESETS()) labels.push_back(preset.first);
    presets = head->make<ui::SegmentedButton>(Record{{"values", labels}, {"variable", preset_var->name()}},
                                              [this](const std::string&) { fill(); });
    presets->pack(Record{{"side", "right"}});
}

void ExpiryPanel::build_buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(transparent());
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}, {"pady", Record::array({4, 16})}});
    // A width of 0 leaves the option out, so the button takes its default width.
    const auto plain = [&](const std::string& text, ui::Callback cmd, const Record& place, int width) {
        Record options{{"text", text},           {"height", 42},
                       {"corner_radius", 12},    {"fg_color", look._bg()},
                       {"hover_color", look._border()}, {"text_color", look._text()}};
        if (width > 0) options["width"] = width;
        auto* b = bar->make<ui::Button>(options, std::move(cmd));
        b->pack(place);
        return b;
    };
    bar->make<ui::Button>(Record{{"text", "✎  Malı aç / tarixi dəyiş"},
                                 {"height", 42},
                                 {"corner_radius", 12},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { open_sel(); })
        ->pack(Record{{"side", "left"}});
    plain("Tarixi sil", [this] { clear_sel(); }, Record{{"side", "left"}, {"padx", 8}}, 0);
    // Without the inventory view among the allowed ones the button is not made and `writeoff_btn`
    // stays null, so users of that pointer must test it.
    const std::vector<std::string> views = ctx_._allowed_views();
    if (std::find(views.begin(), views.end(), "inventory") != views.end())
        writeoff_btn = plain("📋  Silinmə aktı", [this] { writeoff_jump(); }, Record{{"side", "left"}}, 0);
    plain("Bağla", [this] { close(); }, Record{{"side", "right"}}, 90);
}

void ExpiryPanel::fill() {
    StoreInterface* store = ctx_.shop_store();
    // A save in the product card can call this after the panel was closed; it then ends without
    // reading the store or saving the preset.
    if (!win || !store || !tree || !ui::window_exists(tree->path())) return;
    const int d = expiry_preset_days(preset_var->get());
    // The one-shot flag holds back the first save of the preset and is then dropped. Negative
    // presets are not saved either: 7 writes "7", -1 writes nothing.
    if (d >= 0 && !one_shot_) ctx_._set_meta(EXPIRY_DAYS_KEY, std::to_string(d));
    one_shot_ = false;
    // A preset of -1 asks the store for 0 days and then removes the rows whose `left` is 0 or
    // more, so -2 stays and 0 goes. A preset of 7 asks for 7 days and keeps the whole answer.
    Records items = store->expiring_products(std::max(d, 0));
    if (d < 0)
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const Record& it) { return number_of(member(it, "left")) >= 0; }),
                    items.end());
    // Map and table are filled from the same items, so an id focused in the table can be found in
    // the map. Pointers handed out by `focused` are void after this.
    row_map.clear();
    std::vector<TableRow> rows;
    for (const Record& item : items) {
        row_map[text_of(member(item, "id"))] = item;
        rows.push_back(expiry_panel_row(item));
    }
    TableKit::_tree_fill(*tree, rows);
    info->configure(Record{{"text", expiry_panel_info(items)}});
}

const Record* ExpiryPanel::focused() const {
    if (!tree || !ui::window_exists(tree->path())) return nullptr;
    const auto found = row_map.find(tree->focus_item());
    return found == row_map.end() ? nullptr : &found->second;
}

void ExpiryPanel::open_sel() {
    const Record* item = focused();
    const auto& form = product_windows().product_form;
    if (!item || !form) return;
    // The form may stay open longer than the panel; the weak pointer neither keeps the panel alive
    // nor lets a later save reach a dead one.
    std::weak_ptr<ExpiryPanel> weak = weak_from_this();
    form(text_of(member(*item, "id")), [weak](const std::string&) {
        if (auto p = weak.lock()) p->fill();
    });
}

void ExpiryPanel::clear_sel() {
    const Record* item = focused();
    StoreInterface* store = ctx_.shop_store();
    if (!item || !store) return;
    // The entry is copied: the refill below replaces the row map.
    const std::string pid = text_of(member(*item, "id")), name = text_of(member(*item, "name"));
    // The panel may be closed while the question is open; this owner keeps the object valid
    // through the last `fill`.
    std::shared_ptr<ExpiryPanel> keep = shared_from_this();
    if (!ctx_.dialogs().ask_yes_no("Son tarix", "\"" + name + "\" — son tarix silinsin (izlənməsin)?")) return;
    // An empty text takes the date away. The audit entry follows the update, so an update that
    // throws leaves no entry.
    store->update_product(pid, Record{{"expiry", ""}});
    store->audit("Son tarix silindi", name);
    fill();
}

void ExpiryPanel::writeoff_jump() {
    close();
    ctx_._navigate("inventory");
}

// Escape, the close button, the jump to the stock screen and a failed opening come through here to
// end the window.
void ExpiryPanel::close() { held_.close(); }

}  // namespace varokan::app
