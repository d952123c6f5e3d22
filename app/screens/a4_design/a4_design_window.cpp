/*
 * Builds the A4 style designer and keeps its controls, the stored setting and the miniature in
 * step. A control's callback hands a one-key change to save, which merges it into the working
 * style, writes the whole style to the meta setting and repaints. The miniature is drawn from the
 * working style in memory, not read back from the setting. The window object owns itself through
 * `self_` from open until its Tk window is destroyed, so a caller may drop the returned pointer,
 * and any step that may destroy the window must allow for the object going with it.
 */
#include "app/screens/a4_design/a4_design_window.h"

#include <string>

#include "app/a4/a4_documents.h"
#include "app/a4/a4_miniature.h"
#include "app/a4/a4_open.h"
#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// 40 wider than the 800 first drawn, and the column 20 wider than 300: at those widths the
// note and the dark-print switch's text were cut.
constexpr int WIDTH = 840, HEIGHT = 680, COLUMN = 320;
// The switches appear in this order. Each key must have an entry in A4_CAPTIONS, because controls
// dereferences the lookup directly.
const char* const SWITCH_KEYS[] = {"bold", "dark", "bc", "disc", "signs"};

Texts numbers(const std::vector<int>& values) {
    Texts out;
    for (int v : values) out.push_back(std::to_string(v));
    return out;
}

// The segment a stored number selects: its decimal text, "" for a value no segment has.
std::string segment_of(const Record& v) {
    if (!v.is_number()) return {};
    const double d = v.get<double>();
    // A whole number loses its fraction, so 12.0 gives "12", the form numbers() gives the segment
    // labels; 12.5 gives "".
    return d == static_cast<long long>(d) ? std::to_string(static_cast<long long>(d)) : std::string();
}

ui::Label* caption(Look& look, ui::Widget* column, const std::string& text) {
    auto* l = column->make<ui::Label>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    l->pack(Record{{"anchor", "w"}, {"pady", Record::array({10, 2})}});
    return l;
}

}  // namespace

std::string a4_style_text(const Record& style) {
    std::string out = "{";
    // Walking the defaults fixes the order and fills the gaps: a key the style lacks is written
    // with its default value, and a key the defaults lack is dropped.
    for (auto it = A4_DEFAULT().begin(); it != A4_DEFAULT().end(); ++it) {
        // A length above 1 means that a pair already follows the opening brace, so a separator is
        // due.
        if (out.size() > 1) out += ", ";
        const Record& v = style.contains(it.key()) ? style[it.key()] : it.value();
        out += Record(it.key()).dump() + ": " + v.dump();
    }
    return out + "}";
}

std::shared_ptr<A4DesignWindow> A4DesignWindow::open(AppContext& ctx, ui::Widget* parent) {
    std::shared_ptr<A4DesignWindow> w(new A4DesignWindow(ctx, parent));
    // The object holds a pointer to itself before build runs, as the <Destroy> handler bound there
    // is what lets go of it.
    w->self_ = w;
    w->build();
    return w;
}

A4DesignWindow::A4DesignWindow(AppContext& ctx, ui::Widget* parent)
    : ctx_(ctx), parent_(parent), style_(a4_current_style(ctx)) {}

void A4DesignWindow::build() {
    Look& look = ctx_.look();
    ui::Widget& owner = parent_ ? *parent_ : ctx_.tables().root();
    win = owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(TITLE);
    win->transient(owner);
    // A binding on a toplevel also receives the <Destroy> events of the widgets inside it, so the
    // path is compared to react to the window alone. The path is captured by value because close()
    // clears `win` before the event arrives. Resetting `self_` may free this object, so no member
    // is touched after it.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        if (e.widget == path) {
            win = nullptr;
            self_.reset();
        }
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(Record{{"text", "📄  A4 forması"}, {"font", font_spec(20, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({16, 0})}});
    card->make<ui::Label>(Record{{"text", "Satış qaiməsi, mal qəbulu və anbar sənədləri bu formada çap olunur. "
                                          "Dəyişiklik dərhal yadda qalır."},
                                 {"font", font_spec(12)}, {"text_color", look._muted()}, {"wraplength", WIDTH - 100},
                                 {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({0, 8})}});
    // The button bar is packed before the body although it sits below it: pack hands out space in
    // call order, and the expanding body would otherwise leave the bar only what remains in a
    // window that is too small.
    buttons(card);
    auto* body = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}});
    auto* column = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"width", COLUMN}});
    column->pack(Record{{"side", "left"}, {"fill", "y"}});
    // Without this the column would take the width of its contents instead of COLUMN.
    column->pack_propagate(false);
    canvas = body->make<ui::TkWidget>("canvas", ui::Words{"-width", body->px(MINI_WIDTH), "-height", body->px(MINI_HEIGHT),
                                                          "-background", MINI_BACKGROUND, "-highlightthickness", 0});
    canvas->pack(Record{{"side", "left"}, {"padx", Record::array({16, 0})}, {"anchor", "n"}});
    controls(column);
    draw();
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

