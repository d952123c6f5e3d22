#include "ui/dropdown_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "ui/fonts.h"
#include "ui/images.h"
#include "ui/shapes.h"
#include "ui/theme.h"

namespace varokan::ui {

// ---- the arrow picture ----

namespace {

using ArrowKey = std::tuple<int, int, std::string>;

std::map<ArrowKey, std::string>& arrow_cache() {
    static std::map<ArrowKey, std::string> cache;
    static int generation = -1;
    if (generation != Tk::generation()) {  // pictures of an ended interpreter are gone
        cache.clear();
        generation = Tk::generation();
    }
    return cache;
}

int g_arrows_made = 0;

int rounded_int(const std::string& s, int fallback = 0) {
    try {
        return static_cast<int>(std::lround(std::stod(s)));
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

std::string arrow_image(int width, int height, const std::string& color) {
    width = std::max(width, 2);
    height = std::max(height, 1);
    auto& cache = arrow_cache();
    ArrowKey key{width, height, color};
    auto hit = cache.find(key);
    if (hit != cache.end()) return hit->second;
    const Rgb c = rgb_of(color);
    // The triangle (0,0) (w,0) (w/2,h): a sample is inside when it lies above both
    // slanted edges.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    constexpr int N = 4;
    const double half = width / 2.0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            int in = 0;
            for (int s = 0; s < N; ++s)
                for (int t = 0; t < N; ++t) {
                    const double x = i + (s + 0.5) / N, y = j + (t + 0.5) / N;
                    const double limit = height * (1.0 - std::abs(x - half) / half);
                    if (y <= limit) ++in;
                }
            unsigned char* p = &pixels[(static_cast<size_t>(j) * width + i) * 4];
            p[0] = static_cast<unsigned char>(c.r);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b);
            p[3] = static_cast<unsigned char>((in * 255 + N * N / 2) / (N * N));
        }
    const std::string name = "vrarrow" + std::to_string(++g_arrows_made);
    put_photo(name, width, height, pixels.data());
    cache.emplace(key, name);
    return name;
}

// ---- texts ----

std::vector<std::string> texts_of(const Record& list) {
    std::vector<std::string> out;
    if (list.is_array()) {
        for (const auto& v : list) out.push_back(text_of(v));
    } else if (!list.is_null()) {
        out.push_back(text_of(list));
    }
    return out;
}

std::string elide_text(const std::string& text, const std::string& font, int max_px) {
    Tk& tk = Tk::get();
    auto width = [&](const std::string& t) {
        return rounded_int(tk.call({"font", "measure", font, t}));
    };
    if (text.empty() || width(text) <= max_px) return text;
    // Where each UTF-8 character starts, so that no character is cut in two.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    const std::string dots = "…";
    // The longest prefix of whole characters that fits with the dots: binary search.
    size_t lo = 0, hi = starts.size();  // prefix of `lo` characters fits, `hi` does not
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (width(text.substr(0, starts[mid]) + dots) <= max_px)
            lo = mid;
        else
            hi = mid;
    }
    std::string head = lo == 0 ? "" : text.substr(0, starts[lo]);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    return head + dots;
}

// ---- PartRoundRect ----

PartRoundRect::PartRoundRect(std::string canvas, std::string tag, int corners, std::string above)
    : canvas_(std::move(canvas)),
      tag_(std::move(tag)),
      above_(std::move(above)),
      corners_(corners) {}

void PartRoundRect::make_items() {
    Tk& tk = Tk::get();
    for (int i = 0; i < 4; ++i)
        items_.push_back(
            tk.call({canvas_, "create", "image", 0, 0, "-anchor", "nw", "-tags", tag_}));
    for (int i = 0; i < 3; ++i)
        items_.push_back(tk.call({canvas_, "create", "rectangle", 0, 0, 0, 0, "-width", 0,
                                  "-outline", "", "-tags", tag_}));
    tk.call({canvas_, "lower", tag_});
    if (!above_.empty() && !tk.call({canvas_, "find", "withtag", above_}).empty())
        tk.call({canvas_, "raise", tag_, above_});
}

void PartRoundRect::remove() {
    if (!items_.empty()) Tk::get().try_call({canvas_, "delete", tag_});
    items_.clear();
    x_ = y_ = w_ = h_ = r_ = drawn_corners_ = -1;
}

void PartRoundRect::draw(int x, int y, int w, int h, int radius, const std::string& fill,
                         const std::string& behind) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    const int r = std::clamp(radius, 0, std::min(w, h) / 2);
    const bool moved = x != x_ || y != y_ || w != w_ || h != h_ || r != r_ ||
                       corners_ != drawn_corners_ || ring_ != drawn_ring_;
    const bool recolored = fill != fill_ || behind != behind_ || ring_color_ != drawn_ring_color_;
    if (!moved && !recolored) return;
    if (items_.empty()) make_items();
    x_ = x, y_ = y, w_ = w, h_ = h, r_ = r, drawn_corners_ = corners_, drawn_ring_ = ring_;
    fill_ = fill, behind_ = behind, drawn_ring_color_ = ring_color_;

