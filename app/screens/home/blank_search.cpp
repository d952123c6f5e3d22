// The blank start screen's search: a short wait after typing, then the goods whose name or
// barcode holds the typed text, listed in a card of the results frame.
#include "app/screens/home/blank_search.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/app_context.h"
#include "app/look/look.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr size_t QS_SHOWN = 12;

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
    ui::Widget* list = nullptr;  // the results card
    std::string job;             // the pending wait, "" when none
};

void qs_fill(QsState& s, const std::string& text) {
    while (!s.list->children().empty()) s.list->children().back()->destroy();
    Look& look = s.ctx->look();
    const std::string key = sfold(text);
    size_t shown = 0;
    if (StoreInterface* store = s.ctx->shop_store()) {
        if (const ProductList goods = store->products()) {
            for (const Record& p : *goods) {
                if (shown == QS_SHOWN) break;
                const std::string name = text_of(p.value("name", Record("")));
                const std::string code = text_of(p.value("barcode", Record("")));
                if (sfold(name).find(key) == std::string::npos && code.find(text) == std::string::npos)
                    continue;
                auto* row = s.list->make<ui::Frame>(Record{{"fg_color", "transparent"}});
                row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 2}});
                row->make<ui::Label>(Record{{"text", name},
                                            {"font", Record{{"size", 14}}},
                                            {"text_color", look._text()},
                                            {"anchor", "w"}})
                    ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
                row->make<ui::Label>(Record{{"text", fmt_money(p.value("price", Record(0.0)))},
                                            {"font", Record{{"size", 14}, {"weight", "bold"}}},
                                            {"text_color", look._accent()}})
                    ->pack(Record{{"side", "right"}});
                ++shown;
            }
        }
    }
    if (shown == 0)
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
    auto s = std::make_shared<QsState>();
    s->ctx = &ctx;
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
