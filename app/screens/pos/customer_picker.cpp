// The till's customer picker: search by name or phone over the store's customers, pick a
// listed one, add a new one, or take the customer off the sale. The window is modal (the
// input grab follows its opening by a moment, once it can be seen), transient for the main
// window, and closes on Escape without effect.
#include "app/screens/pos/customer_picker.h"

#include <stdexcept>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/widget_ref.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const SEP = "   ·   ";
// A debt up to 0.004 counts as none, so a rounding remainder below half a cent adds no debt part
// to the row, while 0.01 does.
constexpr double NO_DEBT = 0.004;

}  // namespace

// Builds the text from left to right and puts the separator in front of each optional part, so a
// part left out leaves no double separator. A retail customer without a phone and without debt
// gives the name, one separator and the bonus; the bonus is written even when it is zero.
std::string CustomerPicker::row_text(const Record& c) {
    std::string text = text_of(member(c, "name"));
    if (truth_of(member(c, "wholesale"))) text += std::string(SEP) + "TOPDAN";
    const std::string phone = text_of(member(c, "phone"));
    // SEP can be added directly here because phone is a std::string. The other lines wrap SEP
    // first, since two character pointers cannot be added.
    if (!phone.empty()) text += SEP + phone;
    text += std::string(SEP) + "bonus " + fmt_money(member(c, "bonus"));
    const double debt = number_of(member(c, "debt"));
    if (debt > NO_DEBT) text += std::string(SEP) + "borc " + fmt_money(debt);
    return text;
}

// The empty on_pick is what makes this sale mode: the chosen customer goes into the cart, and
// removal can be offered.
void SaleTill::_open_customer_dialog() { _open_customer_dialog({}, "Müştəri seçin"); }

void SaleTill::_open_customer_dialog(std::function<void(const Record&)> on_pick, const std::string& title,
                                     std::function<void()> on_close) {
    // A second picker never stacks over the first: the first closes without a choice.
    if (_cust_picker && _cust_picker->alive()) _cust_picker->cancel();
    // The shared pointer has to own the picker before open() runs, because open() takes
    // weak_from_this(), which would be empty for an object no shared pointer holds yet. For the
    // same reason the constructor builds no widgets.
    _cust_picker = std::make_shared<CustomerPicker>(*this, std::move(on_pick), std::move(on_close));
    _cust_picker->open(title);
}

CustomerPicker::CustomerPicker(SaleTill& till, std::function<void(const Record&)> on_pick,
                               std::function<void()> on_close)
    : till_(till), on_pick_(std::move(on_pick)), on_close_(std::move(on_close)) {}

// win is null before open() and after close(). In between, the window may still go without
// close(), so ref_live is asked too, with the path saved at opening rather than one read from a
// window that may be gone.
bool CustomerPicker::alive() const {
    return win && ref_live(&till_.host().till_window(), WidgetRef{win, path_});
}

void CustomerPicker::open(const std::string& title) {
    Look& look = till_.ctx().look();
    ui::Window& main = till_.host().till_window();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    path_ = win->path();
    win->title("Müştəri");
    win->transient(main);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    build_list_part(card, title);
    build_new_part(card);
    build_foot(card);
    // The handlers hold the picker weakly: the window does not keep it in memory, and a handler
    // that fires after the picker has gone finds nothing to lock and does nothing.
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    win->bind("<Escape>", [self](const ui::Event&) {
        if (auto me = self.lock()) me->cancel();
        return ui::Flow::Break;
    });
    win->protocol_close([self] {
        if (auto me = self.lock()) me->cancel();
    });
    // Lists customers before a key is pressed. It has to come after win and path_ are set, which
    // alive() tests, and after the parts are built, since it reads search and fills list.
    fill();
    DialogKit::_center_dialog(win, 520, 560);
    // The picker may be closed within these 100 ms, so alive() is asked again when the timer
    // fires; win would be null by then.
    win->after(GRAB_MS, [self] {
        auto me = self.lock();
        if (!me || !me->alive()) return;
        try {
            me->win->grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the picker works without the grab.
        }
    });
    // Runs 50 ms after the grab is tried, so the focus is set once the input already belongs to
    // this window.
    win->after(FOCUS_MS, [self] {
        if (auto me = self.lock(); me && me->alive()) me->search->focus();
    });
}