    Tk& tk = Tk::get();
    const int x1 = x + w, y1 = y + h;
    const int ring = r > 0 ? ring_ : 0;
    const int bits[4] = {TopLeft, TopRight, BottomLeft, BottomRight};
    // Corner pictures reach `ring` beyond the box on their two outer sides.
    const int cx[4] = {x - ring, x1 - r, x - ring, x1 - r};
    const int cy[4] = {y - ring, y - ring, y1 - r, y1 - r};
    RoundLook look;
    look.radius = r + ring;
    look.border_width = ring;
    look.fill = fill;
    look.border = ring > 0 ? ring_color_ : "";
    look.behind = behind;
    for (int q = 0; q < 4; ++q) {
        const bool round = r > 0 && (corners_ & bits[q]);
        if (moved) tk.call({canvas_, "coords", items_[q], cx[q], cy[q]});
        tk.call(
            {canvas_, "itemconfigure", items_[q], "-image", round ? corner_image(q, look) : ""});
    }
    // The middle band spans the full height; the side bands stop short of rounded corners.
    auto band = [&](size_t item, int ax, int ay, int bx, int by) {
        const bool empty = bx <= ax || by <= ay;
        if (moved)
            tk.call({canvas_, "coords", items_[item], ax, ay, empty ? ax : bx, empty ? ay : by});
        if (moved || recolored)
            tk.call({canvas_, "itemconfigure", items_[item], "-fill", empty ? "" : fill});
    };
    band(4, x + r, y, x1 - r, y1);
    band(5, x, y + ((corners_ & TopLeft) ? r : 0), x + r, y1 - ((corners_ & BottomLeft) ? r : 0));
    band(6, x1 - r, y + ((corners_ & TopRight) ? r : 0), x1,
         y1 - ((corners_ & BottomRight) ? r : 0));
}

// ---- DropdownMenu ----

namespace {
constexpr int PAD_X = 10;  // logical: text from the row's left edge
constexpr int PAD_Y = 5;   // logical: above and below the text of a row
constexpr int THUMB = 4;   // logical: width of the scroll mark
constexpr int MENU_GAP = 2;     // logical: between the anchor and the list
constexpr int WHEEL_ROWS = 3;
}  // namespace

DropdownMenu::DropdownMenu(Widget* owner, const Record& options, Pick on_pick)
    : Widget(owner, "DropdownMenu"), on_pick_(std::move(on_pick)) {
    const Record& tree = theme();  // read only: a missing kind must not be added to the tree
    auto defaults = tree.find("DropdownMenu");
    opts_ = defaults != tree.end() && defaults->is_object() ? *defaults : Record::object();
    for (auto it = options.begin(); it != options.end(); ++it) opts_[it.key()] = it.value();
    if (!opts_.contains("max_height")) opts_["max_height"] = 320;
}

