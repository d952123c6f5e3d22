/*
 * Draws a window for the customer: adverts and a welcome while the cart is empty, the newest cart
 * lines and the total while it is not, and thanks after a sale. push() stores the state and calls
 * draw(), which skips an unchanged one; layout() and slide() reach draw() too, from size events
 * and timers. Pictures are decoded one at a time on a worker, and decoded() draws again with the
 * result. Nothing is drawn before layout() has built the widgets, and running thanks hold back the
 * drawing of an empty cart.
 */
#include "app/screens/customer_display/customer_display.h"

#include <exception>

#include "app/background/worker_answer.h"
#include "app/screens/customer_display/display_settings.h"
#include "app/screens/customer_display/display_view.h"
#include "app/screens/customer_display/slides.h"
#include "ui/tcl.h"
#include "ui/widget.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

using ui::Arg;
using ui::Words;
using namespace cdisp;

constexpr const char* THANKS_TEXT = "Təşəkkür edirik! 🙏";

void tk(const Words& words) { ui::Tk::get().call(words); }

Arg font(int size, bool bold) {
    std::vector<std::string> words{FONT, std::to_string(size)};
    if (bold) words.push_back("bold");
    return Arg(words);
}

// As a -pady value the first number goes above and the second below: pair(22, 6) leaves 22 pixels
// on top.
Arg pair(int a, int b) {
    return Arg(std::vector<std::string>{std::to_string(a), std::to_string(b)});
}

ui::TkWidget* label(ui::Widget* parent, const char* bg, const char* fg, Arg f,
                    const std::string& text, const char* anchor) {
    // Border and focus ring are 0 because fitting_rows counts neither.
    return parent->make<ui::TkWidget>(
        "label", Words{"-bg", bg, "-fg", fg, "-font", f, "-text", text, "-anchor", anchor, "-bd", 0,
                       "-highlightthickness", 0});
}

ui::TkWidget* frame(ui::Widget* parent, const char* bg) {
    return parent->make<ui::TkWidget>("frame",
                                      Words{"-bg", bg, "-bd", 0, "-highlightthickness", 0});
}

void set_text(ui::TkWidget* w, const std::string& text) {
    tk({w->path(), "configure", "-text", text});
}

void place_at(ui::TkWidget* w, int x, int y, int width, int height) {
    tk({"place", w->path(), "-x", x, "-y", y, "-width", width, "-height", height});
}

void place_centre(ui::TkWidget* w, double relx, double rely) {
    tk({"place", w->path(), "-relx", relx, "-rely", rely, "-anchor", "center"});
}

void unplace(ui::TkWidget* w) { tk({"place", "forget", w->path()}); }

// Shared by the displays of the program, so that each names its own Tk image: "cd_photo1", then
// "cd_photo2".
int photo_counter = 0;

}  // namespace

// No labels are built here, because they depend on the window's real size; the first layout comes
// from its timer or a size event, and draw() does nothing until then.
CustomerDisplay::CustomerDisplay(ui::Widget& owner, Record cfg, std::optional<DisplayRect> target,
                                 std::string shop, Hooks hooks, Timing timing)
    : cfg_(std::move(cfg)), shop_(std::move(shop)), hooks_(std::move(hooks)), timing_(timing) {
    win_ = owner.make<ui::Toplevel>(Record{{"fg_color", BG}, {"scaling", 1.0}});
    owner_ = &owner;
    path_ = win_->path();
    tk({path_, "configure", "-background", BG});
    win_->title("Varokan — müştəri ekranı");
    if (target) win_->overrideredirect(true);
    tk({"wm", "geometry", path_,
        target ? display_geometry(*target) : std::string(FRAMED_GEOMETRY)});
    win_->protocol_close([this] {
        // The object ends through its owner, once this callback of its window has returned.
        std::weak_ptr<bool> life = life_;
        ui::Tk::get().after_idle([life, closed = hooks_.closed] {
            if (!life.expired() && closed) closed();
        });
    });
    imgs_ = list_slides(advert_folder(cfg_));
    win_->bind("<Configure>", [this](const ui::Event& e) {
        // Tk passes the events of child widgets to the toplevel's bindings too, so other paths are
        // left out. The layout waits for idle time, as it may destroy and remake all the widgets.
        if (e.widget == path_) win_->after_idle([this] { layout(); });
        return ui::Flow::Go;
    });
    win_->after(timing_.first_layout_ms, [this] { layout(); });
    win_->after(timing_.first_slide_ms, [this] { slide(); });
    try {
        if (hooks_.focus_main) hooks_.focus_main();
    } catch (const std::exception&) {
        // The till keeps whatever focus it had.
    }
}

