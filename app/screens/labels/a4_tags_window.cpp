#include "app/screens/labels/a4_tags_window.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/background/job_watch.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_dialogs.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/labels/a4_tags_values.h"
#include "app/screens/labels/picture_image.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "devices/label_error.h"
#include "devices/page_printing.h"
#include "devices/page_view.h"
#include "devices/price_tags.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "store/file_bytes.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int A4W_GRAB_MS = 100;
constexpr int A4W_FIRST_MS = 60;
constexpr int A4W_POLL_MS = 15;
constexpr int A4W_STEP = 8;
constexpr const char* A4W_JOB_TITLE = "Varokan cennik";

Record a4w_pad(int before, int after) { return Record::array({before, after}); }

Texts a4_printers_of(platform::Spooler* spooler) {
    if (!spooler) return {};
    try {
        return spooler->printers();
    } catch (const std::exception&) {
        return {};
    }
}

std::string default_of(platform::Spooler* spooler) {
    if (!spooler) return "";
    try {
        return spooler->default_printer();
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

std::weak_ptr<A4TagsWindow> A4TagsWindow::last_;

std::shared_ptr<A4TagsWindow> A4TagsWindow::open_now() {
    std::shared_ptr<A4TagsWindow> w = last_.lock();
    return w && w->win && ui::window_exists(w->win_path_) ? w : nullptr;
}

std::shared_ptr<A4TagsWindow> A4TagsWindow::_a4_tags_window(AppContext& ctx, ui::Toplevel* parent, const Records& items) {
    std::shared_ptr<A4TagsWindow> w(new A4TagsWindow(ctx));
    w->self_ = w;
    last_ = w;
    w->items = items;
    w->total = a4_total(items);
    w->st.size = a4_size_key(text_of(ctx._get_meta("a4_tag_size", "")));
    w->build_window(parent);
    return w;
}

int A4TagsWindow::page_count() const { return st.pages ? st.pages->count() : 0; }

void A4TagsWindow::build_window(ui::Toplevel* parent) {
    Look& look = ctx_.look();
    ui::Widget* owner = parent ? static_cast<ui::Widget*>(parent) : &ctx_.tables().root();
    win = owner->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win_path_ = win->path();
    grab_before_ = ui::grab_current();
    win->title("A4 cennik");
    win->transient(*owner);
    grab_later(win, A4W_GRAB_MS);
    win->bind("<Destroy>", [this](const ui::Event& e) {
        if (e.widget == win_path_) self_.reset();
        return ui::Flow::Go;
    });
    win->rowconfigure(0, Record{{"weight", 1}});
    win->columnconfigure(0, Record{{"weight", 1}});
    left = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    left->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", a4w_pad(12, 6)}, {"pady", 12}});
    left->pack_propagate(false);
    auto* nav = left->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    nav->pack(Record{{"side", "bottom"}, {"pady", a4w_pad(0, 10)}});
    view = left->make<ui::Label>(Record{{"text", ""}, {"fg_color", "#6b7280"}, {"corner_radius", 8}});
    view->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", a4w_pad(12, 6)}});
    const Record arrow{{"width", 40}, {"height", 34}, {"fg_color", look._bg()}, {"hover_color", look._border()},
                       {"text_color", look._text()}, {"corner_radius", 8}};
    Record back = arrow;
    back["text"] = "◀";
    nav->make<ui::Button>(back, [this] { step(-1); })->pack(Record{{"side", "left"}});
    page_lbl = nav->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(13, true)}, {"text_color", look._text()}});
    page_lbl->pack(Record{{"side", "left"}, {"padx", 14}});
    Record fwd = arrow;
    fwd["text"] = "▶";
    nav->make<ui::Button>(fwd, [this] { step(1); })->pack(Record{{"side", "left"}});
    auto* panel = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}, {"width", 300}});
    panel->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ns"}, {"padx", a4w_pad(6, 12)}, {"pady", 12}});
    build_panel(panel);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->bind("<Left>", [this](const ui::Event&) {
        step(-1);
        return ui::Flow::Break;
    });
    win->bind("<Right>", [this](const ui::Event&) {
        step(1);
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
    left->bind("<Configure>", [this](const ui::Event&) {
        on_cfg();
        return ui::Flow::Go;
    });
    int screen_h = 900;
    try {
        screen_h = std::stoi(ui::Tk::get().call({"winfo", "screenheight", win->path()}));
    } catch (const std::exception&) {
    }
    DialogKit::_center_dialog(win, 980, std::min(860, screen_h - 80));
    std::weak_ptr<A4TagsWindow> self = self_;
    win->after(A4W_FIRST_MS, [self] {
        if (auto w = self.lock()) w->build();
    });
}

void A4TagsWindow::build_panel(ui::Widget* panel) {
    Look& look = ctx_.look();
    panel->make<ui::Label>(Record{{"text", "📄  A4 cennik"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", a4w_pad(18, 2)}});
    cnt = panel->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    cnt->pack(Record{{"anchor", "w"}, {"padx", 18}});
    const auto heading = [&](const char* text) {
        panel->make<ui::Label>(Record{{"text", text}, {"font", font_spec(13, true)}, {"text_color", look._text()}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", a4w_pad(16, 4)}});
    };
    heading("Ölçü");
    for (const devices::A4TagSize& s : devices::A4_TAG_SIZES) {
        const std::string key(s.key);
        auto* b = panel->make<ui::Button>(Record{{"text", a4_size_caption(key)}, {"height", 38}, {"corner_radius", 10},
                                                 {"anchor", "w"}, {"fg_color", look._bg()}, {"hover_color", look._border()},
                                                 {"text_color", look._text()}},
                                          [this, key] { choose_size(key); });
        b->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", 3}});
        sbtn[key] = b;
    }
    heading("Printer");
    platform::Spooler* spooler = ctx_.os().spooler;
    printers = a4_printers_of(spooler);
    const std::string first = a4_first_printer(printers, text_of(ctx_._get_meta("a4_printer", "")), default_of(spooler));
    pv = panel->make<ui::OptionMenu>(Record{{"values", printers.empty() ? Texts{NO_A4_PRINTER} : printers},
                                            {"height", 36}, {"width", 264}, {"font", font_spec(12)}});
    pv->set(first);
    pv->pack(Record{{"padx", 18}});
    msg = panel->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                        {"wraplength", 264}, {"justify", "left"}});
    msg->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", a4w_pad(10, 0)}});
    auto* bottom = panel->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bottom->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}, {"pady", 18}});
    print_btn = bottom->make<ui::Button>(Record{{"text", "🖨  Çap et"}, {"height", 46}, {"corner_radius", 12},
                                                {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER},
                                                {"font", font_spec(15, true)}},
                                         [this] { do_print(); });
    print_btn->pack(Record{{"fill", "x"}});
    pdf_btn = bottom->make<ui::Button>(Record{{"text", "💾  PDF saxla"}, {"height", 38}, {"corner_radius", 12},
                                              {"fg_color", COLOR_BLUE}, {"font", font_spec(13)}},
                                       [this] { save_pdf(); });
    pdf_btn->pack(Record{{"fill", "x"}, {"pady", a4w_pad(8, 0)}});
    bottom->make<ui::Button>(Record{{"text", "Bağla"}, {"height", 38}, {"corner_radius", 12}, {"fg_color", look._bg()},
                                    {"hover_color", look._border()}, {"text_color", look._text()}, {"font", font_spec(13)}},
                             [this] { close(); })
        ->pack(Record{{"fill", "x"}, {"pady", a4w_pad(8, 0)}});
}

void A4TagsWindow::choose_size(const std::string& key) {
    st.size = a4_size_key(key);
    try {
        ctx_._set_meta("a4_tag_size", st.size);
    } catch (const std::exception& e) {
        say(std::string("Ölçü yadda saxlanmadı: ") + e.what(), COLOR_RED);
    }
    build();
}

void A4TagsWindow::build() {
    if (!win || !ui::window_exists(win_path_)) return;
    try {
        st.pages = std::make_shared<const devices::PriceTagPages>(items, st.size);
    } catch (const std::exception& e) {
        st.pages.reset();
        say(std::string("Önbaxış alınmadı: ") + e.what(), COLOR_RED);
    }
    st.i = 0;
    show();
    Look& look = ctx_.look();
    for (const auto& [key, b] : sbtn) {
        const bool on = key == st.size;
        b->configure(Record{{"fg_color", on ? COLOR_EMERALD : look._bg()},
                            {"hover_color", on ? COLOR_EMERALD_HOVER : look._border()},
                            {"text_color", on ? std::string("white") : look._text()}});
    }
    cnt->configure(Record{{"text", a4_summary(total, st.size, page_count())}});
}

void A4TagsWindow::show() {
    if (page_count() == 0 || !view || !ui::window_exists(win_path_)) return;
    st.i = std::clamp(st.i, 0, page_count() - 1);
    const double scaling = std::max(win->scaling(), 0.1);
    const int W = static_cast<int>(left->width() / scaling);
    const int H = static_cast<int>(left->height() / scaling);
    const auto [ww, hh] = a4_fit(st.pages->width(), st.pages->height(), W, H);
    try {
        // Drawn at the screen size it is shown at: no full-size sheet is made for the view.
        const devices::Picture page = devices::page_at_size(*st.pages, st.i, static_cast<int>(ww * scaling),
                                                            static_cast<int>(hh * scaling));
        st.img = picture_image(page, ww, hh);
    } catch (const std::exception& e) {
        say(std::string("Önbaxış alınmadı: ") + e.what(), COLOR_RED);
        return;
    }
    view->configure(Record{{"image", st.img.option_for(*view)}});
    page_lbl->configure(Record{{"text", "Səhifə " + std::to_string(st.i + 1) + " / " + std::to_string(page_count())}});
}

void A4TagsWindow::step(int by) {
    st.i += by;
    show();
}

void A4TagsWindow::on_cfg() {
    if (!left) return;
    const std::pair<int, int> now{left->width() / A4W_STEP, left->height() / A4W_STEP};
    if (last_sz_ == now) return;
    last_sz_ = now;
    std::weak_ptr<A4TagsWindow> self = self_;
    win->after_idle([self] {
        if (auto w = self.lock()) w->show();
    });
}

void A4TagsWindow::do_print() {
    if (job_) return;
    if (page_count() == 0) {
        say("Çap ediləcək vərəq yoxdur: önbaxış alınmadı.", COLOR_RED);
        return;
    }
    const std::string printer = pv->get();
    if (printers.empty() || std::find(printers.begin(), printers.end(), printer) == printers.end()) {
        say("Printer quraşdırılmayıb. «💾 PDF saxla» ilə saxlayıb sonra çap edə bilərsiniz.", COLOR_RED);
        return;
    }
    try {
        ctx_._set_meta("a4_printer", printer);
    } catch (const std::exception&) {
        // The choice is only remembered for the next opening; the print goes on.
    }
    platform::Spooler* spooler = ctx_.os().spooler;
    if (!spooler) {
        say("✗ Printer xidməti yoxdur.", COLOR_RED);
        return;
    }
    say("Çapa göndərilir…", ctx_.look()._muted());
    const std::shared_ptr<const devices::PriceTagPages> pages = st.pages;
    const int n = page_count();
    run(print_btn,
        [pages, printer, spooler]() -> Record {
            devices::print_pages(printer, *pages, A4W_JOB_TITLE, *spooler);
            return Record{{"ok", true}};
        },
        [this, n, printer](const Record& result) {
            if (const std::string e = field(result, "err"); !e.empty())
                say("✗ " + e, COLOR_RED);
            else
                say("✓ " + std::to_string(n) + " vərəq çapa göndərildi (" + printer + ").", COLOR_EMERALD);
        });
}

void A4TagsWindow::save_pdf() {
    if (job_ || page_count() == 0) return;
    ui::FileDialog dialog;
    dialog.parent = win;
    dialog.filetypes = {{"PDF", {"*.pdf"}}};
    dialog.defaultextension = ".pdf";
    dialog.initialfile = "cennik.pdf";
    const std::string path = ctx_.tables().dialogs()._table_save_dialog(dialog);
    if (path.empty()) return;
    say("PDF yazılır…", ctx_.look()._muted());
    const std::shared_ptr<const devices::PriceTagPages> pages = st.pages;
    run(pdf_btn,
        [pages, path]() -> Record {
            write_file_atomic(path, devices::pages_pdf(*pages, devices::A4_WIDTH_PT, devices::A4_HEIGHT_PT, A4W_JOB_TITLE));
            return Record{{"ok", true}};
        },
        [this, path](const Record& result) {
            if (const std::string e = field(result, "err"); !e.empty())
                say("✗ " + e, COLOR_RED);
            else
                say("✓ PDF saxlanıldı: " + std::filesystem::path(path).filename().string(), COLOR_EMERALD);
        });
}

void A4TagsWindow::run(ui::Button* button, std::function<Record()> work, std::function<void(const Record&)> done) {
    button->configure(Record{{"state", "disabled"}});
    job_ = std::make_shared<BackgroundJob>(std::move(work));
    std::weak_ptr<A4TagsWindow> self = self_;
    when_job_ends(*win, job_, [self, button, done = std::move(done)](const Record& result) {
        auto w = self.lock();
        if (!w) return;
        w->job_.reset();
        button->configure(Record{{"state", "normal"}});
        done(result);
    }, A4W_POLL_MS);
}

void A4TagsWindow::say(const std::string& text, const std::string& color) {
    if (msg && ui::window_exists(win_path_)) msg->configure(Record{{"text", text}, {"text_color", color}});
}

void A4TagsWindow::close() {
    std::shared_ptr<A4TagsWindow> keep = std::move(self_);
    if (win && ui::window_exists(win_path_)) win->release_and_destroy();
    give_grab_back(grab_before_);
}

}  // namespace varokan::app
