#include "app/screens/receiving/find_bar.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/match_rank.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

const char* const HIT = "hit";
// Keys that do not search again when they are let go: they move or close instead.
const Texts QUIET_KEYS = {"Return", "KP_Enter", "Up", "Down", "Escape"};

Texts tags_of(ListTable& tree, const std::string& iid) { return ui::split_list(tree.call("item", {iid, "-tags"})); }

}  // namespace

bool FindBar::is_open() const { return bar_ && ui::window_exists(bar_path_) && table(); }

ListTable* FindBar::table() const {
    ListTable* now = screen_.recv_tree();
    return now && now == tree_ && now->path() == tree_path_ && ui::window_exists(tree_path_) ? now : nullptr;
}

// ----- Opening -----

void FindBar::open(const std::string& text) {
    ListTable* tree = screen_.recv_tree();
    if (!tree || !ui::window_exists(tree->path())) return;
    try {
        if (is_open()) {
            if (!text.empty()) entry_->insert("end", text);
            entry_->focus();
            go(0);
            return;
        }
        build(*tree, text);
    } catch (const std::exception& e) {
        ctx_.dialogs().error("Cədvəldə axtarış", std::string("Axtarışı açmaq olmadı:\n") + e.what());
    }
}

void FindBar::build(ListTable& tree, const std::string& text) {
    Look& look = ctx_.look();
    tree_ = &tree;
    tree_path_ = tree.path();
    state_ = FindBarState{};
    hidden_.clear();
    bar_ = tree.parent()->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                 {"corner_radius", 12},
                                                 {"border_width", 2},
                                                 {"border_color", COLOR_EMERALD}});
    bar_path_ = bar_->path();
    bar_->place(Record{{"relx", 0.5}, {"rely", 0}, {"y", 36}, {"anchor", "n"}});
    bar_->lift();
    bar_->make<ui::Label>(Record{{"text", "🔎  Cədvəldə tap:"},
                                 {"font", font_spec(14, true)},
                                 {"text_color", COLOR_EMERALD}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({12, 6})}, {"pady", 8}});
    entry_ = bar_->make<ui::Entry>(Record{{"width", 300},
                                          {"height", 34},
                                          {"placeholder_text", "Ad, barkod və ya seriya…"},
                                          {"font", font_spec(15)},
                                          {"border_width", 0}});
    entry_->pack(Record{{"side", "left"}, {"pady", 6}});
    counter_ = bar_->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"width", 60}});
    counter_->pack(Record{{"side", "left"}, {"padx", 6}});
    build_buttons(bar_);
    tree.call("tag", {"configure", HIT, "-background", look._is_dark() ? "#4d4212" : "#fff1b8"});
    bind_entry();
    if (!text.empty()) entry_->insert("0", text);
    entry_->focus();
    try {
        entry_->icursor("end");
    } catch (const std::exception&) {
        // The caret stays where the entry put it.
    }
    go(0);
}

void FindBar::build_buttons(ui::Widget* bar) {
    Look& look = ctx_.look();
    auto step_button = [&](const char* text, int step) {
        auto* b = bar->make<ui::Button>(Record{{"text", text},
                                               {"width", 30},
                                               {"height", 30},
                                               {"corner_radius", 8},
                                               {"fg_color", look._bg()},
                                               {"text_color", look._text()},
                                               {"hover_color", look._border()}},
                                        [this, step] {
                                            go(step);
                                            if (ui::Entry* e = entry()) e->focus();
                                        });
        b->pack(Record{{"side", "left"}, {"padx", Record::array({0, 4})}});
        return b;
    };
    up_ = step_button("▲", -1);
    down_ = step_button("▼", 1);
    only_box_ = bar->make<ui::CheckBox>(Record{{"text", "yalnız tapılanlar"},
                                               {"checkbox_width", 18},
                                               {"checkbox_height", 18},
                                               {"font", font_spec(12)},
                                               {"text_color", look._muted()},
                                               {"fg_color", COLOR_EMERALD},
                                               {"hover_color", COLOR_EMERALD_HOVER}},
                                        [this] { only_toggle(); });
    only_box_->pack(Record{{"side", "left"}, {"padx", 6}});
    close_ = bar->make<ui::Button>(Record{{"text", "✕"},
                                          {"width", 28},
                                          {"height", 28},
                                          {"corner_radius", 8},
                                          {"fg_color", "transparent"},
                                          {"text_color", look._muted()},
                                          {"hover_color", look._border()}},
                                   [this] { close(); });
    close_->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
}

void FindBar::bind_entry() {
    entry_->bind("<KeyRelease>", [this](const ui::Event& e) {
        if (std::find(QUIET_KEYS.begin(), QUIET_KEYS.end(), e.keysym) == QUIET_KEYS.end()) go(0);
        return ui::Flow::Go;
    });
    for (const char* seq : {"<Return>", "<KP_Enter>", "<Down>"})
        entry_->bind(seq, [this](const ui::Event&) {
            go(1);
            return ui::Flow::Break;
        });
    entry_->bind("<Up>", [this](const ui::Event&) {
        go(-1);
        return ui::Flow::Break;
    });
    entry_->bind("<Escape>", [this](const ui::Event&) { return close(); });
}

