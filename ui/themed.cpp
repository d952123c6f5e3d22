#include "ui/themed.h"

#include "ui/images.h"
#include "ui/theme.h"

namespace varokan::ui {

Themed::Themed(Widget* parent, const std::string& kind, const Record& options)
    : Widget(parent, kind) {
    const Record& defaults = theme()[kind];
    opts_ = defaults.is_object() ? defaults : Record::object();
    for (auto it = options.begin(); it != options.end(); ++it) opts_[it.key()] = it.value();
    Tk::get().call({"canvas", path(), "-highlightthickness", 0, "-borderwidth", 0, "-background",
                    behind(), "-width", 0, "-height", 0});
    if (has("cursor")) Tk::get().call({path(), "configure", "-cursor", text("cursor")});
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
    Tk::get().call({path(), "configure", "-width", std::max(w, 1), "-height", std::max(h, 1)});
}

void Themed::redraw() {
    // A themed image shows the photos made for this window's scaling.
    if (auto img = opts_.find("image"); img != opts_.end()) *img = image_option_at(*img, scaling());
    Tk::get().call({path(), "configure", "-background", behind()});
    request_size();
    int w = std::max(drawn_w_, 1), h = std::max(drawn_h_, 1);
    if (!mapped()) {
        // Not on screen yet: draw at the requested size; <Configure> redraws when placed.
        w = req_width();
        h = req_height();
    }
    draw(w, h);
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
