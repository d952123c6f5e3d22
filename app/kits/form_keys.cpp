// Typing into forms: Enter moves to the next field, a field selects its text when it gets
// the focus, the standard form entry, and reading a typed amount as a number.
#include "app/kits/form_keys.h"

#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "app/look/look.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// A field of the Enter flow as Tk knows it: the outer canvas (shown or not) and the inner
// Tk entry (its state, the focus and the selection). Paths, not objects, so that a field
// destroyed after the flow was set up only fails its own Tk calls and is passed over.
struct FlowField {
    std::string outer, inner;
};
using FlowFields = std::vector<FlowField>;

bool skipped(const std::vector<ui::Widget*>& skip, const ui::Widget* w) {
    return std::find(skip.begin(), skip.end(), w) != skip.end();
}

// Themed entries under `w` in creation order, depth first; nothing inside an entry counts.
void walk(const ui::Widget* w, const std::vector<ui::Widget*>& skip, std::vector<ui::Entry*>& out) {
    for (const auto& child : w->children()) {
        if (auto* entry = dynamic_cast<ui::Entry*>(child.get())) {
            if (!skipped(skip, entry)) out.push_back(entry);
        } else {
            walk(child.get(), skip, out);
        }
    }
}

// Whether a field takes the focus now: shown on the screen and not disabled (a read-only
// field does).
bool takes_focus(const FlowField& f) {
    ui::Tk& tk = ui::Tk::get();
    return tk.call({"winfo", "viewable", f.outer}) == "1" &&
           tk.call({f.inner, "cget", "-state"}) != "disabled";
}

void select_whole(const std::string& inner) {
    ui::Tk& tk = ui::Tk::get();
    tk.call({inner, "selection", "range", 0, "end"});
    tk.call({inner, "icursor", "end"});
}

// Gives `f` the focus with its whole text selected; false when it takes no focus now or
// is gone.
bool focus_field(const FlowField& f) {
    try {
        if (!takes_focus(f)) return false;
        ui::Tk::get().call({"focus", f.inner});
        select_whole(f.inner);
        return true;
    } catch (const ui::TclError&) {
        return false;  // gone meanwhile
    }
}

// Moves the focus from field `i` to the first later field that takes it.
void go(const FlowFields& fields, size_t i) {
    for (size_t j = i + 1; j < fields.size(); ++j)
        if (focus_field(fields[j])) return;
}

// Moves the focus from field `i` `step` places on (1 or -1), round the ends, to the first
// field that takes it; the focus stays when no other does.
void cycle(const FlowFields& fields, size_t i, int step) {
    const size_t n = fields.size();
    for (size_t k = 1; k < n; ++k) {
        const size_t j = step > 0 ? (i + k) % n : (i + n - k) % n;
        if (focus_field(fields[j])) return;
    }
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// One plain decimal number: an optional sign, digits with at most one point (a digit on
// at least one side of it), an optional exponent of e or E, a sign and digits. No spaces,
// no words such as "inf" or "nan", no hexadecimal form.
bool plain_decimal(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && digit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp_digits = 0;
        while (i < n && digit(s[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    return i == n;
}

// strtod in the "C" locale, whatever the program's locale says about the decimal point.
double c_strtod(const std::string& s) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(s.c_str(), nullptr, c_locale);
}

}  // namespace

void _enter_next(ui::Widget* root, const std::vector<ui::Widget*>& skip) {
    if (!root) return;
    std::vector<ui::Entry*> entries;
    walk(root, skip, entries);
    auto fields = std::make_shared<FlowFields>();
    for (ui::Entry* e : entries) fields->push_back({e->path(), e->entry_path()});
    for (size_t i = 0; i < entries.size(); ++i) {
        // Added after the field's own handlers: one that answers Break keeps the focus.
        auto move = [fields, i](const ui::Event&) {
            ui::Tk::get().after(1, [fields, i] { go(*fields, i); });
            return ui::Flow::Go;
        };
        entries[i]->bind("<Return>", move, true);
        entries[i]->bind("<KP_Enter>", move, true);
    }
}

void _tab_order(const std::vector<ui::Entry*>& entries) {
    std::vector<ui::Entry*> live;
    for (ui::Entry* e : entries)
        if (e) live.push_back(e);
    auto fields = std::make_shared<FlowFields>();
    for (ui::Entry* e : live) fields->push_back({e->path(), e->entry_path()});
    for (size_t i = 0; i < live.size(); ++i) {
        auto onward = [fields, i](const ui::Event&) {
            cycle(*fields, i, 1);
            return ui::Flow::Break;
        };
        auto back = [fields, i](const ui::Event&) {
            cycle(*fields, i, -1);
            return ui::Flow::Break;
        };
        // Tk's own names for Tab and Shift+Tab (ISO_Left_Tab on X11), on every platform.
        live[i]->bind("<<NextWindow>>", onward);
        live[i]->bind("<<PrevWindow>>", back);
    }
}

void _select_on_focus(ui::Entry* entry) {
    if (!entry) return;
    try {
        entry->bind(
            "<FocusIn>",
            [entry](const ui::Event&) {
                entry->after(10, [inner = entry->entry_path()] {
                    try {
                        select_whole(inner);
                    } catch (const ui::TclError&) {
                    }
                });
                return ui::Flow::Go;
            },
            true);
    } catch (const ui::TclError&) {
    }
}

ui::Entry* _field_entry(Look& look, ui::Widget* parent, const Record& kw) {
    Record options{{"height", 40},
                   {"corner_radius", 10},
                   {"fg_color", look._bg()},
                   {"border_color", look._border()},
                   {"text_color", look._text()},
                   {"font", Record{{"size", 13}}}};
    if (kw.is_object()) {
        for (auto it = kw.begin(); it != kw.end(); ++it) {
            if (options.contains(it.key()))
                throw std::invalid_argument("_field_entry: " + it.key() +
                                            " is set by the standard entry");
            options[it.key()] = it.value();
        }
    }
    return parent->make<ui::Entry>(options);
}

std::optional<double> _num(const std::optional<std::string>& text, std::optional<double> default_) {
    std::string s = trim(text.value_or(""));
    if (s.empty()) return default_;
    std::replace(s.begin(), s.end(), ',', '.');
    if (!plain_decimal(s)) return std::nullopt;
    const double value = c_strtod(s);
    if (!std::isfinite(value)) return std::nullopt;  // too large for a double
    return value;
}

namespace {

// An editing key: one that types a character, or BackSpace or Delete.
bool edits(const ui::Event& e) {
    if (e.keysym == "BackSpace" || e.keysym == "Delete" || e.keysym == "KP_Delete") return true;
    return !e.text.empty() && static_cast<unsigned char>(e.text[0]) >= 0x20 && e.text != "\x7f" &&
           !e.control() && !e.alt();
}

}  // namespace

void _clear_error_on_edit(const std::vector<ui::Entry*>& fields, ui::Label* error_line) {
    for (ui::Entry* field : fields) {
        if (!field) continue;
        // The text before an editing key, compared once the key has done its work.
        auto before = std::make_shared<std::optional<std::string>>();
        field->bind(
            "<KeyPress>",
            [field, before](const ui::Event& e) {
                if (edits(e)) *before = field->get();
                return ui::Flow::Go;
            },
            true);
        field->bind(
            "<KeyRelease>",
            [field, before, error_line](const ui::Event&) {
                if (!*before) return ui::Flow::Go;
                const bool changed = field->get() != **before;
                before->reset();
                if (changed && error_line->exists()) error_line->configure(Record{{"text", ""}});
                return ui::Flow::Go;
            },
            true);
    }
}

}  // namespace varokan::app