// ----- Searching -----

Texts FindBar::line_rows() const {
    Texts rows;
    if (!table()) return rows;
    for (const ReceivingLine& ln : screen_.state().recv_lines) {
        const std::string key = _recv_key(ln);
        if (has_row(*tree_, key)) rows.push_back(key);
    }
    return rows;
}

Texts FindBar::matches(const std::string& text) const {
    if (text.empty() || !table()) return {};
    std::vector<std::pair<int, std::size_t>> ranked;  // rank, position in the receipt
    const ReceivingLines& lines = screen_.state().recv_lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<MatchRank> rank = _recv_find_rank(lines[i], text);
        if (rank && has_row(*tree_, _recv_key(lines[i]))) ranked.emplace_back(static_cast<int>(*rank), i);
    }
    std::sort(ranked.begin(), ranked.end());
    Texts keys;
    for (const auto& r : ranked) keys.push_back(_recv_key(lines[r.second]));
    return keys;
}

std::string FindBar::current_row() const {
    const std::string cursor = screen_.cursor_key();
    return cursor.empty() ? tree_->focus_item() : cursor;
}

void FindBar::move_cursor(const std::string& key) {
    // The cell cursor keeps its column; the keyboard stays in the entry.
    LineTable& table = screen_.table();
    table._recv_cur_set(key, table.cursor().col, false);
}

void FindBar::show_count(const std::string& text, const std::string& color) {
    counter_->configure(Record{{"text", text}, {"text_color", color}});
}

void FindBar::go(int step) {
    if (!is_open()) return;
    const std::string text = trim(entry_->get());
    const Texts found = matches(text);
    mark(found);
    if (text.empty()) return show_count("", ctx_.look()._muted());
    if (found.empty()) return show_count("tapılmadı", COLOR_RED);
    const auto at = std::find(found.begin(), found.end(), current_row());
    const int n = static_cast<int>(found.size());
    int pos = 0;
    if (step != 0 && at != found.end()) pos = ((static_cast<int>(at - found.begin()) + step) % n + n) % n;
    move_cursor(found[pos]);
    show_count(std::to_string(pos + 1) + " / " + std::to_string(n), ctx_.look()._muted());
}

// ----- Highlighting and the filter -----

void FindBar::set_hit(const std::string& iid, bool on) {
    Texts tags = tags_of(*tree_, iid);
    const auto it = std::find(tags.begin(), tags.end(), HIT);
    if (on == (it != tags.end())) return;
    if (on)
        tags.push_back(HIT);
    else
        tags.erase(it);
    tree_->call("item", {iid, "-tags", tags});
}

void FindBar::mark(const Texts& keys) {
    if (!table()) return;
    const std::set<std::string> wanted(keys.begin(), keys.end());
    for (const std::string& iid : state_.hits)
        if (!wanted.count(iid) && has_row(*tree_, iid)) set_hit(iid, false);
    for (const std::string& iid : keys)
        if (has_row(*tree_, iid)) set_hit(iid, true);
    state_.hits = wanted;
    if (!state_.only) return;
    // Blank rows are never moved: while matches are shown, they stand above them.
    for (const std::string& iid : line_rows()) {
        if (wanted.empty() || wanted.count(iid)) {
            tree_->call("move", {iid, "", "end"});
            hidden_.erase(iid);
        } else {
            tree_->call("detach", {iid});
            hidden_.insert(iid);
        }
    }
}

void FindBar::before_refill() {
    if (hidden_.empty() || !table()) {
        hidden_.clear();
        return;
    }
    for (const std::string& iid : hidden_)
        if (has_row(*tree_, iid)) tree_->call("move", {iid, "", "end"});
    hidden_.clear();
}

void FindBar::only_toggle() {
    if (!is_open()) return;
    state_.only = only_box_->get();
    if (!state_.only) {
        before_refill();
        screen_._recv_redraw();
        state_.hits.clear();
    }
    go(0);
    entry_->focus();
}

// ----- Closing -----

ui::Flow FindBar::close() {
    ui::Frame* bar = is_open() ? bar_ : nullptr;
    bar_ = nullptr;
    try {
        mark({});
        if (state_.only) {
            state_.only = false;
            // The refill puts the blank rows back in their places; the cursor stays on
            // the match chosen last.
            if (ListTable* tree = table()) {
                const std::string current = current_row();
                before_refill();
                screen_._recv_redraw();
                if (!current.empty() && has_row(*tree, current)) move_cursor(current);
            }
        }
    } catch (const std::exception&) {
        // The bar closes all the same.
    }
    try {
        if (bar) bar->destroy();
    } catch (const std::exception&) {
    }
    try {
        if (ListTable* tree = table()) tree->focus();
    } catch (const std::exception&) {
    }
    return ui::Flow::Break;
}

}  // namespace varokan::app