DropdownMenu::~DropdownMenu() {
    // A list that ends while open (its owner was destroyed) still hands back the grab.
    if (open_ && alive()) close();
}

std::string DropdownMenu::color(const std::string& key) const {
    auto it = opts_.find(key);
    std::string c = it == opts_.end() ? "" : mode_color(*it);
    return is_transparent(c) ? mode_color(theme_value("Window", "fg_color")) : c;
}

void DropdownMenu::configure(const Record& options) {
    for (auto it = options.begin(); it != options.end(); ++it) opts_[it.key()] = it.value();
    redraw();
}

Record DropdownMenu::cget(const std::string& key) const {
    auto it = opts_.find(key);
    return it == opts_.end() ? Record() : *it;
}

void DropdownMenu::set_values(std::vector<std::string> values) {
    values_ = std::move(values);
    if (open_) {
        if (values_.empty())
            close();
        else
            redraw();
    }
}

std::string DropdownMenu::row_item(int i) const {
    return i >= 0 && i < static_cast<int>(rects_.size()) ? rects_[i] : "";
}

void DropdownMenu::ensure_window() {
    if (made_) return;
    made_ = true;
    Tk& tk = Tk::get();
    tk.call({"toplevel", path(), "-borderwidth", 0, "-highlightthickness", 0});
    tk.call({"wm", "withdraw", path()});
    tk.call({"wm", "overrideredirect", path(), 1});
    canvas_ = path() + ".list";
    tk.call({"canvas", canvas_, "-highlightthickness", 0, "-borderwidth", 0, "-takefocus", 1,
             "-yscrollcommand", own([this](const std::vector<std::string>& args) {
                 if (args.size() >= 2)
                     move_thumb(std::atof(args[0].c_str()), std::atof(args[1].c_str()));
                 return std::string();
             })});
    tk.call({"pack", canvas_, "-fill", "both", "-expand", 1});

    auto bind = [&](const std::string& target, const std::string& sequence, EventCallback fn) {
        tk.call({"bind", target, sequence, Tk::bind_script(own_event(std::move(fn)))});
    };
    // On the top level's tag: events of the canvas and, under the grab, every press
    // made elsewhere in the program (Tk sends those to the grab window).
    bind(path(), "<ButtonPress>", [this](const Event& e) {
        if (!open_) return Flow::Go;
        const bool in = inside(e.x_root, e.y_root);
        if (e.button == 4 || e.button == 5) {
            if (in)
                Tk::get().call({canvas_, "yview", "scroll",
                                e.button == 4 ? -WHEEL_ROWS : WHEEL_ROWS, "units"});
            return Flow::Break;
        }
        if (in) return Flow::Go;
        close();
        return Flow::Break;  // the press that closes the list does nothing else
    });
    bind(path(), "<ButtonRelease-1>", [this](const Event& e) {
        if (!open_) return Flow::Go;
        const int row = row_at_root(e.x_root, e.y_root);
        if (row < 0) return Flow::Go;
        pick(row);  // may end the owner and this list: nothing may follow
        return Flow::Break;
    });
    bind(path(), "<MouseWheel>", [this](const Event& e) {
        if (open_ && e.delta != 0)
            Tk::get().call(
                {canvas_, "yview", "scroll", e.delta > 0 ? -WHEEL_ROWS : WHEEL_ROWS, "units"});
        return Flow::Break;
    });
    bind(canvas_, "<Motion>", [this](const Event& e) {
        set_highlight(row_at_root(e.x_root, e.y_root));
        return Flow::Go;
    });
    bind(canvas_, "<Leave>", [this](const Event&) {
        set_highlight(-1);
        return Flow::Go;
    });
    // The grab is local: presses in other programs never reach the list. When the
    // program loses the keyboard to another one, the list closes instead of floating.
    bind(canvas_, "<FocusOut>", [this](const Event&) {
        if (open_)
            after(150, [this] {
                if (open_ && Tk::get().call({"focus"}).empty()) close();
            });
        return Flow::Go;
    });
    bind(path(), "<Escape>", [this](const Event&) {
        close();
        return Flow::Break;
    });
    auto step = [this](int by) {
        const int n = static_cast<int>(values_.size());
        if (n == 0) return;
        int from = highlight_;
        if (from < 0) {
            auto it = std::find(values_.begin(), values_.end(), current_);
            from = it == values_.end() ? (by > 0 ? -1 : n) : static_cast<int>(it - values_.begin());
        }
        const int to = std::clamp(from + by, 0, n - 1);
        set_highlight(to);
        see(to);
    };
    bind(path(), "<Down>", [step](const Event&) {
        step(1);
        return Flow::Break;
    });
    bind(path(), "<Up>", [step](const Event&) {
        step(-1);
        return Flow::Break;
    });
    for (const char* key : {"<Return>", "<KP_Enter>"})
        bind(path(), key, [this](const Event&) {
            if (highlight_ >= 0) pick(highlight_);  // may end this list: nothing may follow
            return Flow::Break;
        });
}

