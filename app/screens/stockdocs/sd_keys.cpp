// The line table's keys: a scanner's fast burst ended by Enter goes to the scan entry as a
// scanned code; slower typing opens the focus row's quantity in place; Enter and a double
// click open the cell editor, which runs down the column from line to line.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_kit.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/screens/stockdocs/typed_number.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/entry.h"

namespace varokan::app {

namespace {

// Keys less than this apart belong to one burst; the burst is flushed this long after its
// last key; a burst ended by Enter is a scanned code from this many characters on.
constexpr double BURST_GAP = 0.07;
constexpr int FLUSH_MS = 70;
constexpr std::size_t SCAN_MIN = 4;

bool number_char(const std::string& ch) {
    return ch.size() == 1 &&
           (std::isdigit(static_cast<unsigned char>(ch[0])) || ch == "." || ch == ",");
}

// The first UTF-8 character of `text` and the rest.
std::pair<std::string, std::string> first_char(const std::string& text) {
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return {text.substr(0, n), text.substr(n)};
}

std::size_t char_count(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

ui::Flow StockDocsScreen::_sd_tree_key(const ui::Event& e) {
    const std::string ch = e.text;
    if (ch.empty() || !printable_text(ch) || e.control()) return ui::Flow::Go;
    const double now = ctx_.tables().host().table_clock();
    if (_sd_kbuf && now - _sd_kbuf->t < BURST_GAP) {
        _sd_kbuf->s += ch;
        _sd_kbuf->t = now;
    } else {
        if (_sd_kbuf && !_sd_kbuf->job.empty()) {
            root()->after_cancel(_sd_kbuf->job);
            _sd_kbuf->job.clear();
            _sd_kbuf_flush();
        }
        _sd_kbuf = KeyBuffer{ch, now, ""};
    }
    if (!_sd_kbuf->job.empty()) root()->after_cancel(_sd_kbuf->job);
    _sd_kbuf->job = root()->after(FLUSH_MS, while_alive([this] {
                                      if (_sd_kbuf) _sd_kbuf->job.clear();
                                      _sd_kbuf_flush();
                                  }));
    return ui::Flow::Break;
}

void StockDocsScreen::_sd_kbuf_flush() {
    const std::optional<KeyBuffer> buf = std::move(_sd_kbuf);
    _sd_kbuf.reset();
    if (buf && !buf->s.empty() && alive(form_.tree)) _sd_kbuf_start(buf->s);
}

void StockDocsScreen::_sd_kbuf_start(const std::string& text) {
    const auto [head, rest] = first_char(text);
    _sd_tree_key_now(head);
    ui::Widget* editor = alive(form_.tree) ? form_.tree->live_editor() : nullptr;
    if (!editor || rest.empty()) return;
    std::string kept;
    for (char c : rest)
        if (number_char(std::string(1, c))) kept.push_back(c);
    if (!kept.empty()) editor->call("insert", {"end", kept});
}

bool StockDocsScreen::_sd_tree_key_now(const std::string& ch) {
    if (!number_char(ch) || !alive(form_.tree)) return false;
    const std::string row = form_.tree->focus_item();
    if (row.empty()) return false;
    _sd_edit(row, "b");
    if (ui::Widget* editor = form_.tree->live_editor()) {
        editor->call("delete", {0, "end"});
        editor->call("insert", {"end", ch});
    }
    return true;
}

ui::Flow StockDocsScreen::_sd_tree_enter() {
    if (_sd_kbuf && !_sd_kbuf->job.empty()) {
        root()->after_cancel(_sd_kbuf->job);
        const std::string s = _sd_kbuf->s;
        _sd_kbuf.reset();
        if (char_count(s) >= SCAN_MIN && alive(form_.search)) {
            form_.search->erase("0", "end");
            form_.search->insert("0", s);
            _sd_search_enter();
            if (alive(form_.search)) form_.search->focus();
        } else {
            _sd_kbuf_start(s);
        }
        return ui::Flow::Break;
    }
    if (alive(form_.tree)) _sd_edit(form_.tree->focus_item(), "b");
    return ui::Flow::Break;
}

ui::Flow StockDocsScreen::_sd_tree_click(const ui::Event& e) {
    if (!alive(form_.tree) || form_.tree->identify("region", e.x, e.y) != "cell")
        return ui::Flow::Go;
    const std::string row = form_.tree->identify("item", e.x, e.y);
    const std::string col = form_.tree->identify("column", e.x, e.y);
    if (row.empty() || col.size() < 2) return ui::Flow::Go;
    const Texts shown = form_.tree->displayed();
    const std::size_t at = static_cast<std::size_t>(std::stoi(col.substr(1))) - 1;
    const std::string id = at < shown.size() ? shown[at] : "";
    _sd_edit(row, id == "c" ? "c" : "b");
    return ui::Flow::Break;
}

void StockDocsScreen::_sd_edit(const std::string& pid, std::string col) {
    if (pid.empty() || !alive(form_.tree)) return;
    const Record* ln = _sd_line(pid);
    if (!ln) return;
    if (col == "c" && kind() != "supplier_return") col = "b";
    const std::string field = col == "c" ? "cost" : _sd_field();
    const Record& v = member(*ln, field.c_str());
    const std::string initial = v.is_string() ? v.get<std::string>()
                                : v.is_null() ? ""
                                              : text_of(v);
    // A figure beyond what the store takes (a barcode typed into a count) is refused here.
    const double bound = field == "cost" ? MAX_AMOUNT : MAX_QUANTITY;
    auto commit = [this, pid, field, bound](const std::string& text) {
        const std::string t = trim(text);
        if (!t.empty()) {
            const std::optional<double> n = _sd_num(t, std::nullopt);
            if (!n || std::fabs(*n) > bound) return false;
        }
        Record* line = _sd_line(pid);
        if (!line) return true;
        (*line)[field] = t;
        _sd_update_row(*line, false);
        return true;
    };
    auto move = [this, col](const std::string& iid, int step) {
        if (!alive(form_.tree)) return;
        const Texts rows = form_.tree->items();
        const auto it = std::find(rows.begin(), rows.end(), iid);
        const long i = (it - rows.begin()) + step;
        if (it != rows.end() && i >= 0 && i < static_cast<long>(rows.size())) {
            form_.tree->select_only(rows[static_cast<std::size_t>(i)]);
            _sd_edit(rows[static_cast<std::size_t>(i)], col);
        } else if (alive(form_.search)) {
            form_.search->focus();
        }
    };
    ctx_.tables()._tree_edit_cell(*form_.tree, pid, col, initial, commit, move);
}

}  // namespace varokan::app
