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

// One listed customer: the name, the phone when there is one, and the bonus balance.
std::string row_text(const Record& c) {
    std::string text = text_of(member(c, "name"));
    const std::string phone = trim(text_of(member(c, "phone")));
    if (!phone.empty()) text += "  ·  " + phone;
    return text + "  ·  bonus " + fmt_money(member(c, "bonus"));
}

}  // namespace

void SaleTill::_open_customer_dialog() { _open_customer_dialog({}, "Müştəri seçin"); }

void SaleTill::_open_customer_dialog(std::function<void(const Record&)> on_pick, const std::string& title,
                                     std::function<void()> on_close) {
    // A second picker never stacks over the first: the first closes without a choice.
    if (_cust_picker && _cust_picker->alive()) _cust_picker->cancel();
    _cust_picker = std::make_shared<CustomerPicker>(*this, std::move(on_pick), std::move(on_close));
    _cust_picker->open(title);
}

CustomerPicker::CustomerPicker(SaleTill& till, std::function<void(const Record&)> on_pick,
                               std::function<void()> on_close)
    : till_(till), on_pick_(std::move(on_pick)), on_close_(std::move(on_close)) {}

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
    win->resizable(false, false);
    build_list_part(title);
    build_new_part();
    build_foot();
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    win->bind("<Escape>", [self](const ui::Event&) {
        if (auto me = self.lock()) me->cancel();
        return ui::Flow::Break;
    });
    win->protocol_close([self] {
        if (auto me = self.lock()) me->cancel();
    });
    fill();
    DialogKit::_center_dialog(win, 500, 560);
    win->after(GRAB_MS, [self] {
        auto me = self.lock();
        if (!me || !me->alive()) return;
        try {
            me->win->grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the picker works without the grab.
        }
        me->search->focus();
    });
}

void CustomerPicker::build_list_part(const std::string& title) {
    Look& look = till_.ctx().look();
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", Record::array({10, 4})}});
    card->make<ui::Label>(Record{{"text", title}, {"font", font_spec(16, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({12, 6})}});
    search = card->make<ui::Entry>(Record{{"height", 38}, {"corner_radius", 10}, {"font", font_spec(14)},
                                          {"placeholder_text", "Ad və ya telefon"}});
    search->pack(Record{{"fill", "x"}, {"padx", 14}});
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    search->bind("<KeyRelease>", [self](const ui::Event& e) {
        auto me = self.lock();
        if (me && e.keysym != "Escape") me->refill_soon();
        return ui::Flow::Go;
    });
    list = card->make<ui::ScrollableFrame>(Record{{"fg_color", look._card()}, {"height", 250}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 8}, {"pady", 8}});
}

void CustomerPicker::build_new_part() {
    Look& look = till_.ctx().look();
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", 4}});
    card->make<ui::Label>(Record{{"text", "Yeni müştəri"}, {"font", font_spec(13, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({8, 4})}});
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 14}});
    new_name = row->make<ui::Entry>(Record{{"height", 34}, {"width", 170}, {"corner_radius", 8},
                                           {"font", font_spec(13)}, {"placeholder_text", "Ad"}});
    new_name->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
    new_phone = row->make<ui::Entry>(Record{{"height", 34}, {"width", 130}, {"corner_radius", 8},
                                            {"font", font_spec(13)}, {"placeholder_text", "Telefon"}});
    new_phone->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    row->make<ui::Button>(Record{{"text", "Əlavə et"}, {"height", 34}, {"width", 90}, {"corner_radius", 8},
                                 {"font", font_spec(13, true)}, {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [self] {
                              if (auto me = self.lock()) me->add_new();
                          })
        ->pack(Record{{"side", "left"}});
    hint = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                        {"wraplength", 400}});
    hint->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({4, 8})}});
}