void CustomerPicker::build_list_part(ui::Frame* card, const std::string& title) {
    Look& look = till_.ctx().look();
    card->make<ui::Label>(Record{{"text", title}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({16, 2})}});
    card->make<ui::Label>(Record{{"text", "Telefon nömrəsi və ya ad ilə axtarın"}, {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({0, 8})}});
    search = card->make<ui::Entry>(Record{{"height", 40}, {"corner_radius", 10}, {"font", font_spec(14)},
                                          {"fg_color", look._bg()}, {"border_color", look._border()},
                                          {"placeholder_text", "050 123 45 67"}});
    search->pack(Record{{"fill", "x"}, {"padx", 18}});
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    // Bound to the release and not the press, so the field already holds the new letter when the
    // search runs. The release of the Enter that chose a customer may arrive here as well; fill()
    // then returns at once because the window is closed.
    search->bind("<KeyRelease>", [self](const ui::Event&) {
        if (auto me = self.lock()) me->fill();
        return ui::Flow::Go;
    });
    for (const char* key : {"<Return>", "<KP_Enter>"})
        search->bind(key, [self](const ui::Event&) {
            if (auto me = self.lock()) me->on_enter();
            return ui::Flow::Break;
        });
    list = card->make<ui::ScrollableFrame>(Record{{"fg_color", look._bg()}, {"height", 200}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 18}, {"pady", 10}});
}

void CustomerPicker::build_new_part(ui::Frame* card) {
    Look& look = till_.ctx().look();
    card->make<ui::Label>(Record{{"text", "Yeni müştəri"}, {"font", font_spec(13, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({2, 4})}});
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 18}});
    // A width of 0 leaves the option out, so the field's size is left to the packing below; the
    // name field uses this to stretch.
    const auto field = [&](const char* placeholder, int width) {
        Record opts{{"height", 36}, {"corner_radius", 8}, {"font", font_spec(13)}, {"placeholder_text", placeholder}};
        if (width > 0) opts["width"] = width;
        return row->make<ui::Entry>(opts);
    };
    new_name = field("Ad, soyad", 0);
    new_phone = field("Telefon", 150);
    new_bday = field("Ad günü 15.03", 110);
    // The phone and the birthday keep their widths; the name takes what is left.
    new_bday->pack(Record{{"side", "right"}});
    new_phone->pack(Record{{"side", "right"}, {"padx", 6}});
    new_name->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    hint = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_RED},
                                        {"wraplength", 460}, {"justify", "left"}});
    hint->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({4, 4})}});
}

// An empty on_pick_ means sale mode. Both a null cart customer and an empty object count as no
// customer on the sale.
bool CustomerPicker::offers_removal() const { return !on_pick_ && till_.cart_customer.is_object() && !till_.cart_customer.empty(); }

void CustomerPicker::build_foot(ui::Frame* card) {
    Look& look = till_.ctx().look();
    auto* foot = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    foot->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({4, 16})}});
    foot->columnconfigure(0, Record{{"weight", 1}, {"uniform", "foot"}});
    foot->columnconfigure(1, Record{{"weight", 1}, {"uniform", "foot"}});
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    // Settled once while building, so the button's text, colour and action agree for as long as
    // the window is open.
    const bool removal = offers_removal();
    foot->make<ui::Button>(Record{{"text", removal ? "Müştərini çıxar" : "Bağla"}, {"height", 40},
                                  {"corner_radius", 10}, {"font", font_spec(13)}, {"fg_color", look._bg()},
                                  {"hover_color", look._border()},
                                  {"text_color", removal ? std::string(COLOR_RED) : look._text()}},
                           [self, removal] {
                               auto me = self.lock();
                               if (!me) return;
                               if (removal)
                                   me->remove_customer();
                               else
                                   me->cancel();
                           })
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 6})}});
    foot->make<ui::Button>(Record{{"text", "＋  Əlavə et və seç"}, {"height", 40}, {"corner_radius", 10},
                                  {"font", font_spec(13, true)}, {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [self] {
                               if (auto me = self.lock()) me->add_new();
                           })
        ->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({6, 0})}});
}