CustomerDisplay::~CustomerDisplay() {
    *life_ = false;
    // Releasing the token first lets a waiting close callback and a late picture see the end of
    // the object before its window goes.
    life_.reset();
    try {
        if (ui::Widget* w = ui::find_live_widget(*owner_, path_)) w->destroy();
        if (!photo_.empty()) ui::Tk::get().try_call({"image", "delete", photo_});
    } catch (const std::exception&) {
        // The interpreter is going down with the program.
    }
}

bool CustomerDisplay::alive() const {
    try {
        // Asks the owner's tree for the path instead of reading through win_, which may point to a
        // destroyed window; a lookup that throws counts as gone.
        return ui::find_live_widget(*owner_, path_) == win_ && win_;
    } catch (const std::exception&) {
        return false;
    }
}

bool CustomerDisplay::thanks_up() const { return std::chrono::steady_clock::now() < thanks_until_; }

// ----- Layout -----

void CustomerDisplay::layout() {
    if (!alive()) return;
    // A window not yet shown reports a width of 1, and a failed query gives 0; the floor of 400 by
    // 300 keeps the fonts and boxes derived from these numbers usable.
    const int w = std::max(tk_int({"winfo", "width", path_}), 400);
    const int h = std::max(tk_int({"winfo", "height", path_}), 300);
    if (built_ && w == width_ && h == height_) return draw(true);
    build_widgets(w, h);
    draw(true);
}

int CustomerDisplay::tk_int(const Words& words) const {
    try {
        return std::stoi(ui::Tk::get().call(words));
    } catch (const std::exception&) {
        return 0;
    }
}

void CustomerDisplay::build_widgets(int w, int h) {
    width_ = w;
    height_ = h;
    while (!win_->children().empty()) win_->children().back()->destroy();
    const DisplayFonts f = display_fonts(h);
    fz_ = f.fz;
    ad_ = label(win_, BG, WHITE, font(f.fz, false), "", "center");
    side_ = frame(win_, PANEL);
    shop_label_ =
        label(side_, PANEL, WHITE, font(f.shop, true), shop_.empty() ? "Varokan" : shop_, "w");
    tk({"pack", shop_label_->path(), "-side", "top", "-fill", "x", "-padx", 24, "-pady",
        pair(22, 6)});
    ui::TkWidget* rule = frame(side_, RULE);
    tk({rule->path(), "configure", "-height", 3});
    tk({"pack", rule->path(), "-side", "top", "-fill", "x", "-padx", 24});
    list_ = frame(side_, PANEL);
    ui::TkWidget* totals = frame(side_, TOTALS);
    // The totals are packed before the list, so that lines that do not fit are cut from
    // the list and never push the amount to pay off the screen.
    tk({"pack", totals->path(), "-side", "bottom", "-fill", "x"});
    tk({"pack", list_->path(), "-side", "top", "-fill", "both", "-expand", 1, "-padx", 24, "-pady",
        10});
    disc_ = label(totals, TOTALS, DISCOUNT, font(f.fz, true), "", "w");
    tk({"pack", disc_->path(), "-fill", "x", "-padx", 24, "-pady", pair(14, 0)});
    ui::TkWidget* caption = label(totals, TOTALS, CAPTION, font(f.fz, true), "CƏMİ", "w");
    tk({"pack", caption->path(), "-fill", "x", "-padx", 24, "-pady", pair(6, 0)});
    total_ = label(totals, TOTALS, ACCENT, font(f.total, true), "0.00 ₼", "w");
    tk({"pack", total_->path(), "-fill", "x", "-padx", 24, "-pady", pair(0, 18)});
    welcome_ = label(win_, BG, WHITE, font(f.welcome, true), "", "center");
    sub_ = label(win_, BG, ACCENT, font(f.sub, false), "", "center");
    rows_fit_ = fitting_rows(h, f);
    built_ = true;
    // The new labels are empty, so the signature of the old drawing must not let the next one be
    // skipped.
    sig_.clear();
    shown_.reset();  // the new label shows nothing yet
}

int CustomerDisplay::line_height(int size, bool bold) const {
    return tk_int({"font", "metrics", font(size, bold), "-linespace"});
}

