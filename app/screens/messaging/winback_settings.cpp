/*
 * Builds the message settings window, fills it once from the current configuration and writes its
 * fields back to meta on save. Saving goes through the number check, then the administrator check,
 * then the writes, and closes only when none of them refused. The window object holds a shared
 * pointer to itself, so it lives on after open returns and may be destroyed while closing. For
 * that reason closing has to be the last thing a method does with its members. The Escape key, the
 * title bar and the close button all take that same path, which also hands the grab back to the
 * window underneath.
 */
#include "app/screens/messaging/winback_settings.h"

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/messaging/winback_message.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/reservations/window_frame.h"
#include "store/audit_rules.h"
#include "store/errors.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/textbox.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int SIDE = 18;
// WIDTH 620 less the card's 12 and SIDE's 18 on both sides: 620 - 24 - 36 = 560. A change to any
// of these has to be carried over here.
constexpr int HELP_WRAP = 560;
const char* const WARN_TITLE = "Endirim";
const char* const NOT_NUMBERS = "Faiz və gün sayını rəqəmlə yazın.";
const char* const OUT_OF_RANGE = "Endirim 0–50%, müddət 1–60 gün olmalıdır.";
// Shown both when the local check refuses and when the store does, so the user reads the same
// reason either way.
const char* const ADMINS_ONLY = "Mesaj mətnini və endirimi yalnız administrator dəyişə bilər.";

// The old text has to go first, since an insert at "1.0", the very start, would only put the new
// text in front of it.
void put_text(ui::Textbox* box, const std::string& text) {
    box->erase("1.0", "end");
    box->insert("1.0", text);
}

}  // namespace

// Being weak, it does not keep a closed window's object alive.
std::weak_ptr<WinbackSettings> WinbackSettings::last;

// Outer blanks and line breaks do not count as a change, so the built-in text with a trailing
// newline still gives an empty result. A cleared box gives the same empty value. The match relies
// on `builtin` itself having no outer blanks.
std::string stored_template(const std::string& text, const std::string& builtin) {
    const std::string t = trim(text);
    return t == builtin ? "" : t;
}

std::shared_ptr<WinbackSettings> WinbackSettings::open(AppContext& ctx, ui::Widget* parent) {
    std::shared_ptr<WinbackSettings> w(new WinbackSettings(ctx));
    // From here the object owns itself. Without this it would die once the caller dropped the
    // returned pointer, while the button handlers still held its address.
    w->self_ = w;
    last = w;
    w->build(parent);
    return w;
}