void DropdownMenu::layout(const std::string& current, int min_width) {
    Tk& tk = Tk::get();
    current_ = current;
    const std::string fill = color("fg_color");
    const std::string fg = color("text_color");
    const std::string hover = color("hover_color");
    const std::string font = tk_font(font_spec(cget("font")), scaling());
    tk.call({path(), "configure", "-background", hover});  // a one-pixel edge around the rows
    tk.call({"pack", "configure", canvas_, "-padx", 1, "-pady", 1});
    tk.call({canvas_, "configure", "-background", fill});
    tk.call({canvas_, "delete", "all"});
    rects_.clear();
    texts_.clear();
    row_h_ = rounded_int(tk.call({"font", "metrics", font, "-linespace"}), 16) + 2 * px(PAD_Y);
    int widest = 0;
    for (const auto& v : values_)
        widest =
            std::max(widest, rounded_int(tk.call({"font", "measure", font, "-displayof", canvas_, v})));
    content_h_ = row_h_ * static_cast<int>(values_.size());
    const int limit = std::max(row_h_, px(number_of(cget("max_height"), 320)));
    view_h_ = std::min(content_h_, limit - limit % row_h_);
    const bool scrolls = content_h_ > view_h_;
    const int screen_w = rounded_int(tk.call({"winfo", "screenwidth", canvas_}), 1600);
    view_w_ = std::min(
        screen_w - 2,
        std::max(min_width - 2, widest + 2 * px(PAD_X) + (scrolls ? px(THUMB) + px(2) : 0)));
    tk.call(
        {canvas_, "configure", "-width", view_w_, "-height", view_h_, "-yscrollincrement", row_h_,
         "-scrollregion",
         std::vector<std::string>{"0", "0", std::to_string(view_w_), std::to_string(content_h_)}});
    for (int i = 0; i < static_cast<int>(values_.size()); ++i) {
        rects_.push_back(tk.call({canvas_, "create", "rectangle", 0, i * row_h_, view_w_,
                                  (i + 1) * row_h_, "-width", 0, "-outline", "", "-fill", fill}));
        texts_.push_back(
            tk.call({canvas_, "create", "text", px(PAD_X), i * row_h_ + row_h_ / 2, "-anchor", "w",
                     "-text", values_[i], "-font", font, "-fill", fg}));
    }
    thumb_ = tk.call({canvas_, "create", "rectangle", 0, 0, 0, 0, "-width", 0, "-outline", "",
                      "-fill", scrolls ? hover : ""});
    highlight_ = -1;
    tk.call({canvas_, "yview", "moveto", 0});
    auto it = std::find(values_.begin(), values_.end(), current);
    if (it != values_.end()) {
        const int row = static_cast<int>(it - values_.begin());
        set_highlight(row);
        see(row);
    }
    move_thumb(0, 0);
}

