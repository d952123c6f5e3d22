/*
 * Reads one product's ledger and lays it out as a name, a summary, an explanation when the stock
 * is negative, and a table. The store is read before the object exists, so a failed read leaves
 * nothing to undo. The summary, explanation and rows all come from that one record and therefore
 * agree with each other. The window is opened through held_, which also closes it, whether by the
 * button or by Escape.
 */
#include "app/screens/product_ledger/product_ledger_window.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/product_ledger/ledger_rows.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int GRAB_MS = 120;
constexpr int LEDGER_WIDTH = 1000, LEDGER_HEIGHT = 640;
// The texts wrap within the window's card, so that no line runs past its edge.
constexpr int WRAP = 940;

}  // namespace

std::shared_ptr<ProductLedgerWindow> ProductLedgerWindow::_product_ledger_window(AppContext& ctx,
                                                                                 const std::string& pid,
                                                                                 const std::string& name) {
    StoreInterface* store = ctx.shop_store();
    // Without a store the result is null and no message appears, unlike a failed read, which shows
    // its reason.
    if (!store) return nullptr;
    Record ledger;
    try {
        ledger = store->product_ledger(pid);
    } catch (const std::exception& e) {
        ctx.dialogs().error(ERROR_TITLE, std::string("Açılmadı: ") + e.what());
        return nullptr;
    }
    // A shared pointer must own the object before build runs, because build calls
    // shared_from_this, which throws on an object that has no such owner. For the same reason
    // build cannot move into the constructor.
    std::shared_ptr<ProductLedgerWindow> w(new ProductLedgerWindow(ctx));
    last_ = w;
    w->build(name, ledger);
    return w;
}

void ProductLedgerWindow::build(const std::string& name, const Record& ledger) {
    Look& look = ctx_.look();
    // The callback clears win and tree when the window goes, so that neither is left pointing at a
    // widget that went with it.
    win = held_.open(ctx_, name + " — malın hərəkəti", shared_from_this(), [this] {
        win = nullptr;
        tree = nullptr;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    // A long name wraps instead of widening the window: of the width of 1000, the card's padding
    // takes 20 and the label's 32, which leaves 948 for a wrap length of 940.
    card->make<ui::Label>(Record{{"text", "📦  " + name},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"},
                                 {"justify", "left"},
                                 {"wraplength", WRAP}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 0})}});
    const bool negative = ledger_negative(ledger);
    summary = card->make<ui::Label>(Record{{"text", ledger_summary(ledger)},
                                           {"font", font_spec(13, true)},
                                           {"text_color", negative ? COLOR_RED : look._muted()},
                                           {"anchor", "w"}});
    summary->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({2, 0})}});
    // The explanation is present under the same condition that colours the summary red, so the two
    // appear together; otherwise the explanation pointer stays null.
    if (const auto why = ledger_explanation(ledger)) {
        explanation = card->make<ui::Label>(Record{{"text", *why},
                                                   {"font", font_spec(12)},
                                                   {"text_color", look._text()},
                                                   {"anchor", "w"},
                                                   {"justify", "left"},
                                                   {"wraplength", WRAP}});
        explanation->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({4, 0})}});
    }
    // The bar goes in before the table so that it stays in view.
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 12}, {"pady", Record::array({0, 12})}});
    bar->make<ui::Button>(Record{{"text", "Bağla"},
                                 {"width", 110},
                                 {"height", 34},
                                 {"fg_color", look._bg()},
                                 {"text_color", look._text()},
                                 {"hover_color", look._border()}},
                          [this] { close(); })
        ->pack(Record{{"side", "right"}});
    auto [frame, table] = ctx_.tables()._fast_table(card, ledger_columns());
    tree = table;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 8}});
    const bool dark = look._is_dark();
    // The tag names must match those that ledger_rows puts on its rows, or the colours do not
    // apply. "neg" sets both background and foreground, with a separate pair for the dark look.
    tree->call("tag", {"configure", "neg", "-background", dark ? "#7f1d1d" : "#fde2e2", "-foreground",
                       dark ? "#ffffff" : "#9b1c1c"});
    // Only the text colour is set here, so rows of received goods keep the table's own background.
    tree->call("tag", {"configure", "in", "-foreground", COLOR_EMERALD});
    // The rows go in once, when the window is built; nothing here reads the store again, so later
    // movements show only in a newly opened window.
    TableKit::_tree_fill(*tree, ledger_rows(ledger));
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, LEDGER_WIDTH, LEDGER_HEIGHT);
    // The grab is requested last and with a delay of 120 ms, once the contents and the position
    // are set.
    grab_later(win, GRAB_MS);
}

// Only asks held_ to close; the pointers are cleared in the callback given to held_ when the
// window was opened, so that step is not repeated here.
void ProductLedgerWindow::close() { held_.close(); }

}  // namespace varokan::app
