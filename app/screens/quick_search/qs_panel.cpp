// The quick search panel: its layout, its bindings and the handlers behind them.
#include "app/screens/quick_search/qs_panel.h"

#include <algorithm>
#include <memory>
#include <array>
#include <string_view>

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/quick_search/qs_actions.h"
#include "app/screens/quick_search/qs_card.h"
#include "app/screens/quick_search/qs_search.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr const char* QS_HINT =
    "↑↓ — seç   ·   Enter — aç   ·   F2 — malın kartı   ·   Insert — mal qəbuluna   ·   "
    "barkodu skan edin — mal dərhal tapılır";
constexpr const char* QS_PLACEHOLDER = "Mal, barkod, firma, müştəri, qaimə № və ya bölmə…";
constexpr const char* QS_HEAD = "g:";

bool is_header(const std::string& iid) { return iid.rfind(QS_HEAD, 0) == 0; }

Record card_frame_options(Look& look) {
    return Record{{"fg_color", look._card()},
                  {"corner_radius", 16},
                  {"border_width", 1},
                  {"border_color", look._border()}};
}

ui::Entry* build_search_bar(Look& look, ui::Widget* left) {
    auto* bar = left->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", 14},
                     {"pady", Record::array({14, 8})}});
    bar->columnconfigure(1, Record{{"weight", 1}});
    bar->make<ui::Label>(Record{{"text", "🔍"}, {"font", font_spec(20)}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"padx", Record::array({4, 8})}});
    auto* entry = bar->make<ui::Entry>(Record{{"height", 48},
                                              {"corner_radius", 12},
                                              {"font", font_spec(18)},
                                              {"border_width", 2},
                                              {"border_color", look._accent()},
                                              {"placeholder_text", QS_PLACEHOLDER}});
    entry->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}});
    bar->make<ui::Label>(Record{{"text", "Ctrl+F"}, {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->grid(Record{{"row", 0}, {"column", 2}, {"padx", Record::array({10, 4})}});
    return entry;
}

ListTable* build_table(AppContext& ctx, ui::Widget* left) {
    Look& look = ctx.look();
    const ColumnDefs cols = {{"t", "Ad", 380, "w", true}, {"i", "Məlumat", 230, "e", false}};
    auto [frame, tree] = ctx.tables()._fast_table(left, cols);
    frame->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}, {"padx", 14},
                       {"pady", Record::array({0, 6})}});
    tree->call("tag", {"configure", "red", "-foreground", COLOR_RED});
    tree->call("tag", {"configure", "amb", "-foreground", COLOR_AMBER});
    tree->call("tag", {"configure", "mut", "-foreground", look._muted()});
    tree->call("tag", {"configure", "acc", "-foreground", look._accent()});
    tree->call("tag", {"configure", "grp", "-foreground", look._muted(), "-background", look._bg(),
                       "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 9, true}, 1.0)});
    return tree;
}

// The key hints under the table, wrapped to the card's width rather than cut at its edge.
void build_hint(Look& look, ui::Widget* left) {
    auto* hint = left->make<ui::Label>(Record{{"text", QS_HINT},
                                              {"font", font_spec(12)},
                                              {"text_color", look._muted()},
                                              {"anchor", "w"},
                                              {"justify", "left"}});
    hint->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"padx", 16},
                      {"pady", Record::array({0, 10})}});
    auto last = std::make_shared<int>(0);
    left->bind(
        "<Configure>",
        [hint, left, last](const ui::Event& e) {
            const int wrap = static_cast<int>((e.width - left->px(40)) / std::max(0.1, left->scaling()));
            if (wrap > 0 && wrap != *last) {
                *last = wrap;
                hint->configure(Record{{"wraplength", wrap}});
            }
            return ui::Flow::Go;
        },
        true);
}

// The hit rows of the table in list order (headers left out).
Texts hit_ids(const ListTable& tree) {
    Texts ids;
    for (const std::string& iid : tree.items())
        if (!is_header(iid)) ids.push_back(iid);
    return ids;
}