// Adds up the paddings that build_widgets and draw_cart pack with; a change there must be made
// here too. With line heights of 50 for the shop, 30 bold, 26 detail, 27 overflow and 70 total,
// and h = 768: head 101, totals 168, row 66, so (768 - 101 - 168 - 27) / 66 gives 7 rows. The
// overflow line's space is set aside even when unused, and the result is at least 1.
int CustomerDisplay::fitting_rows(int h, const cdisp::DisplayFonts& f) const {
    const int head = 22 + line_height(f.shop, true) + 6 + 3 + 10 + 10;
    const int totals = 14 + line_height(f.fz, true) + 6 + line_height(f.fz, true) +
                       line_height(f.total, true) + 18;
    const int overflow = line_height(f.fz - 2, false);
    const int row = 1 + 4 + line_height(f.fz, true) + line_height(f.fz - 3, false) + 4 + 1;
    return std::max(1, (h - head - totals - overflow) / std::max(1, row));
}

// ----- Drawing the cart -----

void CustomerDisplay::push(const Record& state, bool force) {
    state_ = state.is_object() ? state : Record::object();
    draw(force);
}

void CustomerDisplay::draw(bool force) {
    if (!alive() || !built_) return;
    const Record& lines = state_.value("lines", Record::array());
    const bool empty = !lines.is_array() || lines.empty();
    // While the thanks stand, an empty cart must not draw the welcome over them; back_from_thanks
    // does that later.
    if (empty && thanks_up()) return;
    // A cart started during the thanks ends them: a line taken out again later must not
    // leave the old cart standing until the thanks would have ended.
    if (!empty && thanks_up()) end_thanks();
    // The signature joins the cart, the picture index and the window size, so pushing the same
    // state twice draws once. Callers force the drawing when something outside it changed, such as
    // a freshly decoded picture.
    std::string sig = state_.dump() + "|" + std::to_string(i_) + "|" + std::to_string(width_) +
                      "x" + std::to_string(height_);
    if (!force && sig == sig_) return;
    sig_ = std::move(sig);
    if (empty)
        draw_welcome(width_, height_);
    else
        draw_cart(width_, height_);
}

void CustomerDisplay::draw_welcome(int w, int h) {
    unplace(side_);
    // Asked first, because the answer places the texts: over a picture the welcome goes near the
    // bottom and the shop's name is hidden; without one both stand near the middle.
    const bool pictured = show_ad(w, h);
    place_at(ad_, 0, 0, w, h);
    set_text(welcome_, welcome_text(cfg_));
    set_text(sub_, shop_);
    if (pictured) {
        tk({welcome_->path(), "configure", "-bg", BG});
        place_centre(welcome_, 0.5, 0.93);
        unplace(sub_);
    } else {
        place_centre(welcome_, 0.5, 0.45);
        place_centre(sub_, 0.5, 0.56);
    }
}

void CustomerDisplay::draw_cart(int w, int h) {
    unplace(welcome_);
    unplace(sub_);
    // The panel takes the right p pixels and the advert the rest: w = 1920 and p = 700 put the
    // panel at x = 1220.
    const int p = panel_width(w, !imgs_.empty());
    if (!imgs_.empty()) {
        show_ad(w - p, h);
        place_at(ad_, 0, 0, w - p, h);
    } else {
        unplace(ad_);
    }
    place_at(side_, w - p, 0, p, h);
    while (!list_->children().empty()) list_->children().back()->destroy();
    // As many of the newest lines as the height gives room for, and never more than fit
    // above the totals at the window's fonts.
    const CartView view = cart_view(state_, std::min(display_rows(h, fz_), rows_fit_));
    if (!view.overflow.empty()) {
        ui::TkWidget* more = label(list_, PANEL, CAPTION, font(fz_ - 2, false), view.overflow, "w");
        tk({"pack", more->path(), "-fill", "x"});
    }
    for (const ShownLine& line : view.lines) {
        const char* bg = line.newest ? NEWEST_ROW : PANEL;
        ui::TkWidget* row = frame(list_, bg);
        tk({"pack", row->path(), "-fill", "x", "-pady", 1});
        tk({"grid", "columnconfigure", row->path(), 0, "-weight", 1});
        ui::TkWidget* name = label(row, bg, WHITE, font(fz_, true), line.name, "w");
        tk({"grid", name->path(), "-row", 0, "-column", 0, "-sticky", "w", "-padx", pair(8, 4),
            "-pady", pair(4, 0)});
        ui::TkWidget* amount = label(row, bg, WHITE, font(fz_, true), line.amount, "e");
        tk({"grid", amount->path(), "-row", 0, "-column", 1, "-sticky", "e", "-padx", 8, "-pady",
            pair(4, 0)});
        ui::TkWidget* detail = label(row, bg, DETAIL, font(fz_ - 3, false), line.detail, "w");
        tk({"grid", detail->path(), "-row", 1, "-column", 0, "-sticky", "w", "-padx", pair(8, 4),
            "-pady", pair(0, 4)});
    }
    set_text(disc_, view.discount);
    set_text(total_, view.total);
}

