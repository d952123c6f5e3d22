#include "app/support_chat/chat_bubble.h"

#include <algorithm>
#include <cstdio>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

constexpr int BUBBLE_MIN_COLUMNS = 4, BUBBLE_MAX_COLUMNS = 46;
constexpr size_t BUBBLE_FILE_NAME_CHARS = 48;
constexpr int64_t BUBBLE_MB = 1048576;

std::string bubble_text_of(const Record& m, const char* key) {
    if (!m.is_object() || !m.contains(key)) return "";
    const Record& v = m[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

int64_t bubble_size_of(const Record& size) {
    if (size.is_number()) return static_cast<int64_t>(size.get<double>());
    if (size.is_string()) {
        const std::string s = trim(size.get<std::string>());
        if (all_digits(s)) return std::stoll(s);
    }
    return 0;
}

ui::Words bubble_text_options(int columns, const std::string& bg, const std::string& fg, double scaling) {
    return {"-wrap", "word",
            "-width", columns,
            "-height", 1,
            "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 11}, scaling),
            "-bg", bg,
            "-fg", fg,
            "-bd", 0,
            "-highlightthickness", 0,
            "-relief", "flat",
            "-padx", 0,
            "-pady", 0,
            "-cursor", "xterm",
            "-selectbackground", "#2563eb",
            "-selectforeground", "white",
            "-insertwidth", 0,
            "-exportselection", 1};
}

}  // namespace

bool chat_value_set(const Record& m, const char* key) {
    if (!m.is_object() || !m.contains(key)) return false;
    const Record& v = m[key];
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return !v.empty();
    return true;
}

bool chat_own_message(const Record& m) {
    return m.is_object() && m.contains("dir") && m["dir"].is_string() && m["dir"].get<std::string>() == "in";
}

std::vector<std::string> chat_text_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find('\n', from);
        lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return lines;
        from = at + 1;
    }
}

int chat_text_columns(const std::string& text) {
    size_t longest = 0;
    for (const std::string& line : chat_text_lines(text)) longest = std::max(longest, char_count(line));
    return static_cast<int>(std::clamp<size_t>(longest + 1, BUBBLE_MIN_COLUMNS, BUBBLE_MAX_COLUMNS));
}

int chat_height_estimate(const std::string& text, int columns) {
    int lines = 0;
    for (const std::string& line : chat_text_lines(text))
        lines += 1 + static_cast<int>(char_count(line)) / std::max(columns, 1);
    return lines;
}

std::string chat_file_size_text(const Record& size) {
    const int64_t n = bubble_size_of(size);
    if (n >= BUBBLE_MB) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(n) / BUBBLE_MB);
        return buf;
    }
    return std::to_string(std::max<int64_t>(1, n / 1024)) + " KB";
}

std::string chat_file_button_text(const Record& file) {
    const std::string name = bubble_text_of(file, "name");
    const Record size = file.is_object() && file.contains("size") ? file["size"] : Record(0);
    return "📎  " + cut_chars(name, BUBBLE_FILE_NAME_CHARS) + "   (" + chat_file_size_text(size) + ")   ⬇ Yüklə";
}

std::string chat_footer_text(const Record& m) {
    const std::string at = bubble_text_of(m, "at");
    if (chat_own_message(m)) return at + (chat_value_set(m, "seen") ? "  ✓✓" : "  ✓");
    return "Varokan  •  " + at;
}

int chat_wheel_units(int delta) { return -delta / 120; }

ChatTextView::ChatTextView(ui::Widget* parent, BubbleHost& host, const std::string& text, const std::string& bg,
                           const std::string& fg)
    : ui::TkWidget(parent, "text", bubble_text_options(chat_text_columns(text), bg, fg, parent->scaling())),
      host_(host),
      fits_(host.fits),
      text_(text),
      columns_(chat_text_columns(text)) {
    call("insert", {"1.0", text_});
    call("configure", {"-state", "disabled"});
    pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", Record::array({8, 0})}});
    fits_->views.push_back(this);
    if (fits_->timer.empty()) fits_->timer = host_.list->after(FIT_MS, [&host] { chat_fit_pending(host); });
    bind_keys();
}