void DropdownMenu::place_under(const Widget& anchor) {
    Tk& tk = Tk::get();
    const int w = view_w_ + 2, h = view_h_ + 2;  // with the edge
    const int screen_w = rounded_int(tk.call({"winfo", "screenwidth", anchor.path()}), 1600);
    const int screen_h = rounded_int(tk.call({"winfo", "screenheight", anchor.path()}), 1000);
    int x = anchor.root_x();
    int y = anchor.root_y() + anchor.height() + px(MENU_GAP);
    if (y + h > screen_h && anchor.root_y() - px(MENU_GAP) - h >= 0) y = anchor.root_y() - px(MENU_GAP) - h;
    x = std::clamp(x, 0, std::max(0, screen_w - w));
    tk.call({"wm", "geometry", path(),
             std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
                 std::to_string(y)});
}

void DropdownMenu::open(const Widget& anchor, const std::string& current) {
    if (open_ || values_.empty() || !anchor.mapped()) return;  // nothing to hang it under
    Tk& tk = Tk::get();
    ensure_window();
    anchor_ = &anchor;
    layout(current, anchor.width());
    place_under(anchor);
    prev_grab_ = tk.call({"grab", "current"});
    prev_grab_global_ = !prev_grab_.empty() && tk.call({"grab", "status", prev_grab_}) == "global";
    prev_focus_ = tk.call({"focus"});
    tk.call({"wm", "deiconify", path()});
    tk.call({"raise", path()});
    open_ = true;
    // The window must be on screen before it can hold the grab.
    tk.layer_update_idletasks();
    take_grab(20);
    tk.try_call({"focus", canvas_});
}

void DropdownMenu::take_grab(int attempts_left) {
    grab_timer_.clear();
    if (!open_) return;
    try {
        Tk::get().call({"grab", "set", path()});
    } catch (const TclError&) {
        // Not viewable yet (an idle pass is held back): try again shortly.
        if (attempts_left > 0)
            grab_timer_ = after(15, [this, attempts_left] { take_grab(attempts_left - 1); });
    }
}

void DropdownMenu::close() {
    if (!open_) return;
    open_ = false;
    anchor_ = nullptr;
    Tk& tk = Tk::get();
    if (!grab_timer_.empty()) after_cancel(grab_timer_);
    grab_timer_.clear();
    if (tk.call({"grab", "current"}) == path()) tk.try_call({"grab", "release", path()});
    if (!prev_grab_.empty() && prev_grab_ != path() &&
        tk.call({"winfo", "exists", prev_grab_}) == "1" &&
        tk.call({"winfo", "viewable", prev_grab_}) == "1") {
        if (prev_grab_global_)
            tk.try_call({"grab", "set", "-global", prev_grab_});
        else
            tk.try_call({"grab", "set", prev_grab_});
    }
    prev_grab_.clear();
    tk.try_call({"wm", "withdraw", path()});
    if (!prev_focus_.empty() && tk.call({"winfo", "exists", prev_focus_}) == "1")
        tk.try_call({"focus", prev_focus_});
    prev_focus_.clear();
    highlight_ = -1;
    if (on_close_) {
        Callback fn = on_close_;
        fn();
    }
}

void DropdownMenu::redraw() {
    // Appearance mode or scaling changed while the list is open.
    if (open_ && anchor_) {
        layout(current_, anchor_->width());
        place_under(*anchor_);
    }
}

bool DropdownMenu::inside(int x_root, int y_root) const {
    Tk& tk = Tk::get();
    const int x = rounded_int(tk.call({"winfo", "rootx", path()}));
    const int y = rounded_int(tk.call({"winfo", "rooty", path()}));
    const int w = rounded_int(tk.call({"winfo", "width", path()}));
    const int h = rounded_int(tk.call({"winfo", "height", path()}));
    return x_root >= x && y_root >= y && x_root < x + w && y_root < y + h;
}