const QsRow* payload_of(const QsState& st, const std::string& iid) {
    auto it = st.items.find(iid);
    return it == st.items.end() ? nullptr : &it->second;
}

std::vector<TableRow> table_rows(const std::vector<QsRow>& results) {
    std::vector<TableRow> rows;
    std::string last;
    for (const QsRow& r : results) {
        if (!r.grp.empty() && r.grp != last) {
            rows.push_back(TableRow{QS_HEAD + r.grp, Record::array({r.grp, ""}), Texts{"grp"}});
            last = r.grp;
        }
        rows.push_back(TableRow{r.iid, Record::array({r.title, r.info}),
                                r.tag.empty() ? Texts{} : Texts{r.tag}});
    }
    return rows;
}

void bind_entry(const std::shared_ptr<QsState>& st, ui::Entry* entry) {
    entry->bind(
        "<KeyRelease>",
        [st](const ui::Event& e) {
            qs_keys::changed(st, e.keysym);
            return ui::Flow::Go;
        },
        true);
    const std::array<std::pair<const char*, int>, 4> moves = {
        {{"<Down>", 1}, {"<Up>", -1}, {"<Next>", 5}, {"<Prior>", -5}}};
    for (const auto& [seq, d] : moves)
        entry->bind(seq, [st, d = d](const ui::Event&) {
            qs_keys::move(*st, d);
            return ui::Flow::Break;
        });
    const std::array<std::pair<const char*, const char*>, 4> acts = {
        {{"<Return>", "main"}, {"<KP_Enter>", "main"}, {"<F2>", "card"}, {"<Insert>", "recv"}}};
    for (const auto& [seq, which] : acts)
        entry->bind(seq, [st, which = std::string(which)](const ui::Event&) {
            qs_keys::act(st, which);
            return ui::Flow::Break;
        });
    if (st->popup) return;  // the popup's own Escape closes it
    entry->bind(
        "<Escape>",
        [st](const ui::Event&) {
            st->qs->entry->erase("0");
            qs_keys::run(st);
            return ui::Flow::Break;
        },
        true);
}

void bind_table(const std::shared_ptr<QsState>& st, ListTable* tree) {
    tree->bind(
        "<<TreeviewSelect>>",
        [st](const ui::Event&) {
            qs_keys::sel_changed(*st);
            return ui::Flow::Go;
        },
        true);
    tree->bind("<Double-1>", [st, tree](const ui::Event& e) {
        const std::string row = tree->identify("row", e.x, e.y);
        if (row.empty()) return ui::Flow::Go;
        qs_keys::act(st, "main");
        return ui::Flow::Break;
    });
    tree->bind("<Return>", [st](const ui::Event&) {
        qs_keys::act(st, "main");
        return ui::Flow::Break;
    });
}

}  // namespace

bool qs_navigation_key(const std::string& keysym) {
    static constexpr std::array<std::string_view, 10> KEYS = {
        "Up", "Down", "Return", "KP_Enter", "Escape", "F2", "Insert", "Prior", "Next", "Tab"};
    return std::find(KEYS.begin(), KEYS.end(), keysym) != KEYS.end();
}

ListTable* qs_tree(const QsState& st) {
    return st.tree && ui::window_exists(st.tree_path) ? st.tree : nullptr;
}

ui::Frame* qs_card_frame(const QsState& st) {
    return st.card && ui::window_exists(st.card_path) ? st.card : nullptr;
}

