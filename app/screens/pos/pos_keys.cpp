// The sale screen's own key handling: typing anywhere in the window goes to the search
// entry, Escape clears the search or leaves the till, the pay key pays and * sets the
// quantity of the last line.
//
// The window hands every key press here (after the focused widget, its class and the
// window's own function keys had it), so a key typed into a text field is already in
// that field when it arrives. Keys with Control held go to the window's Control hotkeys.
#include "app/screens/pos/sale_till.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int CONTROL_BIT = 4;

bool is_blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

bool is_enter(const std::string& keysym) { return keysym == "Return" || keysym == "KP_Enter"; }

// The Tk classes of the fields that take typed text (plain and themed).
bool is_text_field(const std::string& cls) {
    for (const char* field : {"Entry", "Text", "Spinbox", "TEntry", "TSpinbox", "TCombobox"})
        if (cls == field) return true;
    return false;
}

// A character that types something: not empty, not a control character (Tab, Backspace,
// Delete, Escape give those); any UTF-8 letter counts.
bool is_printable(const std::string& ch) {
    if (ch.empty()) return false;
    const auto first = static_cast<unsigned char>(ch[0]);
    return first >= 0x20 && first != 0x7f;
}

}  // namespace

bool SaleTill::_pos_key_ours(const ui::Event& e, std::string& cls) {
    if (!_pos_alive()) return false;
    try {
        ui::Tk& tk = ui::Tk::get();
        if (tk.call({"winfo", "toplevel", e.widget}) != host_.till_window().path()) return false;
        cls = tk.call({"winfo", "class", e.widget});
    } catch (const std::exception&) {
        // The widget is gone already, or is none Tk knows.
        return false;
    }
    return true;
}

KeyAnswer SaleTill::_pos_escape_key(const ui::Event& e) {
    PosPage& p = *live_page();
    const bool escape = e.keysym == "Escape";
    if ((escape || is_enter(e.keysym)) && p._scan_popup) {
        // An Enter that ends a code come while the card stood takes the code as well.
        if (!escape && p.search_var && !is_blank(p.search_var->get())) {
            scan_._on_search_enter();
            return ui::Flow::Break;
        }
        _clear_scan_error();
        if (PosPage* q = live_page(); q && q->search_var) q->search_var->set("");
        _focus_search();
        return ui::Flow::Break;
    }
    if (!escape) return std::nullopt;
    if (p.search_var && !p.search_var->get().empty())
        _pos_clear_search();
    else
        _pos_go_home();
    return ui::Flow::Break;
}

bool SaleTill::_pos_space_pays(const ui::Event& e, const std::string& cls) {
    if (e.keysym != "space" || checkout_._pay_key() != "Space") return false;
    if (cart().empty()) return false;
    PosPage& p = *live_page();
    if (p.search_entry && e.widget == p.search_entry->entry_path()) {
        // The entry has the blank already: an empty (or kept) search is a payment, and the
        // blank it got is taken back out.
        const std::string text = p.search_var ? p.search_var->get() : "";
        if (!is_blank(text) && !scan_._pos_search_kept()) return false;
        if (is_blank(text) && p.search_var) p.search_var->set("");
        return true;
    }
    return !is_text_field(cls);
}

ui::Flow SaleTill::_pos_type_into_search(const std::string& ch) {
    PosPage& p = *live_page();
    p.search_entry->focus();
    if (!p.search_var) return ui::Flow::Break;
    if (scan_._pos_search_kept()) p.search_var->set("");
    p.search_var->set(p.search_var->get() + ch);
    p.search_entry->icursor("end");
    return ui::Flow::Break;
}

ui::Flow SaleTill::_pos_global_key(const ui::Event& e) {
    std::string cls;
    if (!_pos_key_ours(e, cls)) return ui::Flow::Go;
    if (const KeyAnswer answer = _pos_escape_key(e)) return *answer;
    if (_pos_space_pays(e, cls)) {
        _checkout();
        return ui::Flow::Break;
    }
    if (is_text_field(cls)) return ui::Flow::Go;
    if (e.text == "*" || e.keysym == "asterisk" || e.keysym == "KP_Multiply")
        return _pos_qty_last();
    PosPage& p = *live_page();
    if (is_enter(e.keysym)) {
        if (!p.search_var || is_blank(p.search_var->get())) return ui::Flow::Go;
        scan_._on_search_enter();
        return ui::Flow::Break;
    }
    if (!is_printable(e.text) || (e.state & CONTROL_BIT)) return ui::Flow::Go;
    return _pos_type_into_search(e.text);
}

std::vector<PosKey> SaleTill::_pos_extra_keys(ui::Widget*) { return {}; }

// Only the pay key starts checkout here. The gift-sale key is not honoured: a paid sale
// always goes the ordinary road to the fiscal register, so the key goes on to the other
// handlers like any key that is not the pay key.
ui::Flow SaleTill::_pay_key_hit(const std::string& key) {
    if (key != checkout_._pay_key()) return ui::Flow::Go;
    if (_pos_alive()) _checkout();
    return ui::Flow::Break;
}

}  // namespace varokan::app
