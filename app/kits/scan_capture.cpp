#include "app/kits/scan_capture.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/monotonic_clock.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

// Exactly one character that prints: no control character, no empty text.
bool one_printable(const std::string& text) {
    if (text.empty()) return false;
    int32_t at = 0;
    UChar32 c = 0;
    U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
    return c >= 0 && static_cast<std::size_t>(at) == text.size() && u_isprint(c);
}

bool is_enter(const std::string& keysym) { return keysym == "Return" || keysym == "KP_Enter"; }

// The Tk path that gets a widget's keys: a themed entry's inner entry, else the widget.
std::string key_path(const ui::Widget* w) {
    if (const auto* e = dynamic_cast<const ui::Entry*>(w)) return e->entry_path();
    return w->path();
}

// Takes the code off the end of the Tk entry `path` when its text ends with it; a widget
// without text (a button, the window) keeps what it has.
void cut_from(const std::string& path, const std::string& code) {
    try {
        ui::Tk& tk = ui::Tk::get();
        const std::string text = tk.call({path, "get"});
        if (text.size() < code.size() ||
            text.compare(text.size() - code.size(), code.size(), code) != 0)
            return;
        // Tk counts characters, not bytes.
        const std::string chars = tk.call({"string", "length", text});
        const std::string code_chars = tk.call({"string", "length", code});
        tk.call({path, "delete", std::stoi(chars) - std::stoi(code_chars), "end"});
    } catch (const std::exception&) {
    }
}

// The text of the Tk entry `path`; none for a widget without text.
std::optional<std::string> entry_text(const std::string& path) {
    try {
        return ui::Tk::get().call({path, "get"});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct Watch {
    KeyBurst keys;
    // What the widget that had the last key held after it (or when it took the focus), and
    // what the widget of the burst under way held before the burst's first key: a code
    // typed over a selected text gives that text back rather than leave the field empty.
    std::string last_widget;
    std::optional<std::string> last_text;
    std::string burst_widget;
    std::optional<std::string> burst_before;
    double last_stroke = -1e9;
    std::string win_path, field_path, target;
    std::vector<std::string> keep;
    ScanToField opts;
    Look* look = nullptr;
    ui::Widget* win = nullptr;

    double now() const { return opts.now ? opts.now() : SteadyClock().seconds(); }

    ui::Flow on_key(const ui::Event& e) {
        const double t = now();
        if (!is_enter(e.keysym)) {
            note_stroke(t, e);
            keys.key(t, e.text, e.widget);
            return ui::Flow::Go;
        }
        const std::optional<ScannedCode> scan = keys.enter(t, opts.min_len);
        if (!scan) return ui::Flow::Go;
        for (const std::string& k : keep)
            if (scan->widget == k) return ui::Flow::Break;
        if (scan->widget != target) take_code_from(scan->widget, scan->code);
        fill(scan->code);
        if (opts.on_code) {
            try {
                opts.on_code(scan->code);
            } catch (const std::exception&) {
            }
        }
        return ui::Flow::Break;
    }

    // A key of a burst: the first one of a burst notes what its widget held before it.
    void note_stroke(double t, const ui::Event& e) {
        if (one_printable(e.text)) {
            if (t - last_stroke > keys.gap() || e.widget != burst_widget) {
                burst_widget = e.widget;
                burst_before = e.widget == last_widget ? last_text : std::nullopt;
            }
            last_stroke = t;
        }
        seen(e.widget);
    }
    void seen(const std::string& widget) {
        last_widget = widget;
        last_text = entry_text(widget);
    }

    // The code leaves the widget it was typed into: the text the burst began on comes back
    // when the code replaced a selected part of it, else the code is cut off the end.
    void take_code_from(const std::string& widget, const std::string& code) {
        const std::optional<std::string> text = entry_text(widget);
        if (text && widget == burst_widget && burst_before && text->ends_with(code) && *burst_before + code != *text) {
            try {
                ui::Tk::get().call({widget, "delete", 0, "end"});
                ui::Tk::get().call({widget, "insert", 0, *burst_before});
                return;
            } catch (const std::exception&) {
            }
        }
        cut_from(widget, code);
    }

    // The field takes the whole code and shows for a moment that it did.
    void fill(const std::string& code) {
        auto* field = dynamic_cast<ui::Entry*>(ui::find_widget(*win, field_path));
        if (!field || !field->exists()) throw std::runtime_error("Barkod sahəsi artıq yoxdur");
        field->erase("0", "end");
        field->insert("0", code);
        try {
            field->configure(Record{{"border_color", COLOR_EMERALD}});
            // On the field itself, so that the timer ends with it.
            Look* l = look;
            field->after(1500, [field, l] {
                if (field->exists()) field->configure(Record{{"border_color", l->_border()}});
            });
        } catch (const std::exception&) {
        }
    }
};

}  // namespace

bool scanner_code(const std::string& code, std::size_t min_len) {
    std::size_t chars = 0;
    int32_t at = 0;
    const auto n = static_cast<int32_t>(code.size());
    while (at < n) {
        UChar32 c = 0;
        U8_NEXT(code.data(), at, n, c);
        if (c < 0) return false;
        ++chars;
        if (c != '-' && !u_isalnum(c)) return false;
    }
    return chars >= min_len;
}

void KeyBurst::key(double now, const std::string& text, const std::string& widget) {
    if (!one_printable(text)) return;
    if (!keys_.empty() && now - keys_.back().at > gap_) keys_.clear();
    keys_.push_back(Stroke{now, text, widget});
    while (keys_.size() > MAX_KEYS) keys_.pop_front();
}

std::optional<ScannedCode> KeyBurst::peek(double now, std::size_t min_len) const {
    if (keys_.empty()) return std::nullopt;
    // The burst runs back from the newest keystroke to the first pause longer than gap.
    std::size_t first = keys_.size() - 1;
    while (first > 0 && keys_[first].at - keys_[first - 1].at <= gap_) --first;
    if (now - keys_[first].at > MAX_BURST) return std::nullopt;
    ScannedCode scan{"", keys_.back().widget};
    for (std::size_t i = first; i < keys_.size(); ++i) scan.code += keys_[i].ch;
    if (!scanner_code(scan.code, min_len)) return std::nullopt;
    return scan;
}

std::optional<ScannedCode> KeyBurst::enter(double now, std::size_t min_len) {
    std::optional<ScannedCode> scan = peek(now, min_len);
    keys_.clear();
    return scan;
}

void _scan_to_field(ui::Widget* win, ui::Entry* field, Look& look, ScanToField options) {
    auto watch = std::make_shared<Watch>();
    watch->keys = KeyBurst(options.gap);
    watch->win = win;
    watch->win_path = win->path();
    watch->field_path = field->path();
    watch->target = field->entry_path();
    for (const ui::Widget* k : options.keep)
        if (k) watch->keep.push_back(key_path(k));
    watch->look = &look;
    watch->opts = std::move(options);
    win->bind(
        "<KeyPress>", [watch](const ui::Event& e) { return watch->on_key(e); }, true);
    win->bind(
        "<FocusIn>",
        [watch](const ui::Event& e) {
            watch->seen(e.widget);
            return ui::Flow::Go;
        },
        true);
}

}  // namespace varokan::app
