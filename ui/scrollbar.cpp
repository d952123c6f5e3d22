/*
 * Draws a thumb on a trough and turns mouse drags into Tk scroll words. Control goes round in a
 * loop: press() and move() work out a fraction and run command_, the target scrolls, and its
 * report comes back through set(), which stores first_ and last_ and redraws. Dragging does not
 * move the thumb by itself; without a report it stays where it was. thumb_span() turns the
 * fractions into pixels and move() does the reverse, so the two must agree on spacing and thumb
 * length.
 */
#include "ui/scrollbar.h"

#include <charconv>
#include <cmath>

#include "ui/theme.h"

namespace varokan::ui {

namespace {

// Tk's fractions are written with a dot whatever the program's locale.
double parse_fraction(const std::string& text, double fallback) {
    double v = fallback;
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ') ++b;
    // from_chars takes no leading spaces, hence the loop above, and it reads words such as inf and
    // nan, which isfinite then turns down.
    auto [ptr, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && std::isfinite(v) ? v : fallback;
}

std::string fraction_text(double v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest exact form
    return ec == std::errc() ? std::string(buf, ptr) : "0";
}

}  // namespace

Scrollbar::Scrollbar(Widget* parent, const Record& options, Command command)
    : Themed(parent, "Scrollbar", options),
      trough_(path(), "trough"),
      thumb_(path(), "thumb"),
      command_(std::move(command)) {
    if (!has("orientation")) opts_["orientation"] = "vertical";
    if (!has("width")) opts_["width"] = vertical() ? 16 : 200;
    if (!has("height")) opts_["height"] = vertical() ? 200 : 16;
    if (!has("border_spacing")) opts_["border_spacing"] = 4;
    if (!has("minimum_pixel_length")) opts_["minimum_pixel_length"] = 20;
    // Tk appends the two fractions to its scroll command. Unreadable ones become 0 and 1, which
    // shows everything as visible; a call with fewer than two is ignored.
    set_cmd_ = own([this](const std::vector<std::string>& args) {
        if (args.size() >= 2) set(parse_fraction(args[0], 0), parse_fraction(args[1], 1));
        return std::string();
    });
    auto along = [this](const Event& e) { return vertical() ? e.y : e.x; };
    Widget::bind(
        "<Enter>",
        [this](const Event&) {
            inside_ = true;
            set_hover(true);
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<Leave>",
        [this](const Event&) {
            inside_ = false;
            // The thumb stays highlighted when a drag leaves the bar; the release then takes the
            // hover from inside_.
            if (!dragging_) set_hover(false);
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<ButtonPress-1>",
        [this, along](const Event& e) {
            press(along(e));
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<B1-Motion>",
        [this, along](const Event& e) {
            if (dragging_) move(along(e));
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<ButtonRelease-1>",
        [this](const Event&) {
            dragging_ = false;
            set_hover(inside_);
            return Flow::Go;
        },
        true);
    redraw();
}

void Scrollbar::attach(const std::string& tk_path) {
    const std::string view = vertical() ? "yview" : "xview";
    set_command([tk_path, view](const std::vector<std::string>& args) {
        Tk& tk = Tk::get();
        if (tk.call({"winfo", "exists", tk_path}) != "1") return;  // the target went first
        Words words{tk_path, view};
        for (const auto& a : args) words.emplace_back(a);
        tk.call(words);
    });
    Tk::get().call(
        {tk_path, "configure", vertical() ? "-yscrollcommand" : "-xscrollcommand", set_cmd_});
    // Fetches the present view at once, so that the thumb is right before the target next reports
    // a change.
    auto parts = split_list(Tk::get().call({tk_path, view}));
    if (parts.size() == 2) set(parse_fraction(parts[0], 0), parse_fraction(parts[1], 1));
}

void Scrollbar::set(double first, double last) {
    first = std::clamp(first, 0.0, 1.0);
    last = std::clamp(last, 0.0, 1.0);
    if (last < first) std::swap(first, last);
    if (first == first_ && last == last_) return;
    first_ = first;
    last_ = last;
    refresh();
}

// Falls back on the requested size until a drawing has set the real one, so that thumb() has an
// answer early.
int Scrollbar::length() const {
    if (drawn_w_ > 0 && drawn_h_ > 0) return vertical() ? drawn_h_ : drawn_w_;
    return vertical() ? req_height() : req_width();
}

std::pair<int, int> Scrollbar::thumb_span(int length) const {
    const int sp = scaled("border_spacing");
    const int room = std::max(0, length - 2 * sp);
    const double span = last_ - first_;
    int len = static_cast<int>(std::lround(span * room));
    // With length 200, spacing 4 and minimum 20 in screen pixels, room is 192; a view of 0.5 to
    // 0.6 asks for 19 and gets 20. Travel is 172, and 0.5 / 0.9 of it is 96, so the thumb starts
    // at 100. The inner min keeps the thumb inside a bar shorter than the minimum.
    len = std::min(room, std::max(len, std::min(room, scaled("minimum_pixel_length"))));
    const int travel = room - len;
    // With a lengthened thumb, first == 1 - span must still put it at the far end.
    const double along = span < 1 ? first_ / (1 - span) : 0;
    return {sp + static_cast<int>(std::lround(along * travel)), len};
}

std::pair<int, int> Scrollbar::thumb() const { return thumb_span(length()); }

void Scrollbar::press(int pos) {
    dragging_ = true;
    auto [start, len] = thumb();
    if (pos >= start && pos < start + len) {
        grab_ = pos - start;
        return;
    }
    // A press beside the thumb brings the thumb's middle there, then the drag goes on.
    grab_ = len / 2;
    move(pos);
}

void Scrollbar::move(int pos) {
    const int sp = scaled("border_spacing");
    const int room = std::max(0, length() - 2 * sp);
    const int len = thumb().second;
    const int travel = room - len;
    const double span = last_ - first_;
    double first = 0;
    // Undoes thumb_span(): 96 pixels along a travel of 172, with a tenth visible, give 0.558 *
    // 0.9, about 0.502. Without travel the answer stays 0.
    if (travel > 0) first = std::clamp(double(pos - grab_ - sp) / travel, 0.0, 1.0) * (1 - span);
    // Runs a copy, because the command may replace command_ or destroy this bar.
    Command run = command_;
    if (run) run({"moveto", fraction_text(first)});
}

void Scrollbar::set_hover(bool on) {
    if (on == hovered_) return;
    hovered_ = on;
    refresh();
}

void Scrollbar::refresh() {
    if (drawn_w_ > 0 && drawn_h_ > 0)
        draw(drawn_w_, drawn_h_);
    else
        draw(std::max(req_width(), 1), std::max(req_height(), 1));
}

void Scrollbar::request_size() { request(scaled("width"), scaled("height")); }

void Scrollbar::draw(int width, int height) {
    RoundLook trough;
    trough.radius = scaled("corner_radius");
    trough.fill = color("fg_color");
    trough.behind = behind();
    trough_.draw(0, 0, width, height, trough);

    const int sp = scaled("border_spacing");
    auto [start, len] = thumb_span(vertical() ? height : width);
    const int across = std::max(0, (vertical() ? width : height) - 2 * sp);
    RoundLook thumb;
    thumb.radius = scaled("corner_radius");
    thumb.fill =
        color(hovered_ && has("button_hover_color") ? "button_hover_color" : "button_color");
    thumb.behind = "";  // see-through corners over the trough
    if (vertical())
        thumb_.draw(sp, start, across, len, thumb);
    else
        thumb_.draw(start, sp, len, across, thumb);
    // Making a shape's items can put them at the bottom of the canvas, which would hide the thumb
    // behind the trough. One raise after the first drawing settles the order.
    if (!stacked_) {
        Tk::get().call({path(), "raise", thumb_.tag(), trough_.tag()});
        stacked_ = true;
    }
}

}  // namespace varokan::ui