// Rebuilds the whole list from the current search text, with rows and the returned records in the
// same order. An empty result can mean that nobody matched, that the search failed or that the
// picker is closed; in all three cases on_enter() chooses nobody.
Records CustomerPicker::fill() {
    if (!alive()) return {};
    Look& look = till_.ctx().look();
    while (!list->children().empty()) list->children().back()->destroy();
    // The buttons and the "not found" label were children of the list and have just been
    // destroyed, so the pointers kept to them must go before anything can use them.
    rows.clear();
    not_found = nullptr;
    Record found = Record::array();
    try {
        found = till_.store().find_customers(search->get(), LIST_LIMIT);
    } catch (const std::exception& e) {
        // A failed search is told in the hint line and leaves the list blank, without the "not
        // found" line, so the cashier does not take a failure for a missing customer.
        say(e.what(), COLOR_RED);
        return {};
    }
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    Records out;
    for (const Record& c : found) {
        // The click handler carries its own copy of the record, because `found` ends with this
        // call while the button stays on the screen.
        auto* b = list->make<ui::Button>(
            Record{{"text", row_text(c)}, {"height", 34}, {"corner_radius", 8}, {"anchor", "w"},
                   {"font", font_spec(13)}, {"fg_color", "transparent"}, {"hover_color", look._border()},
                   {"text_color", look._text()}},
            [self, c] {
                if (auto me = self.lock()) me->choose(c);
            });
        b->pack(Record{{"fill", "x"}, {"pady", 1}});
        rows.emplace_back(b, c);
        out.push_back(c);
    }
    if (out.empty()) {
        not_found = list->make<ui::Label>(
            Record{{"text", NOT_FOUND}, {"font", font_spec(12)}, {"text_color", look._muted()}});
        not_found->pack(Record{{"pady", 20}});
    }
    return out;
}

// Searches again instead of relying on the rows on screen, so the choice matches the text as it
// stands when Enter is pressed. With two or more matches the list stays open for a click.
void CustomerPicker::on_enter() {
    const Records found = fill();
    if (found.size() == 1) choose(found[0]);
}

void CustomerPicker::say(const std::string& text, const std::string& color) {
    if (hint) hint->configure(Record{{"text", text}, {"text_color", color}});
}

// The window closes first and the choice is handed on afterwards, so a caller's on_close runs
// before its on_pick. Calling this on a closed picker does nothing, which keeps a second click
// from choosing twice.
void CustomerPicker::choose(const Record& c) {
    if (!alive()) return;
    auto keep = shared_from_this();  // the callbacks below may drop the till's hold on it
    close();
    if (on_pick_) {
        // The scheduled call holds copies of the callback and the record and nothing of the
        // picker, which may be gone when the 50 ms are over.
        auto pick = on_pick_;
        till_.host().schedule("_cust_pick", PICK_MS, [pick, c] { pick(c); });
        return;
    }
    till_.cart_customer = c;
    // The bonus set for the previous customer must not carry over to the new one. Both fields are
    // set before the cart is redrawn from them.
    till_.cart_bonus = 0.0;
    till_._refresh_cart();
    till_._focus_search();
}

void CustomerPicker::add_new() {
    if (!alive()) return;
    // The texts go as typed: the store trims them, checks them in its own order and says
    // what is wrong. An empty phone field takes the number typed into the search.
    const std::string phone = new_phone->get().empty() ? search->get() : new_phone->get();
    Record c;
    try {
        const Record id = till_.store().add_customer(new_name->get(), phone, new_bday->get());
        // The customer is read back by the new id, so what goes on to choose() is the store's
        // record and not the typed texts.
        c = till_.store().get_customer(id);
    } catch (const ValidationError& e) {
        say(e.what(), COLOR_RED);
        return;
    }
    // Without a usable record there is nothing to put on the sale, so the picker stays open with
    // the typed fields untouched.
    if (!c.is_object() || c.empty()) {
        say("Müştəri yazılmadı", COLOR_RED);
        return;
    }
    choose(c);
}

void CustomerPicker::remove_customer() {
    if (!alive()) return;
    auto keep = shared_from_this();
    close();
    if (on_pick_) return;  // only offered in sale mode
    // A null record is not an object, so the next picker opened for this sale offers "Bağla"
    // instead of the removal.
    till_.cart_customer = nullptr;
    till_.cart_bonus = 0.0;
    till_._refresh_cart();
    till_._focus_search();
}

void CustomerPicker::cancel() {
    if (!alive()) return;
    // close() ends by calling on_close_, which may drop the last outside hold on this picker; the
    // local pointer keeps it alive until the call has returned.
    auto keep = shared_from_this();
    close();
}

// The callers test alive() first, since win is used here without a check. win is cleared before
// on_close_ runs, so a call back into the picker from there finds it closed and returns.
void CustomerPicker::close() {
    win->release_and_destroy();
    win = nullptr;
    // The sale screen takes the focus back once the picker is gone. A caller's window (the
    // payment dialog, the debt payment) opens on the pick and keeps its own focus, so only
    // the sale's own picker hands it back.
    if (!on_pick_) {
        // The till is captured and not the picker, because the picker may no longer exist when the
        // 80 ms are over.
        SaleTill* till = &till_;
        till_.host().schedule("_refocus_pos", REFOCUS_MS, [till] { till->_refocus_pos(); });
    }
    if (on_close_) on_close_();
}

}  // namespace varokan::app
