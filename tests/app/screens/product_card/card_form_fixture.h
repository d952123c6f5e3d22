// A small stand-in for the product card: a dialog holding the fields of CardForm that the
// card's actions touch, gridded simply, with the actions wired to the fields' events as the
// card wires them (key releases other than the focus keys, Enter in the extra barcodes and
// category entries, the weighed box). The tests of the actions drive it through Tk events;
// the main window with its own store in a temporary data folder stands behind it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/kits/form_keys.h"
#include "app/main_window.h"
#include "app/screens/product_card/card_actions.h"
#include "app/screens/product_card/card_form.h"
#include "store/data_store.h"
#include "store/pricing.h"
#include "store/product_fields.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app::card_testing {

// How a product opens: its record (null: a new product) and what the card decides from the
// shop's settings and the user's rights.
struct Opening {
    Record product;
    bool keep_price = false;
    bool lock_cost = false;    // not an administrator
    bool lock_prices = false;  // markup and price: no `product_edit`
    // Reaches the form twice, as f.unit_lock and through the UnitProxy; with it set, ticking the
    // weighed box leaves the unit as it is.
    bool lock_unit = false;
};

// Holds one form at a time: a test adds its goods, calls open_form, drives the fields with type,
// key, release and tick_weighed, and calls close_form before it opens another. The three action
// objects work on the shared f, which is still being filled when they are made, so a widget must
// be in f before an action that needs it runs.
class CardFormFixture : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    CardFormFixture() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        // The fake dialogs go in before the store and the layout, and the layout is built only
        // once the window has its own store to show.
        varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->_build_layout();
        loop::settle();
    }
    void TearDown() override {
        // The form is a child of the main window, so it goes before the base class takes that
        // window down.
        close_form();
        ShellFixture::TearDown();
    }
    // Ends the form and its actions, for another opening.
    void close_form() {
        // The actions go first, while the widgets they work on still exist. The window follows,
        // and replacing f comes last, since it frees the Tk variables the check box and unit field
        // use and clears the raw widget pointers. With f.win null again, a second call, as in
        // TearDown after a test that closed its form, destroys nothing twice.
        prices.reset();
        codes.reset();
        category.reset();
        if (f.win) f.win->destroy();
        f = CardForm();
        loop::settle();
    }

    StoreInterface& store() { return *window->shop_store(); }
    // A product in the catalogue; its record as the loaded list holds it.
    Record product(const Record& fields) {
        const std::string id = store().add_product(fields);
        // The record is taken from the loaded list, not from `fields`, so it carries the id and
        // whatever else the store gave it.
        for (const Record& p : *store().products())
            if (text_of(member(p, "id")) == id) return p;
        // This marks the test as failed but does not stop it; the null record returned would then
        // open as a new product.
        ADD_FAILURE() << "no product " << fields.dump();
        return nullptr;
    }

    // Builds the form as the card would open `o.product`.
    void open_form(const Opening& o = {}) {
        const Record& p = o.product;
        f.product = p;
        f.pid = p.is_null() ? "" : text_of(member(p, "id"));
        f.keep_price = o.keep_price;
        f.unit_lock = o.lock_unit;
        f.win = window->make<ui::Toplevel>();
        // A fixed size and place keep the layout the same from run to run.
        f.win->geometry("520x640+200+40");
        f.card = f.win->make<ui::Frame>(Record{{"fg_color", "#ffffff"}});
        f.card->pack(Record{{"fill", "both"}, {"expand", true}});
        f.form = f.card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        f.form->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 16}});
        f.form->columnconfigure(0, Record{{"weight", 1}});
        f.form->columnconfigure(1, Record{{"weight", 1}});
        f.name_e = entry(f.form, 0, 0, "Məhsul adı", text_of(member(p, "name")));
        f.cat_e = entry(f.form, 0, 1, "Kateqoriya", text_of(member(p, "category")),
                        "yazın — uyğun kateqoriyalar çıxacaq");
        // Cost, markup and price share one frame with three columns of its own, so they do not
        // disturb the two columns of the form. It sits in row 2 because the name and category
        // captions and entries fill rows 0 and 1.
        ui::Frame* row1 = f.form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        row1->grid(Record{{"row", 2}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}});
        for (int c = 0; c < 3; ++c) row1->columnconfigure(c, Record{{"weight", 1}});
        // A new product gets an empty text rather than a formatted zero, so the placeholder shows.
        f.cost_e = entry(row1, 0, 0, "Alış / maya (₼)",
                         p.is_null() ? "" : num_txt(member(p, "cost")), "0.00");
        f.mk_e = entry(row1, 0, 1, "Natsenka %", "", "%");
        f.price_e = entry(row1, 0, 2, "Satış qiyməti (₼)",
                          p.is_null() ? "" : num_txt(member(p, "price")), "0.00");
        // Made once the three price entries are in f, as its handlers read and write them.
        prices = std::make_unique<CardPrices>(*window, f);
        on_release(f.cost_e, [this] { prices->on_cost(); });
        on_release(f.mk_e, [this] { prices->price_from_mk(); });
        on_release(f.price_e, [this] { prices->mk_from_prices(); });
        // The markup is not stored with the text above; it is worked out from the loaded cost and
        // price. This must come before the locks below, because a disabled Tk entry ignores
        // inserted text.
        prices->mk_from_prices();
        if (o.lock_cost) disable(f.cost_e);
        if (o.lock_prices) {
            disable(f.mk_e);
            disable(f.price_e);
        }
        // The unit has to be ready before build_codes, which for a weighed product runs on_weighed
        // at once, and that may turn ədəd into kq.
        f.unit_var =
            std::make_unique<ui::Variable>(p.is_null() ? "ədəd" : text_of(member(p, "unit")));
        f.unit_e = std::make_unique<UnitProxy>(*f.unit_var, f.unit_lock);
        build_codes(p);
        category = std::make_unique<CardCategory>(*window, f);
        category->attach();
        // Runs when all the fields exist. The extra barcodes entry is named apart because it has
        // its own Enter, which must keep the focus there.
        _enter_next(f.card, {f.alt_e});
        loop::settle();
    }

    // Types `text` as the whole text of `e` and releases a key there, as a hand does.
    void type(ui::Entry* e, const std::string& text) {
        // The text is replaced in one step and followed by one release, so the handlers see only
        // the finished text, never its first letters.
        e->erase("0", "end");
        if (!text.empty()) e->insert("0", text);
        // The key name adds nothing to the text, since Tk inserts on a press and not on a release.
        // It only has to be none of the focus keys, or on_release would skip the handler.
        release(e, text.empty() ? "BackSpace" : "a");
    }
    // Releases the key `keysym` in `e` without changing its text (Tk hands key events to
    // the field that has the focus).
    void release(ui::Entry* e, const std::string& keysym) {
        loop::give_focus(e->entry_path());
        tk({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", keysym});
        loop::settle();
    }
    // Presses and releases `keysym` in `e`, the focus given first.
    void key(ui::Entry* e, const std::string& keysym) {
        loop::give_focus(e->entry_path());
        tk({"event", "generate", e->entry_path(), "<KeyPress>", "-keysym", keysym});
        // The press is settled before the release is sent. Enter may have moved the focus by then,
        // so the release can arrive in the next field, where on_release ignores it.
        loop::settle();
        tk({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", keysym});
        loop::settle();
    }
    void tick_weighed(bool on) {
        // Setting the Tk variable does not run the check box's command, so the action is called by
        // hand, as a click would.
        f.weighed_var->set_on(on);
        codes->on_weighed();
        loop::settle();
    }
    std::string text_color(ui::Label* l) { return text_of(l->cget("text_color")); }
    // Tk names no manager for a widget that was never placed or was taken out of the grid, so this
    // tells a hidden field from a placed one without waiting for it to be drawn.
    bool gridded(ui::Widget* w) { return w->manager() == "grid"; }

    CardForm f;
    // Declared after f, so these three are destroyed before the form they work on.
    std::unique_ptr<CardPrices> prices;
    std::unique_ptr<CardCodes> codes;
    std::unique_ptr<CardCategory> category;

  private:
    // Puts a caption with its entry below it, so `r` counts pairs of grid rows: r = 0 takes rows 0
    // and 1, r = 1 would take rows 2 and 3. Columns after the first get a gap of 10 on their left.
    ui::Entry* entry(ui::Widget* parent, int r, int c, const std::string& caption,
                     const std::string& text, const std::string& ph = "") {
        parent->make<ui::Label>(Record{{"text", caption}, {"anchor", "w"}})
            ->grid(Record{{"row", 2 * r},
                          {"column", c},
                          {"sticky", "w"},
                          {"padx", Record::array({c ? 10 : 0, 0})}});
        ui::Entry* e = parent->make<ui::Entry>(Record{{"placeholder_text", ph}, {"height", 34}});
        e->grid(Record{{"row", 2 * r + 1},
                       {"column", c},
                       {"sticky", "ew"},
                       {"padx", Record::array({c ? 10 : 0, 0})}});
        // Nothing is inserted for an empty text, which leaves the placeholder in view.
        if (!text.empty()) e->insert("0", text);
        return e;
    }
    void disable(ui::Entry* e) { e->configure(Record{{"state", "disabled"}}); }
    // Key releases in `e` run `fn`, except those of the keys that move between fields.
    void on_release(ui::Entry* e, std::function<void()> fn) {
        e->bind(
            "<KeyRelease>",
            [fn](const ui::Event& ev) {
                // Tab moves the focus on its press, so its release lands in the field just
                // reached. Without this list, merely arriving there would run the handler as if
                // something had been typed, and could recount a price or rewrite the barcode.
                static const Texts focus_keys = {"Tab", "ISO_Left_Tab", "Return", "KP_Enter"};
                if (std::find(focus_keys.begin(), focus_keys.end(), ev.keysym) == focus_keys.end())
                    fn();
                return ui::Flow::Go;
            },
            true);
    }
    void build_codes(const Record& p) {
        f.bc_lbl = f.form->make<ui::Label>(Record{
            {"text", "Barkod  —  skanerlə istənilən xanada oxuda bilərsiniz"}, {"anchor", "w"}});
        f.bc_lbl->grid(Record{{"row", 6},
                              {"column", 0},
                              {"columnspan", 2},
                              {"sticky", "w"},
                              {"pady", Record::array({12, 0})}});
        f.barcode_e = f.form->make<ui::Entry>(
            Record{{"placeholder_text", "boş da ola bilər"}, {"height", 34}});
        f.barcode_e->grid(Record{{"row", 7}, {"column", 0}, {"sticky", "ew"}});
        // The stored barcode is put in before on_weighed can run at the end, so a maker's code is
        // found in the field and kept, while an empty field takes the label barcode.
        const std::string bc = text_of(member(p, "barcode"));
        if (!bc.empty()) f.barcode_e->insert("0", bc);
        codes = std::make_unique<CardCodes>(*window, f);
        f.form
            ->make<ui::Button>(Record{{"text", "🔢  Barkod yarat"}},
                               [this] { codes->gen_barcode(); })
            ->grid(Record{
                {"row", 7}, {"column", 1}, {"padx", Record::array({10, 0})}, {"sticky", "ew"}});
        // Starting the variable at 1 shows the tick but runs no command; the last line of this
        // method makes up for that.
        f.weighed_var = std::make_unique<ui::Variable>(truth_of(member(p, "weighed")) ? "1" : "0");
        // Kept as stored, without padding: "21" stays "21" until a PLU is typed. The entry itself
        // is filled by on_weighed, not here.
        f.plu = p.is_null() || member(p, "plu").is_null() ? "" : text_of(member(p, "plu"));
        f.checks = f.form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        f.checks->grid(Record{{"row", 8},
                              {"column", 0},
                              {"columnspan", 2},
                              {"sticky", "w"},
                              {"pady", Record::array({10, 0})}});
        f.checks
            ->make<ui::CheckBox>(
                Record{{"text", "Çəki ilə satılır (tərəzi)"}, {"variable", f.weighed_var->name()}},
                [this] { codes->on_weighed(); })
            ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
        // Made but not gridded, so it stays hidden until on_weighed places it; rows 9 to 11 are
        // left free between the check box and the extra barcodes.
        f.plu_box = f.form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        f.plu_box->make<ui::Label>(Record{{"text", "PLU"}})
            ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
        f.plu_e = f.plu_box->make<ui::Entry>(Record{{"width", 110}, {"height", 34}});
        f.plu_e->grid(
            Record{{"row", 0}, {"column", 1}, {"sticky", "w"}, {"padx", Record::array({8, 0})}});
        f.plu_info = f.plu_box->make<ui::Label>(
            Record{{"text", ""}, {"anchor", "w"}, {"justify", "left"}, {"wraplength", 430}});
        f.plu_info->grid(Record{{"row", 1}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"}});
        on_release(f.plu_e, [this] { codes->on_plu_typed(); });
        f.alt_box = f.form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        f.alt_box->grid(Record{{"row", 12},
                               {"column", 0},
                               {"columnspan", 2},
                               {"sticky", "ew"},
                               {"pady", Record::array({10, 0})}});
        // The label and entry are made without a place, and only the button is gridded. show_alts
        // swaps them: the button goes and these two appear.
        f.alt_lbl = f.alt_box->make<ui::Label>(Record{{"text", "Əlavə barkodlar"}});
        f.alt_e = f.alt_box->make<ui::Entry>(
            Record{{"placeholder_text", "skanerlə ardıcıl oxudun və ya vergüllə: 4760…, 4607…"},
                   {"height", 34}});
        f.add_btn = f.alt_box->make<ui::Button>(Record{{"text", "＋  Bir barkod da əlavə et"}},
                                                [this] { codes->show_alts(true); });
        f.add_btn->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"}});
        // The keypad Enter is a key of its own in Tk and needs its own binding. The result of
        // alt_scan is passed on, so its Break reaches Tk.
        for (const char* seq : {"<Return>", "<KP_Enter>"})
            f.alt_e->bind(seq, [this](const ui::Event&) { return codes->alt_scan(); });
        const Texts alts = alt_codes(p);
        f.has_alts = !alts.empty();
        if (f.has_alts) {
            // A product with extra barcodes opens with the entry in view, filled with the codes
            // joined again, for example 111 and 222 as "111, 222".
            codes->show_alts(false);
            std::string joined;
            for (const std::string& a : alts) joined += (joined.empty() ? "" : ", ") + a;
            f.alt_e->insert("0", joined);
        }
        // Kept last because on_weighed uses the PLU box, the info line, the barcode and the extra
        // barcodes, which must all exist by now. A new product is not ticked, so no PLU is
        // proposed for it.
        if (f.weighed_var->on()) codes->on_weighed();
    }
};

}  // namespace varokan::app::card_testing
