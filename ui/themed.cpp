#include "ui/themed.h"

#include "ui/images.h"
#include "ui/theme.h"

namespace varokan::ui {

Themed::Themed(Widget* parent, const std::string& kind, const Record& options,
               const std::string& default_cursor)
    : Widget(parent, kind) {
    const Record& defaults = theme()[kind];
    opts_ = defaults.is_object() ? defaults : Record::object();
    for (auto it = options.begin(); it != options.end(); ++it) opts_[it.key()] = it.value();
    background_ = behind();
    // The cursor is given at creation: one command fewer for every button.
    const std::string cursor = has("cursor") ? text("cursor") : default_cursor;
    Tk::get().call({"canvas", path(), "-highlightthickness", 0, "-borderwidth", 0, "-background",
                    background_, "-width", 0, "-height", 0, "-cursor", cursor});
    Widget::bind("<Configure>", [this](const Event& e) {
        on_canvas_size(e.width, e.height);
        return Flow::Go;
    });
}

void Themed::on_canvas_size(int w, int h) {
    if (w == drawn_w_ && h == drawn_h_) return;
    drawn_w_ = w;
    drawn_h_ = h;
    draw(w, h);
}

void Themed::request(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == requested_w_ && h == requested_h_) return;  // Tk has it already
    Tk::get().call({path(), "configure", "-width", w, "-height", h});
    requested_w_ = w;
    requested_h_ = h;
}

void Themed::set_background(const std::string& color) {
    if (color == background_) return;
    Tk::get().call({path(), "configure", "-background", color});
    background_ = color;
}

void Themed::redraw() {
    // A themed image shows the photos made for this window's scaling.
    if (auto img = opts_.find("image"); img != opts_.end()) *img = image_option_at(*img, scaling());
    set_background(behind());
    request_size();
    if (drawn_w_ > 0 && drawn_h_ > 0) {
        draw(drawn_w_, drawn_h_);
        return;
    }
    // Not placed yet: draw at the requested size (known here, not asked of Tk);
    // <Configure> redraws when placed.
    if (requested_w_ > 0 && requested_h_ > 0)
        draw(requested_w_, requested_h_);
    else
        draw(std::max(req_width(), 1), std::max(req_height(), 1));
}

void Themed::configure(const Record& options) {
    bool changed = false;
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (take_option(it.key(), it.value())) continue;
        const Record value =
            it.key() == "image" ? image_option_at(it.value(), scaling()) : it.value();
        auto old = opts_.find(it.key());
        if (old != opts_.end() && *old == value) continue;  // unchanged: no redraw
        opts_[it.key()] = value;
        if (it.key() == "cursor") Tk::get().call({path(), "configure", "-cursor", text("cursor")});
        changed = true;
    }
    if (changed) redraw();
}

Record Themed::cget(const std::string& key) const {
    auto it = opts_.find(key);
    return it == opts_.end() ? Record() : *it;
}

std::string Themed::behind() const {
    return parent() ? parent()->fill_for_children() : mode_color(theme_value("Window", "fg_color"));
}

std::string Themed::fill_for_children() const {
    std::string c = mode_color(cget("fg_color"));
    return is_transparent(c) ? behind() : c;
}

std::string Themed::color(const std::string& key) const {
    auto it = opts_.find(key);
    if (it == opts_.end()) return behind();
    std::string c = mode_color(*it);
    return is_transparent(c) ? behind() : c;
}

int Themed::number(const std::string& key, int fallback) const {
    auto it = opts_.find(key);
    return it != opts_.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}

int Themed::scaled(const std::string& key, int fallback) const { return px(number(key, fallback)); }

std::string Themed::text(const std::string& key) const {
    auto it = opts_.find(key);
    if (it == opts_.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool Themed::has(const std::string& key) const {
    auto it = opts_.find(key);
    return it != opts_.end() && !it->is_null();
}

std::string Themed::font() const {
    auto it = opts_.find("font");
    return tk_font(font_spec(it == opts_.end() ? Record() : *it), scaling());
}

bool Themed::disabled() const { return text("state") == "disabled"; }

}  // namespace varokan::ui
