// Quick search bound to an entry (the blank start screen's big one, or the popup's): a short
// wait after typing, then the grouped hits for the typed text listed in the results card.
#include "app/screens/home/blank_search.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/edition.h"
#include "app/screens/quick_search/qs_index.h"
#include "app/shell/menu_model.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// Keys that move about the entry or leave it: no search after them.
bool qs_navigation_key(const std::string& keysym) {
    static constexpr std::array<std::string_view, 10> KEYS = {
        "Up", "Down", "Return", "KP_Enter", "Escape", "F2", "Insert", "Prior", "Next", "Tab"};
    return std::find(KEYS.begin(), KEYS.end(), keysym) != KEYS.end();
}

// The state the entry's bindings share with the page for as long as the page lives.
struct QsState {
    AppContext* ctx = nullptr;
    std::shared_ptr<QuickSearch> qs;
    ui::Widget* list = nullptr;   // the results card
    ui::Widget* popup = nullptr;  // the popup holding the search, null on a page
    std::string job;              // the pending wait, "" when none
    std::optional<Records> sups;  // supplier balances, loaded at the first search
    std::vector<QsRow> rows;      // what the list shows now
};

// The product index of the window: one for the program, rebuilt when the list changes.
QsIndex& qs_index() {
    static QsIndex index;
    return index;
}

QsSources qs_sources(AppContext& ctx) {
    QsSources src;
    src.may_open = [&ctx](const std::string& view) { return ctx._may_open(view); };
    src.perm = [&ctx](const std::string& right) { return ctx._perm(right); };
    StoreInterface* store = ctx.shop_store();
    if (!store) return src;
    src.by_barcode = [store](const std::string& code) { return store->find_by_barcode(code); };
    src.suppliers = [store] { return store->list_suppliers(false, true); };
    src.customers = [store](const std::string& q, int limit) {
        const Record found = store->find_customers(q, limit);
        return found.is_array() ? Records(found.begin(), found.end()) : Records{};
    };
    src.receipts = [store](const std::string& q, int limit) {
        return store->list_receipts(nullptr, nullptr, q, limit);
    };
    src.menu = [&ctx] { return menu_sections(ctx.edition().NAV_SECTIONS, ctx._allowed_views()); };
    return src;
}

std::string qs_tag_color(Look& look, const std::string& tag) {
    if (tag == "red") return COLOR_RED;
    if (tag == "amb") return COLOR_AMBER;
    if (tag == "mut") return look._muted();
    if (tag == "acc") return look._accent();
    return look._text();
}

void qs_fill(QsState& s, const std::string& text) {
    while (!s.list->children().empty()) s.list->children().back()->destroy();
    Look& look = s.ctx->look();
    s.rows = _qs_results(text, s.ctx->shop_store(), qs_sources(*s.ctx), QsCache{qs_index(), s.sups});
    std::string group;
    for (const QsRow& r : s.rows) {
        if (r.grp != group && !r.grp.empty())
            s.list->make<ui::Label>(Record{{"text", r.grp},
                                           {"font", Record{{"size", 11}, {"weight", "bold"}}},
                                           {"text_color", look._muted()},
                                           {"anchor", "w"}})
                ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({8, 0})}});
        group = r.grp;
        auto* row = s.list->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 2}});
        row->make<ui::Label>(Record{{"text", r.title},
                                    {"font", Record{{"size", 14}}},
                                    {"text_color", qs_tag_color(look, r.tag)},
                                    {"anchor", "w"}})
            ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
        row->make<ui::Label>(Record{{"text", r.info},
                                    {"font", Record{{"size", 13}}},
                                    {"text_color", look._muted()}})
            ->pack(Record{{"side", "right"}});
    }
    if (s.rows.empty())
        s.list->make<ui::Label>(Record{{"text", "Heç nə tapılmadı"},
                                       {"font", Record{{"size", 14}}},
                                       {"text_color", look._muted()}})
            ->pack(Record{{"pady", 16}});
}

void qs_run(QsState& s) {
    s.job.clear();
    const std::string text = trim(s.qs->entry->get());
    if (text.empty()) {
        if (s.qs->on_empty) s.qs->on_empty();
        return;
    }
    if (s.qs->on_typing) s.qs->on_typing();
    qs_fill(s, text);
}

}  // namespace

std::shared_ptr<QuickSearch> _qs_build(AppContext& ctx, ui::Widget* parent, ui::Entry* entry) {
    return _qs_build_popup(ctx, parent, entry, nullptr);
}

std::shared_ptr<QuickSearch> _qs_build_popup(AppContext& ctx, ui::Widget* parent, ui::Entry* entry,
                                       ui::Widget* popup) {
    auto s = std::make_shared<QsState>();
    s->ctx = &ctx;
    s->popup = popup;
    s->qs = std::make_shared<QuickSearch>();
    s->qs->entry = entry;
    Look& look = ctx.look();
    s->list = parent->make<ui::Frame>(Record{{"fg_color", look._card()},
                                             {"corner_radius", 16},
                                             {"border_width", 1},
                                             {"border_color", look._border()}});
    s->list->pack(Record{{"fill", "both"}, {"expand", true}});
    // The bindings hold the state; the entry ends with the page, and its bindings with it.
    entry->bind(
        "<KeyRelease>",
        [s](const ui::Event& e) {
            if (qs_navigation_key(e.keysym)) return ui::Flow::Go;
            if (!s->job.empty()) s->qs->entry->after_cancel(s->job);
            s->job = s->qs->entry->after(QS_WAIT_MS, [s] { qs_run(*s); });
            return ui::Flow::Go;
        },
        true);
    // In the popup Escape is the popup's own: it closes it.
    if (popup) return s->qs;
    entry->bind(
        "<Escape>",
        [s](const ui::Event&) {
            if (!s->job.empty()) s->qs->entry->after_cancel(s->job);
            s->qs->entry->erase("0");
            qs_run(*s);
            return ui::Flow::Break;
        },
        true);
    return s->qs;
}

}  // namespace varokan::app
