/*
 * Shows a row of joined segments and keeps the choice in a Tcl variable, not in the widget: set()
 * only writes the variable, and the write trace repaints the segments. A click takes the same path
 * and then runs the command. rebuild() makes the canvas parts and text items for values_, draw()
 * computes edges_ and places everything, and draw_segment() paints one segment, so hover and
 * selection changes need no new layout. parts_, texts_ and values_ share their indices, while
 * edges_ has one entry more and fits them only after a drawing.
 */
#include "ui/segmented_button.h"

#include <algorithm>

#include "ui/theme.h"

namespace varokan::ui {

namespace {
constexpr int TEXT_PAD = 10;  // logical, on each side of a segment's text

}  // namespace

SegmentedButton::SegmentedButton(Widget* parent, const Record& options, Command command)
    : Themed(parent, "SegmentedButton", options, "hand2"),
      frame_(path(), "frame"),
      command_(std::move(command)) {
    if (!has("width")) opts_["width"] = 0;
    if (!has("height")) opts_["height"] = 28;
    values_ = texts_of(cget("values"));
    const std::string given = text("variable");
    if (!given.empty()) {
        // A variable that does not exist yet is created empty, so nothing is selected; an existing
        // one keeps its value as the first choice.
        if (Tk::get().call({"info", "exists", given}) != "1") var_set(given, "");
        var_name_ = given;
    } else {
        own_var_ = std::make_unique<Variable>();
        var_name_ = own_var_->name();
    }
    trace_write(var_name_, [this] { recolor(); });

    Widget::bind(
        "<Motion>",
        [this](const Event& e) {
            const int i = disabled() ? -1 : segment_at(e.x);
            if (i == hover_) return Flow::Go;
            const int old = hover_;
            hover_ = i;
            if (old >= 0) draw_segment(old);
            if (i >= 0) draw_segment(i);
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<Leave>",
        [this](const Event&) {
            const int old = hover_;
            hover_ = -1;
            if (old >= 0) draw_segment(old);
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<ButtonPress-1>",
        [this](const Event& e) {
            pressed_ = segment_at(e.x);
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<ButtonRelease-1>",
        [this](const Event& e) {
            const int pressed = pressed_;
            pressed_ = -1;
            // Tk sends the release here even when the pointer has left the widget, so the height
            // is checked too. Only a release on the pressed segment counts; sliding off cancels
            // the click.
            const bool over = e.y >= 0 && e.y < face_h_;
            const int i = over ? segment_at(e.x) : -1;
            if (disabled() || i < 0 || i != pressed) return Flow::Go;
            // A copy, since the command may set new values while it still reads its argument.
            const std::string value = values_[i];
            if (value == get()) return Flow::Go;
            set(value);
            Command run = command_;  // the command may destroy this widget
            if (run) run(value);
            return Flow::Go;
        },
        true);
    rebuild();
}

void SegmentedButton::rebuild() {
    // The count goes into the tags, so that new parts share none with removed ones: seg1_0 is
    // followed by seg2_0.
    ++builds_;
    for (auto& part : parts_) part->remove();
    parts_.clear();
    Tk& tk = Tk::get();
    for (const auto& item : texts_) tk.call({path(), "delete", item});
    texts_.clear();
    for (size_t i = 0; i < values_.size(); ++i) {
        parts_.push_back(std::make_unique<PartRoundRect>(
            path(), "seg" + std::to_string(builds_) + "_" + std::to_string(i), PartRoundRect::None,
            "frame"));
        texts_.push_back(
            tk.call({path(), "create", "text", 0, 0, "-anchor", "center", "-text", ""}));
    }
    // Old indices mean nothing for the new list. A press begun before the rebuild is dropped, as
    // no segment equals -1.
    hover_ = pressed_ = -1;
    redraw();
}

void SegmentedButton::set(const std::string& value) { var_set(var_name_, value); }

std::string SegmentedButton::get() const { return var_get(var_name_); }

// An empty value selects nothing even if it is in the list, and of two equal texts only the first
// shows as selected.
int SegmentedButton::selected() const {
    const std::string v = get();
    if (v.empty()) return -1;
    auto it = std::find(values_.begin(), values_.end(), v);
    return it == values_.end() ? -1 : static_cast<int>(it - values_.begin());
}

std::pair<int, int> SegmentedButton::segment_span(int i) const {
    if (i < 0 || i + 1 >= static_cast<int>(edges_.size())) return {0, 0};
    return {edges_[i], edges_[i + 1]};
}

std::string SegmentedButton::segment_fill(int i) const {
    return i >= 0 && i < static_cast<int>(parts_.size()) ? parts_[i]->fill() : "";
}

std::string SegmentedButton::text_item(int i) const {
    return i >= 0 && i < static_cast<int>(texts_.size()) ? texts_[i] : "";
}

int SegmentedButton::segment_at(int x) const {
    const int n = static_cast<int>(values_.size());
    // Between new values and the next drawing edges_ may still belong to the old list; a differing
    // size gives that away.
    if (n == 0 || x < 0 || x >= face_w_ || static_cast<int>(edges_.size()) != n + 1) return -1;
    // The frame's left margin counts as the first segment: with edges 2, 52, 102 and a width of
    // 104, x = 1 gives 0, while x = 52 and x = 103 give 1.
    for (int i = 0; i < n; ++i)
        if (x < edges_[i + 1]) return i;
    return n - 1;  // the frame's margin right of the last segment
}

std::string SegmentedButton::fill_of(int i) const {
    const bool hot = i == hover_ && !disabled();
    if (i == selected()) return color(hot ? "selected_hover_color" : "selected_color");
    return color(hot ? "unselected_hover_color" : "unselected_color");
}

bool SegmentedButton::wraps() const { return has("wrap") && cget("wrap") == true; }

bool SegmentedButton::take_option(const std::string& key, const Record& value) {
    if (key == "values") {
        opts_[key] = value;
        values_ = texts_of(value);
        rebuild();  // the choice stays in the variable; a value now missing shows no segment
        return true;
    }
    if (key == "variable") {
        const std::string name = value.is_string() ? value.get<std::string>() : "";
        opts_[key] = value;
        if (name.empty() || name == var_name_) return true;
        // A new variable takes over the present choice; an existing one brings its own. get()
        // still reads the old variable here, so this must come before var_name_ changes and
        // own_var_ goes.
        if (Tk::get().call({"info", "exists", name}) != "1") var_set(name, get());
        own_var_.reset();
        var_name_ = name;
        trace_write(var_name_, [this] { recolor(); });
        // The trace answers only to later writes, so the new variable's present value is shown
        // here.
        recolor();
        return true;
    }
    if (key == "state" && value == "disabled") hover_ = -1;
    return false;
}

void SegmentedButton::request_size() {
    Tk& tk = Tk::get();
    const std::string f = font();
    int widest = 0;
    for (const auto& v : values_)
        widest = std::max(widest, to_int(tk.call({"font", "measure", f, v})));
    const int n = static_cast<int>(values_.size());
    // A wrapping button asks for half its texts' width: the rest goes on a second line.
    if (wraps()) widest = (widest + 1) / 2;
    // Reckons with equal segments, so the widest text sets them all: three texts, the widest 50,
    // with padding 10 and border 3 in screen pixels, ask for 3 * 70 + 6 = 216.
    const int natural = n * (widest + 2 * px(TEXT_PAD)) + 2 * scaled("border_width");
    const int line = to_int(tk.call({"font", "metrics", f, "-linespace"}));
    request(std::max(scaled("width"), natural), std::max(scaled("height"), lines_ * line + px(lines_ > 1 ? 8 : 4)));
}

void SegmentedButton::draw(int width, int height) {
    if (!mapped()) {
        width = std::max(width, req_width());
        height = std::max(height, req_height());
    }
    face_w_ = width;
    face_h_ = height;
    RoundLook look;
    look.radius = scaled("corner_radius");
    look.fill = color("fg_color");
    look.behind = behind();
    frame_.draw(0, 0, width, height, look);
    const int b = std::min(scaled("border_width"), std::min(width, height) / 2);
    const int n = static_cast<int>(values_.size());
    Tk& tk = Tk::get();
    const std::string f = font();
    place_edges(b, width - 2 * b, f);
    const std::string fg = disabled() && has("text_color_disabled") ? color("text_color_disabled")
                                                                    : color("text_color");
    int lines = 1;
    for (int i = 0; i < n; ++i) {
        // Takes off the same 4 logical pixels a side that place_edges() adds to each need, so a
        // text given its full need is shown uncut.
        const int room = std::max(0, edges_[i + 1] - edges_[i] - 2 * px(4));
        const bool wrap = wraps() && to_int(tk.call({"font", "measure", f, values_[i]})) > room;
        if (wrap) lines = 2;
        tk.call({path(), "itemconfigure", texts_[i], "-text", wrap ? values_[i] : elide_text(values_[i], f, room),
                 "-width", wrap ? room : 0, "-justify", "center", "-font", f, "-fill", fg});
        tk.call({path(), "coords", texts_[i], (edges_[i] + edges_[i + 1]) / 2, height / 2});
        draw_segment(i);
    }
    // Only a change in the line count asks for a new size; otherwise each drawing of a wrapping
    // button would request one again.
    if (wraps() && lines != lines_) {
        lines_ = lines;  // taller or back to one line: the geometry manager draws again
        request_size();
    }
}

void SegmentedButton::place_edges(int left, int inner, const std::string& f) {
    // Equal segments while every text fits its share; otherwise each segment gets what its
    // text needs and an equal part of the room left over, or, when even that is too much,
    // a part of the room in proportion to its text, so that a long title is not cut while
    // its short neighbours keep room to spare.
    const int n = static_cast<int>(values_.size());
    std::vector<int> need(n);
    int total = 0, widest = 0;
    for (int i = 0; i < n; ++i) {
        need[i] = to_int(Tk::get().call({"font", "measure", f, values_[i]})) + 2 * px(4);
        total += need[i];
        widest = std::max(widest, need[i]);
    }
    edges_.assign(n + 1, left);
    if (n == 0) return;
    // Edges come from inner * i / n, not from adding up a rounded width: 100 pixels over three
    // segments give 0, 33, 66 and 100. The test on total also keeps the division below from zero.
    if (widest * n <= inner || total <= 0) {
        for (int i = 0; i <= n; ++i) edges_[i] = left + inner * i / n;
        return;
    }
    // Needs of 40, 40 and 100 total 180. With 210 pixels inside, 30 are spare and the edges fall
    // at 50, 100 and 210 from left; with 90, they are scaled to 20, 40 and 90.
    const int spare = inner - total;
    long run = 0;  // the texts' needs up to and including segment i
    for (int i = 0; i < n; ++i) {
        run += need[i];
        edges_[i + 1] = spare >= 0 ? left + static_cast<int>(run) + spare * (i + 1) / n
                                   : left + static_cast<int>(static_cast<long>(inner) * run / total);
    }
    edges_[n] = left + inner;
}

void SegmentedButton::draw_segment(int i) {
    const int n = static_cast<int>(values_.size());
    if (i < 0 || i >= n || static_cast<int>(edges_.size()) != n + 1) return;
    const int b = edges_[0];
    const int corners = n == 1       ? PartRoundRect::All
                        : i == 0     ? PartRoundRect::Left
                        : i == n - 1 ? PartRoundRect::Right
                                     : PartRoundRect::None;
    parts_[i]->set_corners(corners);
    // The outer corners carry the frame's rim, so that they blend into what is behind
    // the frame rather than into the frame's colour.
    parts_[i]->set_ring(b, color("fg_color"));
    // Less the border, so that the segment's arc runs parallel to the frame's: radius 8 with
    // border 3 gives 5.
    const int r = std::max(0, scaled("corner_radius") - b);
    parts_[i]->draw(edges_[i], b, edges_[i + 1] - edges_[i], face_h_ - 2 * b, r, fill_of(i),
                    behind());
}

void SegmentedButton::recolor() {
    // Repaints the whole row, because a write to the variable does not say which segment was
    // selected before.
    for (int i = 0; i < static_cast<int>(parts_.size()); ++i) draw_segment(i);
}

}  // namespace varokan::ui