// ----- The thank-you screen -----

void CustomerDisplay::thanks(const Record& sale) {
    if (!alive() || !built_) return;
    // Two times work together: until thanks_until_ an empty cart is not drawn, and back_job_
    // brings the normal screen back.
    thanks_until_ =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timing_.thanks_hold_ms);
    sig_.clear();
    unplace(side_);
    unplace(ad_);
    set_text(welcome_, THANKS_TEXT);
    set_text(sub_, paid_line(sale));
    tk({sub_->path(), "configure", "-font", font(paid_font(height_, fz_), true)});
    place_centre(welcome_, 0.5, 0.42);
    place_centre(sub_, 0.5, 0.56);
    // A later sale's thanks stay their full time: the return of an earlier one goes.
    if (!back_job_.empty()) win_->after_cancel(back_job_);
    back_job_ = win_->after(timing_.thanks_back_ms, [this] { back_from_thanks(); });
}

void CustomerDisplay::back_from_thanks() {
    back_job_.clear();
    if (!alive() || !built_) return;
    // Ended before the drawing, since draw() leaves an empty cart undrawn while the thanks stand.
    end_thanks();
    draw(true);
}

void CustomerDisplay::end_thanks() {
    tk({sub_->path(), "configure", "-font", font(fz_ + 2, false)});
    thanks_until_ = {};
}

// ----- The advert pictures -----

void CustomerDisplay::slide() {
    if (!alive()) return;
    if (!imgs_.empty()) {
        i_ = (i_ + 1) % imgs_.size();
        ++steps_;
        step_failed_ = false;
        shown_.reset();  // the same file is read again, as a changed picture would be
        draw(true);
    }
    win_->after(slide_seconds(cfg_) * timing_.ms_per_second, [this] { slide(); });
}

// True means that the label shows the wanted picture, or still an earlier one while the wanted one
// is being decoded.
bool CustomerDisplay::show_ad(int box_w, int box_h) {
    if (imgs_.empty()) {
        tk({ad_->path(), "configure", "-image", "", "-text", ""});
        shown_path_.clear();
        return false;
    }
    // The box is part of what is wanted: the cart leaves a narrower one than the welcome, so the
    // same file is decoded again for it. The modulo covers pictures struck out by decoded(): i_ =
    // 2 with two left gives 0.
    const Slide want{imgs_[i_ % imgs_.size()], std::max(1, box_w), std::max(1, box_h)};
    if (shown_ && *shown_ == want) return true;
    // After a failed picture the next one is not tried until slide() begins a new step.
    if (step_failed_) return false;
    if (ready_ && ready_->first == want) {
        if (photo_.empty()) photo_ = "cd_photo" + std::to_string(++photo_counter);
        const ui::Pixels& px = ready_->second;
        if (!ui::put_photo(photo_, px.width, px.height, px.rgba.data())) return false;
        tk({ad_->path(), "configure", "-image", photo_});
        shown_ = want;
        shown_path_ = want.path;
        ready_.reset();
        ++drawn_;
        return true;
    }
    request(want);
    return !shown_path_.empty();
}

void CustomerDisplay::request(const Slide& slide) {
    // One decode at a time: the drawing after it asks again for what it needs then.
    if (pending_) return;
    pending_ = slide;
    std::weak_ptr<bool> life = life_;
    // The worker gets the slide by value and reads no member; the reply checks the life token
    // before it uses `this`.
    on_worker<ui::Pixels>([slide] { return fit_slide(slide.path, slide.w, slide.h); },
                          [this, life, slide](const std::string& err, const ui::Pixels& px) {
                              if (life.expired()) return;
                              decoded(slide, err, px);
                          },
                          timing_.decode_poll_ms, 200);
}

void CustomerDisplay::decoded(const Slide& slide, const std::string& err, const ui::Pixels& px) {
    // Cleared before the drawing below, or request() would turn down the picture which that
    // drawing needs.
    pending_.reset();
    if (!alive()) return;
    if (!err.empty()) {
        // A picture that cannot be shown is left out until the display opens again; the
        // label keeps the last picture for the rest of this step.
        std::erase(imgs_, slide.path);
        step_failed_ = true;
    } else {
        // Kept with its file and box, as it may be out of date: a cart begun while a full-window
        // picture was being decoded needs a narrower one, which the drawing below then requests.
        ready_ = std::make_pair(slide, px);
    }
    // The drawing asks for the picture it needs now, which may be a later one than this.
    draw(true);
}

}  // namespace varokan::app