std::shared_ptr<QsState> qs_build_panel(AppContext& ctx, ui::Widget* parent, ui::Entry* entry,
                                        ui::Widget* popup) {
    Look& look = ctx.look();
    parent->columnconfigure(0, Record{{"weight", 3}, {"uniform", "qs"}});
    parent->columnconfigure(1, Record{{"weight", 2}, {"uniform", "qs"}});
    parent->rowconfigure(0, Record{{"weight", 1}});
    const int outer = popup ? 14 : 0;
    auto* left = parent->make<ui::Frame>(card_frame_options(look));
    left->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"},
                      {"padx", Record::array({outer, 8})}, {"pady", outer}});
    left->columnconfigure(0, Record{{"weight", 1}});
    left->rowconfigure(1, Record{{"weight", 1}});
    auto* card = parent->make<ui::Frame>(card_frame_options(look));
    card->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"},
                      {"padx", Record::array({8, popup ? 14 : 8})}, {"pady", outer}});
    if (entry)
        left->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 8}})
            ->grid(Record{{"row", 0}, {"column", 0}});
    else
        entry = build_search_bar(look, left);
    ListTable* tree = build_table(ctx, left);
    build_hint(look, left);

    auto st = std::make_shared<QsState>();
    st->ctx = &ctx;
    st->qs = std::make_shared<QuickSearch>();
    st->qs->entry = entry;
    st->tree = tree;
    st->tree_path = tree->path();
    st->card = card;
    st->card_path = card->path();
    st->popup = popup;
    st->popup_path = popup ? popup->path() : "";
    bind_entry(st, entry);
    bind_table(st, tree);
    _qs_card(*st, nullptr, true);
    return st;
}

namespace qs_keys {

void run(const std::shared_ptr<QsState>& st) {
    st->job.clear();
    ListTable* tree = qs_tree(*st);
    if (!tree) return;
    const std::string q = st->qs->entry->get();
    const bool blank = trim(q).empty();
    if (blank && st->qs->on_empty) {
        st->qs->on_empty();
        return;
    }
    if (!blank && st->qs->on_typing) st->qs->on_typing();
    if (!blank && !st->fresh) {
        st->sups.reset();
        st->fresh = true;
    }
    const std::vector<QsRow> results = _qs_search(*st, q);
    std::map<std::string, QsRow> items;
    for (const QsRow& r : results) items.emplace(r.iid, r);
    st->items = std::move(items);
    TableKit::_tree_fill(*tree, table_rows(results));
    const Texts ids = hit_ids(*tree);
    if (!ids.empty()) tree->select_only(ids.front());
    _qs_card(*st, ids.empty() ? nullptr : payload_of(*st, ids.front()), blank);
}

void changed(const std::shared_ptr<QsState>& st, const std::string& keysym) {
    if (qs_navigation_key(keysym)) return;
    ui::Entry* entry = st->qs->entry;
    if (!st->job.empty()) {
        try {
            entry->after_cancel(st->job);
        } catch (const std::exception&) {
            // the timer has already run
        }
    }
    std::weak_ptr<QsState> weak = st;
    st->job = entry->after(QS_WAIT_MS, [weak] {
        if (std::shared_ptr<QsState> s = weak.lock()) run(s);
    });
}

void move(QsState& st, int d) {
    ListTable* tree = qs_tree(st);
    if (!tree) return;
    const Texts ids = hit_ids(*tree);
    if (ids.empty()) return;
    auto at = std::find(ids.begin(), ids.end(), tree->focus_item());
    const int k = at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
    const int to = std::max(0, std::min(static_cast<int>(ids.size()) - 1, k + d));
    tree->select_only(ids[static_cast<size_t>(to)]);
}

void sel_changed(QsState& st) {
    ListTable* tree = qs_tree(st);
    if (!tree) return;
    const std::string iid = tree->focus_item();
    // A header keeps the card; so does a table left without a focus row by a refill (the
    // table tells of the selection it lost after the search drew its own card).
    if (iid.empty() || is_header(iid)) return;
    _qs_card(st, payload_of(st, iid), false);
}

void act(std::shared_ptr<QsState> st, std::string which) {
    ListTable* tree = qs_tree(*st);
    if (!tree) return;
    const QsRow* pl = payload_of(*st, tree->focus_item());
    if (!pl && !trim(st->qs->entry->get()).empty()) {
        run(st);
        if (!qs_tree(*st)) return;
        pl = payload_of(*st, tree->focus_item());
    }
    if (!pl) return;
    const QsRow hit = *pl;  // the action may search again and replace the items
    _qs_do(st, hit, which);
}

}  // namespace qs_keys

}  // namespace varokan::app