void CustomerPicker::build_foot() {
    Look& look = till_.ctx().look();
    auto* foot = win->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    foot->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", Record::array({4, 10})}});
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    foot->make<ui::Button>(Record{{"text", "Müştərini çıxar"}, {"height", 38}, {"corner_radius", 10},
                                  {"font", font_spec(13)}, {"fg_color", "transparent"}, {"border_width", 1},
                                  {"border_color", look._border()}, {"hover_color", look._border()},
                                  {"text_color", COLOR_RED}},
                           [self] {
                               if (auto me = self.lock()) me->remove_customer();
                           })
        ->pack(Record{{"side", "left"}});
    foot->make<ui::Button>(Record{{"text", "Bağla"}, {"height", 38}, {"width", 100}, {"corner_radius", 10},
                                  {"font", font_spec(13)}, {"fg_color", look._border()},
                                  {"hover_color", look._muted()}, {"text_color", look._text()}},
                           [self] {
                               if (auto me = self.lock()) me->cancel();
                           })
        ->pack(Record{{"side", "right"}});
}

void CustomerPicker::refill_soon() {
    // One search for a burst of typing: the list follows the text a moment after the last key.
    if (!refill_job_.empty()) till_.host().till_window().after_cancel(refill_job_);
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    refill_job_ = till_.host().schedule("_cust_refill", REFILL_MS, [self] {
        if (auto me = self.lock()) {
            me->refill_job_.clear();
            me->fill();
        }
    });
}

void CustomerPicker::fill() {
    if (!alive()) return;
    Look& look = till_.ctx().look();
    while (!list->children().empty()) list->children().back()->destroy();
    rows.clear();
    Record found = Record::array();
    try {
        found = till_.store().find_customers(search->get(), LIST_LIMIT);
    } catch (const std::exception& e) {
        say(std::string("✗ ") + e.what(), COLOR_RED);
        return;
    }
    std::weak_ptr<CustomerPicker> self = weak_from_this();
    for (const Record& c : found) {
        auto* b = list->make<ui::Button>(
            Record{{"text", row_text(c)}, {"height", 36}, {"corner_radius", 8}, {"anchor", "w"},
                   {"font", font_spec(13)}, {"fg_color", look._bg()}, {"hover_color", look._border()},
                   {"text_color", look._text()}},
            [self, c] {
                if (auto me = self.lock()) me->choose(c);
            });
        b->pack(Record{{"fill", "x"}, {"pady", 2}});
        rows.emplace_back(b, c);
    }
    if (found.empty())
        say(trim(search->get()).empty() ? "Hələ müştəri yoxdur" : "Tapılmadı", look._muted());
    else
        say("", look._muted());
}

void CustomerPicker::say(const std::string& text, const std::string& color) {
    if (hint) hint->configure(Record{{"text", text}, {"text_color", color}});
}

void CustomerPicker::choose(const Record& c) {
    if (!alive()) return;
    auto keep = shared_from_this();  // the callbacks below may drop the till's hold on it
    close();
    if (on_pick_) {
        auto pick = on_pick_;
        till_.host().schedule("_cust_pick", PICK_MS, [pick, c] { pick(c); });
        return;
    }
    till_.cart_customer = c;
    till_.cart_bonus = 0.0;
    till_._refresh_cart();
    till_._focus_search();
}

void CustomerPicker::add_new() {
    if (!alive()) return;
    const std::string name = trim(new_name->get());
    if (name.empty()) {
        say("Müştərinin adını yazın", COLOR_RED);
        new_name->focus();
        return;
    }
    Record c;
    try {
        const Record id = till_.store().add_customer(name, trim(new_phone->get()));
        c = till_.store().get_customer(id);
    } catch (const ValidationError& e) {
        say(std::string("✗ ") + e.what(), COLOR_RED);
        return;
    }
    if (!c.is_object() || c.empty()) {
        say("✗ Müştəri yazılmadı", COLOR_RED);
        return;
    }
    choose(c);
}

void CustomerPicker::remove_customer() {
    if (!alive()) return;
    auto keep = shared_from_this();
    close();
    if (on_pick_) return;  // the caller's own choice: the sale's customer stays
    till_.cart_customer = nullptr;
    till_.cart_bonus = 0.0;
    till_._refresh_cart();
    till_._focus_search();
}

void CustomerPicker::cancel() {
    if (!alive()) return;
    auto keep = shared_from_this();
    close();
}

void CustomerPicker::close() {
    win->release_and_destroy();
    win = nullptr;
    if (on_close_) on_close_();
}

}  // namespace varokan::app