void A4DesignWindow::controls(ui::Widget* column) {
    Look& look = ctx_.look();
    caption(look, column, "Şrift");
    family = column->make<ui::OptionMenu>(Record{{"values", A4_FAMILIES()}, {"width", 240}},
                                          [this](const std::string& v) { save(Record{{"family", v}}); });
    family->set(field(style_, "family"));
    family->pack(Record{{"anchor", "w"}});
    const auto segments = [&](const char* text, const char* key, const std::vector<int>& choices) {
        caption(look, column, text);
        // The segment's text goes back to an integer, so the style keeps a number: choosing "12"
        // for the size saves {"size": 12}. std::stoi can rely on digits because the labels come
        // from numbers(). `key` is captured as a pointer, which is fine for the string literals
        // passed below.
        auto* seg = column->make<ui::SegmentedButton>(Record{{"values", numbers(choices)}}, [this, key](const std::string& v) {
            save(Record{{key, std::stoi(v)}});
        });
        seg->set(segment_of(member(style_, key)));
        seg->pack(Record{{"anchor", "w"}});
        return seg;
    };
    size = segments("Mətnin ölçüsü", "size", A4_SIZE_CHOICES());
    title = segments("Başlığın (obyekt adı) ölçüsü", "title", A4_TITLE_CHOICES());
    bool first = true;
    for (const char* key : SWITCH_KEYS) {
        ui::Switch* sw = nullptr;
        // The callback finds its switch by key when it runs, through the map entry made at the end
        // of this pass.
        sw = column->make<ui::Switch>(Record{{"text", *lookup(A4_CAPTIONS(), key)}, {"font", font_spec(12)}, {"text_color", look._text()}},
                                      [this, key] { save(Record{{key, switches.at(key)->get()}}); });
        if (truth_of(member(style_, key))) sw->select();
        sw->pack(Record{{"anchor", "w"}, {"pady", Record::array({first ? 10 : 4, 0})}});
        switches[key] = sw;
        first = false;
    }
}

void A4DesignWindow::buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 16})}});
    const Record common{{"height", 38}, {"corner_radius", 10}};
    // Each button starts from a fresh copy of the common options, so a width or colour set for one
    // does not carry over to the next.
    Record kw = common;
    kw["text"] = "👁  Son satışla önbaxış (brauzerdə)";
    kw["fg_color"] = COLOR_BLUE;
    bar->make<ui::Button>(kw, [this] { preview(); })->pack(Record{{"side", "left"}});
    kw = common;
    kw.update(Record{{"text", "Standart"}, {"width", 100}, {"fg_color", look._bg()}, {"hover_color", look._border()},
                     {"text_color", look._text()}});
    bar->make<ui::Button>(kw, [this] { reset(); })->pack(Record{{"side", "left"}, {"padx", 8}});
    kw = common;
    kw.update(Record{{"text", "Hazırdır"}, {"width", 110}, {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}});
    bar->make<ui::Button>(kw, [this] { close(); })->pack(Record{{"side", "right"}});
}

void A4DesignWindow::save(const Record& changes) {
    // The change goes into the working style first, because both the stored text and the drawing
    // are made from the whole of it.
    for (auto it = changes.begin(); it != changes.end(); ++it) style_[it.key()] = it.value();
    ctx_._set_meta("a4_style", a4_style_text(style_));
    draw();
}

void A4DesignWindow::reset() {
    // The setting is written before the new window opens, since its constructor reads the current
    // style.
    ctx_._set_meta("a4_style", "");
    // close() may free this object, so what open needs is copied to locals first and no member is
    // used afterwards.
    AppContext& ctx = ctx_;
    ui::Widget* parent = parent_;
    close();
    open(ctx, parent);
}

void A4DesignWindow::preview() {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    const Records newest = store->query_sales(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    if (newest.empty()) {
        ctx_.dialogs().info("A4", NO_SALE);
        return;
    }
    const Record sale = store->get_sale(member(newest[0], "id"));
    // If the full sale cannot be read, the row from the list is shown instead.
    _a4_sale(ctx_, sale.is_null() ? newest[0] : sale, false);
}

void A4DesignWindow::draw() {
    // After close() the canvas pointer is null and there is nothing to paint on.
    if (!canvas) return;
    ui::Tk& tk = ui::Tk::get();
    tk.call({canvas->path(), "delete", "all"});
    // Only the coordinates are scaled here: at a factor of 1.25 a point at 100 lands on 125.
    // Options and fonts go to Tk as the miniature gives them. Later items cover earlier ones, so
    // the order of the list matters.
    const double k = canvas->scaling();
    for (const MiniItem& item : a4_miniature(style_, text_of(ctx_._get_meta("business_name", "")))) {
        ui::Words words{canvas->path(), "create", item.kind};
        for (double c : item.coords) words.emplace_back(c * k);
        for (const std::string& o : item.options) words.emplace_back(o);
        if (!item.font.empty()) {
            words.emplace_back("-font");
            words.emplace_back(item.font);
        }
        tk.call(words);
    }
}

void A4DesignWindow::close() {
    ui::Toplevel* w = win;
    // destroy() fires the <Destroy> handler, which resets `self_`; this extra reference keeps the
    // object alive until the function returns. Clearing `win` beforehand makes a second call do
    // nothing.
    std::shared_ptr<A4DesignWindow> keep = self_;
    win = nullptr;
    canvas = nullptr;
    if (w) w->destroy();
}

void _a4_design_dialog(AppContext& ctx, ui::Widget* parent) { A4DesignWindow::open(ctx, parent); }

}  // namespace varokan::app