int DropdownMenu::row_at_root(int x_root, int y_root) const {
    if (!open_ || row_h_ <= 0) return -1;
    Tk& tk = Tk::get();
    const int x = x_root - rounded_int(tk.call({"winfo", "rootx", canvas_}));
    const int y = y_root - rounded_int(tk.call({"winfo", "rooty", canvas_}));
    if (x < 0 || y < 0 || x >= rounded_int(tk.call({"winfo", "width", canvas_})) ||
        y >= rounded_int(tk.call({"winfo", "height", canvas_})))
        return -1;
    const int cy = rounded_int(tk.call({canvas_, "canvasy", y}));
    const int row = cy / row_h_;
    return row >= 0 && row < static_cast<int>(values_.size()) ? row : -1;
}

void DropdownMenu::set_highlight(int i) {
    if (i == highlight_) return;
    Tk& tk = Tk::get();
    if (highlight_ >= 0 && highlight_ < static_cast<int>(rects_.size()))
        tk.call({canvas_, "itemconfigure", rects_[highlight_], "-fill", color("fg_color")});
    highlight_ = i;
    if (i >= 0 && i < static_cast<int>(rects_.size()))
        tk.call({canvas_, "itemconfigure", rects_[i], "-fill", color("hover_color")});
}

void DropdownMenu::see(int i) {
    if (content_h_ <= view_h_ || content_h_ <= 0) return;
    Tk& tk = Tk::get();
    const int top = rounded_int(tk.call({canvas_, "canvasy", 0}));
    const int row_top = i * row_h_, row_bottom = row_top + row_h_;
    int want = top;
    if (row_top < top)
        want = row_top;
    else if (row_bottom > top + view_h_)
        want = row_bottom - view_h_;
    if (want != top) tk.call({canvas_, "yview", "moveto", static_cast<double>(want) / content_h_});
}

void DropdownMenu::move_thumb(double first, double last) {
    if (thumb_.empty()) return;
    Tk& tk = Tk::get();
    if (content_h_ <= view_h_) {
        tk.call({canvas_, "coords", thumb_, 0, 0, 0, 0});
        return;
    }
    if (last <= first) {  // asked to re-place at the present view
        auto view = split_list(tk.call({canvas_, "yview"}));
        if (view.size() != 2) return;
        first = std::atof(view[0].c_str());
        last = std::atof(view[1].c_str());
    }
    // The thumb lives in content coordinates: the top of the view plus its share of it.
    const int w = view_w_;
    const double top = first * content_h_;
    const int y0 = static_cast<int>(top + first * view_h_);
    const int y1 = static_cast<int>(top + last * view_h_);
    const int x1 = w - px(2);
    tk.call({canvas_, "coords", thumb_, x1 - px(THUMB), y0 + 1, x1, std::max(y0 + 2, y1 - 1)});
    tk.call({canvas_, "raise", thumb_});
}

void DropdownMenu::pick(int i) {
    if (i < 0 || i >= static_cast<int>(values_.size())) return;
    const std::string value = values_[i];
    Pick fn = on_pick_;
    close();
    if (fn) fn(value);  // may end the owner and this list
}

void DropdownMenu::follow_owner(const Widget& owner) {
    static const char* const KEYS[][2] = {{"dropdown_fg_color", "fg_color"},
                                          {"dropdown_hover_color", "hover_color"},
                                          {"dropdown_text_color", "text_color"}};
    Record o = Record::object();
    for (const auto& [mine, theirs] : KEYS)
        if (Record v = owner.cget(mine); !v.is_null()) o[theirs] = v;
    const Record font = owner.cget("dropdown_font");
    o["font"] = font.is_null() ? owner.cget("font") : font;
    configure(o);
}

}  // namespace varokan::ui