ChatTextView::~ChatTextView() {
    auto& views = fits_->views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void chat_fit_pending(BubbleHost& host) {
    std::shared_ptr<ChatFitQueue> fits = host.fits;
    if (!fits->timer.empty()) host.list->after_cancel(fits->timer);
    fits->timer.clear();
    try {
        ui::Tk::get().call({"update", "idletasks"});
    } catch (const ui::TclError&) {
        // Each view then falls back to its estimate.
    }
    const std::vector<ChatTextView*> waiting = std::move(fits->views);
    fits->views.clear();
    for (ChatTextView* v : waiting) v->fit();
}

void ChatTextView::fit() {
    int lines = 0;
    try {
        lines = ui::to_int(call("count", {"-displaylines", "1.0", "end"}), 0);
        if (lines <= 0) lines = static_cast<int>(chat_text_lines(text_).size());
    } catch (const std::exception&) {
        lines = chat_height_estimate(text_, columns_);
    }
    call("configure", {"-height", std::max(1, lines)});
}

bool ChatTextView::has_selection() const {
    try {
        return !call("tag", {"ranges", "sel"}).empty();
    } catch (const ui::TclError&) {
        return false;
    }
}

void ChatTextView::copy(bool all) {
    std::string chosen = text_;
    if (!all) {
        try {
            chosen = call("get", {"sel.first", "sel.last"});
        } catch (const ui::TclError&) {
            chosen = text_;  // no selection: the whole message
        }
    }
    ui::clipboard_set(chosen);
    if (host_.status) host_.status("✓ Kopyalandı", COLOR_EMERALD);
}

void ChatTextView::menu(int x_root, int y_root) {
    const bool selected = has_selection();
    if (menu_) menu_->destroy();
    menu_ = make<ui::TkWidget>(
        "menu", ui::Words{"-tearoff", 0, "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 11}, scaling())});
    menu_->call("add", {"command", "-label", "📋  Seçiləni kopyala    Ctrl+C", "-command", own([this] { copy(); }),
                        "-state", selected ? "normal" : "disabled"});
    menu_->call("add", {"command", "-label", "📄  Bütün mesajı kopyala", "-command", own([this] { copy(true); })});
    try {
        ui::Tk::get().call({"tk_popup", menu_->path(), x_root, y_root});
    } catch (const ui::TclError&) {
        // Nothing to show: the grab is let go of below all the same.
    }
    ui::Tk::get().try_call({"grab", "release", menu_->path()});
}

void ChatTextView::bind_keys() {
    bind("<Button-3>", [this](const ui::Event& e) {
        menu(e.x_root, e.y_root);
        return ui::Flow::Go;
    });
    for (const char* seq : {"<Control-c>", "<Control-C>"})
        bind(seq, [this](const ui::Event&) {
            copy();
            return ui::Flow::Break;
        });
    bind("<Button-1>", [this](const ui::Event&) {
        focus();
        return ui::Flow::Go;
    }, true);
    // The standard double click selects the word first; the copy follows a moment later.
    bind("<Double-Button-1>", [this](const ui::Event&) {
        after(1, [this] {
            if (has_selection()) copy();
        });
        return ui::Flow::Go;
    }, true);
    // The view never scrolls itself: the wheel moves the list wherever the pointer is.
    bind("<MouseWheel>", [this](const ui::Event& e) {
        if (const int units = chat_wheel_units(e.delta); units != 0) host_.list->scroll_notches(units);
        return ui::Flow::Break;
    });
    for (const auto& [seq, notch] : {std::pair{"<Button-4>", -1}, std::pair{"<Button-5>", 1}})
        bind(seq, [this, notch = notch](const ui::Event&) {
            host_.list->scroll_notches(notch);
            return ui::Flow::Break;
        });
}

void chat_bubble(BubbleHost& host, const Record& m) {
    const bool own = chat_own_message(m);
    Look& look = host.look;
    const std::string bg = own ? COLOR_EMERALD : look._card();
    auto* row = host.list->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 3}});
    auto* box = row->make<ui::Frame>(Record{{"fg_color", bg}, {"corner_radius", 14}});
    box->pack(own ? Record{{"side", "right"}, {"padx", Record::array({60, 0})}}
                  : Record{{"side", "left"}, {"padx", Record::array({0, 60})}});
    if (chat_value_set(m, "text"))
        box->make<ChatTextView>(host, bubble_text_of(m, "text"), bg, own ? std::string("white") : look._text());
    if (chat_value_set(m, "img"))
        box->make<ui::Label>(Record{{"text", "📷 ekran şəkli"},
                                    {"font", Record{{"size", 12}, {"slant", "italic"}}},
                                    {"text_color", own ? std::string("#dcfce7") : look._muted()}})
            ->pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", Record::array({6, 0})}});
    const Record file = m.is_object() && m.contains("file") ? m["file"] : Record();
    if (host.download && file.is_object() && chat_value_set(file, "name"))
        box->make<ui::Button>(Record{{"text", chat_file_button_text(file)},
                                     {"height", 34},
                                     {"corner_radius", 10},
                                     {"fg_color", look._bg()},
                                     {"hover_color", look._border()},
                                     {"text_color", look._text()},
                                     {"border_width", 1},
                                     {"border_color", COLOR_EMERALD},
                                     {"anchor", "w"}},
                              [&host, m] { host.download(m); })
            ->pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", Record::array({8, 0})}});
    box->make<ui::Label>(Record{{"text", chat_footer_text(m)},
                                {"font", font_spec(10)},
                                {"text_color", own ? std::string("#d1fae5") : look._muted()}})
        ->pack(Record{{"anchor", "e"}, {"padx", 12}, {"pady", Record::array({2, 6})}});
}

}  // namespace varokan::app
