// Blank rows (places held below a line for a product still to come), and moving,
// deleting and clearing the receipt's lines. Every change ends in a refill of the table.
#include <algorithm>
#include <cstdlib>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/receiving/line_table.h"
#include "app/screens/receiving/line_values.h"
#include "app/screens/receiving/receiving_screen.h"

namespace varokan::app {

namespace {

// The number of a blank row's id ("blank::3" is 3); none for another id.
std::optional<int> blank_number(const std::string& iid) {
    if (!is_blank_id(iid)) return std::nullopt;
    // Nine digits at most keep the value within an int for `atoi`; "blank::" with nothing or with
    // other characters after it gives none.
    const std::string digits = iid.substr(std::char_traits<char>::length(BLANK_PREFIX));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::atoi(digits.c_str());
}

}  // namespace

// ----- Blank rows -----

ui::Flow LineTable::_recv_blank_add() {
    ListTable* t = tree();
    if (!t) return ui::Flow::Break;
    // The anchor: the lowest selected line in the table, else the receipt's last line.
    std::string anchor;
    // The rows are walked in display order and the last match wins, so with the second and fourth
    // lines selected the blank row goes under the fourth. A selection of blank rows alone falls
    // through to the last line.
    const Texts selected = t->selection();
    for (const std::string& iid : t->items())
        if (!is_blank_id(iid) && std::find(selected.begin(), selected.end(), iid) != selected.end()) anchor = iid;
    if (anchor.empty() && !lines().empty()) anchor = _recv_key(lines().back());
    if (anchor.empty()) {
        flash("Əvvəlcə bir mal əlavə edin — boş sətir onun altında yaranır", COLOR_AMBER);
        return ui::Flow::Break;
    }
    std::vector<BlankRow>& blanks = st().recv_blanks;
    int id = 1;
    // One above the highest id in use: with 1 and 3 present the new one is 4. Growing ids also
    // tell the order of blank rows under one line, which `_recv_blank_place` relies on.
    for (const BlankRow& b : blanks) id = std::max(id, b.id + 1);
    blanks.push_back(BlankRow{id, anchor});
    _recv_redraw();
    // The table is fetched again after the refill, and the row is selected only if the refill
    // really drew it.
    if (ListTable* again = tree(); again && again->call("exists", {blank_id(id)}) == "1")
        again->select_only(blank_id(id));
    flash("Boş sətir yaradıldı — sonra üzərinə klik edib mal əlavə edin (saxlayanda boş qalsa, silinir)",
          ctx_.look()._muted());
    return ui::Flow::Break;
}

// Only remembers which blank row waits and which keys the receipt has now; `_recv_blank_place`
// later compares the lines with this snapshot. Opening another blank row replaces the one that
// waited.
void LineTable::_recv_blank_open(const std::string& iid) {
    const std::optional<int> id = blank_number(iid);
    if (!id) return;
    BlankPending pending{*id, {}};
    for (const ReceivingLine& ln : lines()) pending.keys.insert(_recv_key(ln));
    st()._recv_blank_pending = std::move(pending);
    // The goods list; what is chosen there joins the receipt and takes this row's place.
    screen_.pickers()._recv_products_list(true);
}

// Moves the lines that came since the snapshot into the waiting blank row's place and returns the
// key of the first of them, or none when nothing was placed. With lines A, B, blank rows 1 and 2
// both after A, and 1 waiting, a new X gives A, X, B and blank row 2 now follows X.
std::optional<std::string> LineTable::_recv_blank_place() {
    std::optional<BlankPending>& waiting = st()._recv_blank_pending;
    if (!waiting) return std::nullopt;
    std::vector<BlankRow>& blanks = st().recv_blanks;
    const auto filled = std::find_if(blanks.begin(), blanks.end(), [&](const BlankRow& b) { return b.id == waiting->id; });
    // The waiting blank row was deleted meanwhile: the wait ends and the new lines stay where they
    // were added.
    if (filled == blanks.end()) {
        waiting.reset();
        return std::nullopt;
    }
    ReceivingLines earlier, arrived;
    // This moves the lines out of the receipt, so each way out below has to put them back. A line
    // whose key is in the snapshot counts as earlier, even if its numbers changed.
    for (ReceivingLine& ln : lines()) (waiting->keys.count(_recv_key(ln)) ? earlier : arrived).push_back(std::move(ln));
    // Nothing came yet: the order is restored and the wait goes on, so a later call can still fill
    // the row.
    if (arrived.empty()) {
        lines() = std::move(earlier);
        return std::nullopt;
    }
    waiting.reset();
    // A copy, because the erase below shifts the elements and `filled` would then point at another
    // blank row.
    const BlankRow blank = *filled;
    auto at = std::find_if(earlier.begin(), earlier.end(), [&](const ReceivingLine& ln) { return _recv_key(ln) == blank.after; });
    // When the line above the blank row is gone, the arrivals go to the end of the receipt.
    const auto insert_at = at == earlier.end() ? earlier.end() : at + 1;
    // Both keys are read before the lines are moved from.
    const std::string first = _recv_key(arrived.front()), last = _recv_key(arrived.back());
    earlier.insert(insert_at, std::make_move_iterator(arrived.begin()), std::make_move_iterator(arrived.end()));
    lines() = std::move(earlier);
    // The blank rows drawn below the filled one stay below the lines that came.
    for (BlankRow& b : blanks)
        if (b.after == blank.after && b.id > blank.id) b.after = last;
    blanks.erase(std::remove_if(blanks.begin(), blanks.end(), [&](const BlankRow& b) { return b.id == blank.id; }),
                 blanks.end());
    return first;
}

// ----- Moving, deleting, clearing -----

ui::Flow LineTable::_recv_move(int delta) {
    ListTable* t = tree();
    if (!t || lines().empty()) return ui::Flow::Break;
    // The cursor's line goes first, then the focused row. The empty key needs its own check
    // because a Tk tree answers "exists" with 1 for its root item, whose id is empty. A blank
    // row's id matches no line and ends in the message below.
    const std::string key = t->call("exists", {cursor().key}) == "1" && !cursor().key.empty() ? cursor().key
                                                                                             : t->focus_item();
    ReceivingLines& ls = lines();
    const auto at = std::find_if(ls.begin(), ls.end(), [&](const ReceivingLine& ln) { return _recv_key(ln) == key; });
    if (key.empty() || at == ls.end()) {
        flash("Əvvəlcə sətri seçin", COLOR_AMBER);
        return ui::Flow::Break;
    }
    // Signed numbers, so that moving the first line up gives -1 and is refused instead of wrapping
    // round.
    const long i = at - ls.begin(), j = i + delta;
    if (j < 0 || j >= static_cast<long>(ls.size())) return ui::Flow::Break;
    std::swap(ls[static_cast<std::size_t>(i)], ls[static_cast<std::size_t>(j)]);
    // Read before the refill, so that the cursor returns to the same column of the moved line and
    // repeated moves carry on from there.
    const std::string col = cur_col();
    _recv_redraw(key);
    _recv_cur_set(key, col);
    return ui::Flow::Break;
}

// Blank rows go at once and without a question; lines are asked about only when there are two or
// more.
void LineTable::_recv_remove_selected() {
    ListTable* t = tree();
    if (!t) return;
    const Texts selected = t->selection();
    if (selected.empty()) return;
    Texts keys;
    std::vector<BlankRow>& blanks = st().recv_blanks;
    const std::size_t blanks_before = blanks.size();
    for (const std::string& iid : selected)
        if (!is_blank_id(iid)) keys.push_back(iid);
    blanks.erase(std::remove_if(blanks.begin(), blanks.end(),
                                [&](const BlankRow& b) { return contains(selected, blank_id(b.id)); }),
                 blanks.end());
    const bool blanks_gone = blanks.size() != blanks_before;
    // Refusing the question keeps the lines, but the blank rows are already erased by then, so the
    // table still has to be refilled.
    if (keys.empty() ||
        (keys.size() > 1 && !ctx_.dialogs().ask_yes_no("Qaimə", std::to_string(keys.size()) + " sətir silinsin?"))) {
        if (blanks_gone) _recv_redraw();
        return;
    }
    ReceivingLines& ls = lines();
    ls.erase(std::remove_if(ls.begin(), ls.end(), [&](const ReceivingLine& ln) { return contains(keys, _recv_key(ln)); }),
             ls.end());
    _recv_redraw();
}

// An empty receipt is cleared without asking. The saved draft is left alone while `_recv_editing`
// is set.
void LineTable::_recv_clear() {
    if (!lines().empty() && !ctx_.dialogs().ask_yes_no("Təmizlə", "Qaimə sətirləri silinsin?")) return;
    lines().clear();
    if (!screen_._recv_editing && saved_drop) saved_drop();
    _recv_redraw();
}

// Deletes without asking; a key that matches no line changes nothing but still refills the table.
void LineTable::_recv_remove(const std::string& pid) {
    ReceivingLines& ls = lines();
    ls.erase(std::remove_if(ls.begin(), ls.end(), [&](const ReceivingLine& ln) { return _recv_key(ln) == pid; }),
             ls.end());
    _recv_redraw();
}

}  // namespace varokan::app