void WinbackSettings::build(ui::Widget* parent) {
    Look& look = ctx_.look();
    const WinbackCfg cfg = _wb_cfg(ctx_);
    ui::Widget& owner = parent ? *parent : ctx_.tables().root();
    // Null when there is no parent or it is not a top-level window; closing then gives the grab to
    // nobody. The owner is a separate matter and falls back to the main window.
    back_to_ = dynamic_cast<ui::Toplevel*>(parent);
    win = owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Mesaj mətni və endirim");
    win->transient(owner);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});

    // These helpers capture locals by reference and are meant for use inside build only; the
    // button handlers further down outlive it and capture just `this`.
    auto heading = [&](const std::string& text) {
        card->make<ui::Label>(Record{{"text", text}, {"font", font_spec(15, true)}, {"text_color", look._text()},
                                     {"anchor", "w"}})
            ->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({14, 2})}});
    };
    auto help = [&](const std::string& text) {
        card->make<ui::Label>(Record{{"text", text}, {"font", font_spec(11)}, {"text_color", look._muted()},
                                     {"anchor", "w"}, {"justify", "left"}, {"wraplength", HELP_WRAP}})
            ->pack(Record{{"fill", "x"}, {"padx", SIDE}});
    };
    auto text_box = [&](int height, const std::string& text) {
        auto* box = card->make<ui::Textbox>(Record{{"height", height}, {"wrap", "word"}, {"font", font_spec(12)}});
        box->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({4, 4})}});
        box->insert("1.0", text);
        return box;
    };
    auto label = [&](ui::Widget* row, const std::string& text) {
        row->make<ui::Label>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._text()}})
            ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
    };
    auto number = [&](ui::Widget* row, int width, const std::string& value) {
        auto* e = row->make<ui::Entry>(Record{{"width", width}, {"justify", "center"}, {"font", font_spec(12)}});
        e->insert("0", value);
        e->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
        return e;
    };

    heading("Gəlməyən müştəriyə mesaj");
    help("{ad} — müştərinin adı, {muraciet} — xanım / bəy (soyada görə), {magaza} — mağaza, {kupon} — endirim "
         "cümləsi (kod və tarix özü yazılır)");
    tpl = text_box(90, cfg.tpl);
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({4, 0})}});
    label(row, "Geri dönüş endirimi (%)");
    // Shown through _fmt, the same function that save uses to write the percent to meta.
    pct = number(row, 70, _fmt(cfg.pct));
    label(row, "kupon neçə gün etibarlıdır");
    days = number(row, 60, std::to_string(cfg.days));
    help("0% yazsanız — kupon yaradılmır, yalnız salam mesajı gedir. Kupon kassada axtarış xanasına yazılır "
         "(GD + 6 rəqəm).");
    heading("\"Bonusunuz yanır\" mesajı");
    help("{ad}, {muraciet}, {magaza}, {bonus} — müştərinin bonus qalığı");
    btpl = text_box(80, cfg.btpl);

    auto* buttons = card->make<ui::Frame>(TRANSPARENT);
    buttons->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({8, 14})}});
    const Record plain{{"height", 40}, {"corner_radius", 12}, {"fg_color", look._bg()},
                       {"hover_color", look._border()}, {"text_color", look._text()}};
    Record save_look{{"text", "Yadda saxla"}, {"height", 40}, {"corner_radius", 12},
                     {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}};
    buttons->make<ui::Button>(save_look, [this] { save(); })->pack(Record{{"side", "left"}});
    // Each button takes its own copy of the plain look, so its text or width does not reach the
    // other.
    Record reset_look = plain;
    reset_look["text"] = "Standart mətn";
    buttons->make<ui::Button>(reset_look, [this] { reset(); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    Record close_look = plain;
    close_look["text"] = "Bağla";
    close_look["width"] = 90;
    buttons->make<ui::Button>(close_look, [this] { close(); })->pack(Record{{"side", "right"}});

    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    // Routed through close() like Escape, so that the self-reference is released and the grab
    // returned however the window is ended.
    win->protocol_close([this] { close(); });
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    grab_after(win, GRAB_MS);
}

// The two outputs are written only after every test has passed; on a refusal they keep the
// caller's values. The percent may have a fraction, the days must be whole.
std::optional<std::string> WinbackSettings::check(double& percent, long& valid_days) const {
    // An empty field takes its default; one holding only blanks is not empty and no number.
    const std::string pct_text = pct->get(), days_text = days->get();
    // Both fields left empty therefore pass as 0 percent and 7 days.
    const std::optional<double> p = pct_text.empty() ? std::optional<double>(0.0) : _num(pct_text, std::nullopt);
    const std::optional<long> d = days_text.empty() ? std::optional<long>(7) : whole_of_text(days_text);
    // Tested before the ranges, so "abc" percent with 99 days is reported as not a number.
    if (!p || !d) return NOT_NUMBERS;
    // The limits themselves are allowed: 0 and 50 percent, 1 and 60 days pass, while 51 percent or
    // 0 days is refused.
    if (*p < 0 || *p > 50 || *d < 1 || *d > 60) return OUT_OF_RANGE;
    percent = *p;
    valid_days = *d;
    return std::nullopt;
}

void WinbackSettings::save() {
    Dialogs& over = ctx_.dialogs().over(win);
    double percent = 0;
    long valid_days = 0;
    // The numbers come before the user's rights, so a bad number is reported first even to someone
    // who may not save.
    if (const auto refusal = check(percent, valid_days)) return over.warning(WARN_TITLE, *refusal);
    if (!ctx_._is_admin()) return over.warning(WARN_TITLE, ADMINS_ONLY);
    try {
        ctx_._set_meta("winback_tpl", stored_template(tpl->get(), WB_TPL));
        ctx_._set_meta("bonus_tpl", stored_template(btpl->get(), BONUS_TPL));
        ctx_._set_meta("winback_pct", _fmt(percent));
        ctx_._set_meta("winback_days", std::to_string(valid_days));
    } catch (const PermissionError&) {
        return over.warning(WARN_TITLE, ADMINS_ONLY);
    }
    // Last on purpose, as the object may be gone when this returns.
    close();
}

// Percent and days stay as typed. Saving afterwards stores both texts empty, because
// stored_template finds them equal to the built-in ones.
void WinbackSettings::reset() {
    put_text(tpl, WB_TPL);
    put_text(btpl, BONUS_TPL);
}

void WinbackSettings::close() {
    // Copied to a local because the member cannot be read once end_window has released the object.
    ui::Toplevel* back_to = back_to_;
    end_window(win, self_);  // this object may end here
    // The window under it (the win-back panel) is modal again.
    if (back_to) try {
            // The grab is taken only after this window has ended. If it fails, the error is
            // dropped and closing still completes, leaving the window underneath without the grab.
            back_to->grab_set();
        } catch (const std::exception&) {
        }
}

}  // namespace varokan::app
