// The reservation windows over the retail window: the new reservation dialog (its stock
// line, type-ahead providers and the record with its refusals, drawer and till message),
// the reservations panel (states, tags, summary, closing with the deposit paid back or
// kept) and the wish list (entry from the till search, the list, deletion and export).
#include <memory>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/reservations/reservation_dialog.h"
#include "app/screens/reservations/reservation_texts.h"
#include "app/screens/reservations/reservations_panel.h"
#include "app/screens/reservations/wish_windows.h"
#include "store/clock.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/reservations/reservation_fixture.h"
#include "tests/store/xlsx_readback.h"
#include "ui/segmented_button.h"

namespace varokan::app::pos_test {
namespace {

// Base for the window tests: the inherited set-up opens the shift and attaches the fake desk
// before the till page is opened, so every test starts at the till with a shift to take deposits
// in. The helpers go straight to the store or the database, which lets a test check what a window
// did without asking the window itself.
class ReservationWindows : public ReservationWindowTest {
  protected:
    void SetUp() override {
        ReservationWindowTest::SetUp();
        open_pos();
    }
    // Writes a reservation of one piece through the store, without the dialog, so the desk notes
    // no drawer opening and the till shows no message for it. The days argument is an offset from
    // today: 0 ends today, and -1 gives a reservation whose end day was yesterday. The id comes
    // back as text, ready to be used as a row id in the panel's table.
    std::string reserve(const std::string& pid, const std::string& who, double deposit, int days,
                        const std::string& method = "Nəğd") {
        return varokan::text_of(store().reserve_create(pid, 1, who, "", deposit, method, day(days), "", nullptr,
                                                       window->access()._my_shift()["id"], "Aysel Quliyeva",
                                                       "admin1"));
    }
    Record row(const std::string& id) {
        return db().conn().query_one("SELECT * FROM reservations WHERE id = ?", {id});
    }
    std::string msg(ReserveDialog& d) { return text_of(d.msg); }
    std::string flash() { return text_of(page()->scan_msg); }
    int audits(const std::string& action) {
        return static_cast<int>(number_of(
            db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action})));
    }
};

// ---- the new reservation dialog ----

TEST_F(ReservationWindows, OpenedWithAProductItsStockAndEndDayShowAtOnce) {
    // The expected text is built from this same record, so the comparison pins the numbers handed
    // to the line: 20 in stock, 0 reserved and an end day three days ahead. The search for the
    // wording after it covers the text itself.
    const Record p = product(milk);
    auto d = ReserveDialog::open(*window, p, {}, reservation_services(*window));
    EXPECT_EQ(d->product->get(), "Süd 1 L");
    EXPECT_EQ(d->qty->get(), "1");
    const std::string in3 = day(3);
    EXPECT_EQ(msg(*d), reserve_info_line(p, "Stokda", 20, 0, in3));
    EXPECT_NE(msg(*d).find(dmy_text(in3) + " gününün sonuna qədər"), std::string::npos);
    // The focus is polled, since Tk may hand it over only once its events have run; a single
    // comparison right after opening could come too early.
    EXPECT_TRUE(run_until([&] { return ui::Tk::get().call({"focus"}) == d->qty->entry_path(); }));
    // Already reserved goods show, and 14 days move the end day.
    reserve(milk, "Aynur", 0, 2);
    // The test calls info itself after changing the days, so the line is worked out again with
    // both changes: one piece now reserved in the store and an end day 14 days ahead.
    d->days->set("14");
    d->info();
    EXPECT_EQ(msg(*d), reserve_info_line(p, "Stokda", 20, 1, day(14)));
    EXPECT_NE(msg(*d).find("  •  artıq bron: 1"), std::string::npos);
    d->close();
}

// The product counts as chosen through p_pick, not through the text in the field. Typing the exact
// name of a stocked product is therefore still refused, and typing something else after a pick
// does not undo it.
TEST_F(ReservationWindows, OpenedWithoutAProductAskedToPickOne) {
    auto d = ReserveDialog::open(*window, nullptr, {}, reservation_services(*window));
    EXPECT_EQ(d->product->get(), "");
    EXPECT_EQ(msg(*d), "");
    EXPECT_TRUE(run_until([&] { return ui::Tk::get().call({"focus"}) == d->product->entry_path(); }));
    type(d->product, "Süd 1 L");  // typed, not picked
    type(d->name, "Aynur");
    d->save();
    EXPECT_EQ(msg(*d), "✗ Malı siyahıdan seçin");
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM reservations"), 0);
    // A pick, then other text typed: the picked product stays in force.
    d->p_pick(d->p_sugg("süd").at(0));
    // The field now reads differently from the picked product, yet the stored product_id must be
    // the milk's. Going by the text at this point would refuse the form or look for another
    // product.
    type(d->product, "başqa ad");
    d->save();
    EXPECT_EQ(db().conn().scalar("SELECT product_id FROM reservations"), milk);
}

TEST_F(ReservationWindows, TheProductSuggestions) {
    // Fourteen matches are two more than the list returns, so the cut at 12 shows. The order shows
    // too: sorted as text, place 11 would hold "Kola 7", because "Kola 10" to "Kola 13" would come
    // before "Kola 2".
    for (int i = 0; i < 14; ++i)
        varokan::testing::add_product_with(db(), Record{{"name", "Kola " + std::to_string(i)}, {"price", 1.0}},
                                           Record{{"stock", 3}});
    const std::string bc = varokan::testing::add_product_with(
        db(), Record{{"name", "Ayran"}, {"price", 0.9}, {"barcode", "4769998887776"}, {"unit", "şüşə"}},
        Record{{"stock", 4}});
    (void)bc;
    auto d = ReserveDialog::open(*window, nullptr, {}, reservation_services(*window));
    EXPECT_TRUE(d->p_sugg("   ").empty());
    const Records kola = d->p_sugg("kola");
    ASSERT_EQ(kola.size(), 12u);
    EXPECT_EQ(varokan::text_of(kola[0]["p"]["name"]), "Kola 0");
    EXPECT_EQ(varokan::text_of(kola[11]["p"]["name"]), "Kola 11");
    EXPECT_EQ(varokan::text_of(kola[0]["label"]), "Kola 0  ·  1.00 ₼  ·  3 ədəd");
    EXPECT_EQ(product_suggest_label(Record{{"name", "Tort"}, {"price", 12}}, 2), "Tort  ·  12.00 ₼  ·  2 ")
        << "no unit: the blank before it stays";
    // These five digits lie in the middle of 4769998887776, so the search must match any part of a
    // barcode, not just its beginning or its end.
    const Records by_code = d->p_sugg("98887");
    ASSERT_EQ(by_code.size(), 1u);
    EXPECT_EQ(varokan::text_of(by_code[0]["label"]), "Ayran  ·  0.90 ₼  ·  4 şüşə");
    d->close();
}

TEST_F(ReservationWindows, APickedCustomerWithoutPhoneEmptiesThePhone) {
    const std::string aysel = "c-aysel";
    varokan::testing::insert_customer(db(), aysel, "Aysel Məmmədova");
    // The phone is blanked after the insert, so the test does not depend on what the helper stores
    // there. The customer's label then ends right after the separator.
    varokan::testing::run_sql(db(), "UPDATE customers SET phone = '' WHERE id = ?", {aysel});
    auto d = ReserveDialog::open(*window, product(milk), {}, reservation_services(*window));
    EXPECT_TRUE(d->c_sugg("  ").empty());
    const Records found = d->c_sugg("Aysel");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(varokan::text_of(found[0]["label"]), "Aysel Məmmədova  ·  ");
    // A number is typed first so that the pick has something to overwrite. If an empty phone were
    // skipped, the reservation would carry this number together with another person's name.
    type(d->phone, "0501234567");
    d->c_pick(found[0]);
    EXPECT_EQ(d->name->get(), "Aysel Məmmədova");
    EXPECT_EQ(d->phone->get(), "");
    // The name edited after the pick: the picked customer with the edited name.
    type(d->name, "Aysel xanım");
    // The customer link and the name are stored separately: customer_id stays with the picked
    // customer while customer_name takes the edited text.
    d->save();
    const Record r = db().conn().query_one("SELECT * FROM reservations");
    EXPECT_EQ(r["customer_id"], aysel);
    EXPECT_EQ(r["customer_name"], "Aysel xanım");
}

TEST_F(ReservationWindows, RecordingTheForm) {
    struct Case {
        std::string what, qty, deposit, method, drawer;
        bool shift;
        std::string refusal;  // "" recorded
        double recorded_qty;
        bool drawer_opened;
    };
    // The first four cases are refused and the last four recorded. Cases four and five share a
    // closed shift: a deposit of 5 is refused there, but an empty deposit passes, so the shift is
    // needed for the money and not for the reservation. Case five also shows that "1,5" is read as
    // 1.5. The last three differ in method and drawer setting, and just the cash one with the
    // drawer set to "1" opens it.
    const std::vector<Case> cases = {
        {"an empty quantity", "", "", "Nəğd", "1", true, "✗ Say 0-dan böyük olmalıdır", 0, false},
        {"letters in the deposit", "2", "beş", "Nəğd", "1", true, "✗ Say və behə rəqəm yazın", 0, false},
        {"a negative deposit", "2", "-1", "Nəğd", "1", true, "✗ Beh mənfi ola bilməz", 0, false},
        {"a deposit without a shift", "2", "5", "Nəğd", "1", false, "✗ Beh almaq üçün növbə açıq olmalıdır", 0, false},
        {"a comma in the quantity, no deposit", "1,5", "", "Nəğd", "1", false, "", 1.5, false},
        {"a cash deposit with the drawer", "1", "5,50", "Nəğd", "1", true, "", 1, true},
        {"a card deposit", "1", "5", "Kart", "1", true, "", 1, false},
        {"a cash deposit, no drawer", "1", "5", "Nəğd", "0", true, "", 1, false},
    };
    // All cases run in one window on one database, so the reservations, shift status, drawer notes
    // and drawer setting are put in place again at the start of each pass. Without that, a case
    // would inherit the closed shift or the drawer opening of the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        varokan::testing::run_sql(db(), "DELETE FROM reservations");
        varokan::testing::run_sql(db(), "UPDATE shifts SET status = ?", {c.shift ? "open" : "closed"});
        desk.drawer_openings.clear();
        desk.sources.settings["cash_drawer"] = c.drawer;
        int done = 0;
        auto d = ReserveDialog::open(*window, product(milk), [&done] { ++done; },
                                     reservation_services(*window));
        // Watches the dialog without keeping it alive. Once the test drops its own pointer after a
        // successful save, an expired watch proves that nothing else still holds the dialog.
        std::weak_ptr<ReserveDialog> alive = d;
        type(d->qty, c.qty);
        type(d->deposit, c.deposit);
        // The blanks around the name are deliberate: the till message further down expects plain
        // "Aynur", so the name has to be trimmed on the way.
        type(d->name, "  Aynur ");
        d->method->set(c.method);
        d->save();
        // A refusal leaves the dialog open with the reason in its message line, stores no row and
        // does not run the callback. The rest of the loop body is for recorded cases, so the 0
        // given as recorded quantity in the refused ones is never compared.
        if (!c.refusal.empty()) {
            EXPECT_EQ(msg(*d), c.refusal);
            EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM reservations"), 0);
            EXPECT_EQ(done, 0);
            d->close();
            continue;
        }
        d.reset();
        EXPECT_TRUE(alive.expired()) << "the dialog closed";
        const Record r = db().conn().query_one("SELECT * FROM reservations");
        EXPECT_DOUBLE_EQ(number_of(r["qty"]), c.recorded_qty);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(desk.drawer_openings, c.drawer_opened ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(flash(), "📌 Bron edildi: Süd 1 L — Aynur");
        // The count must be 1 in the later recorded cases too, so the till's map has to drop the
        // reservations deleted between passes as well as take in the new one.
        EXPECT_EQ(member(till()._res_map(), milk).size(), 1u) << "the till sees it at once";
    }
}

TEST_F(ReservationWindows, EscapeStoresNothing) {
    auto d = ReserveDialog::open(*window, product(milk), {}, reservation_services(*window));
    std::weak_ptr<ReserveDialog> alive = d;
    type(d->name, "Aynur");
    // The widget path is copied before the pointer is released, because the dialog must not be
    // reached through it afterwards. The key press then needs the focus set first, as Tk sends
    // generated key events to the widget that has the focus.
    const std::string path = d->name->entry_path();
    d.reset();
    ASSERT_TRUE(loop::give_focus(path));
    ui::Tk::get().call({"event", "generate", path, "<Escape>"});
    loop::settle();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM reservations"), 0);
}

// ---- the reservations panel ----

class ReservationsPanelTest : public ReservationWindows {
  protected:
    std::shared_ptr<ReservationsPanel> open_panel() {
        return ReservationsPanel::open(*window, reservation_services(*window),
                                       [this](std::function<void()> refill) { opened_new.push_back(refill); });
    }
    Texts cells(ReservationsPanel& p, const std::string& id) { return p.tree->values(id); }
    std::string tags(ReservationsPanel& p, const std::string& id) {
        return ui::Tk::get().call({p.tree->path(), "item", id, "-tags"});
    }
    std::vector<std::function<void()>> opened_new;
};

TEST_F(ReservationsPanelTest, RowsStatesAndTheSummary) {
    // The four end days sit around the border: today and three days ahead are still running, while
    // one and two days ago are past. A reservation thus holds through its last day. The two kinds
    // of deposit, none and 20 by card, give the two forms of the deposit cell.
    const std::string today = reserve(milk, "Aynur", 0, 0);
    const std::string in3 = reserve(tea, "Rəşad", 20, 3, "Kart");
    const std::string gone = reserve(plov, "Vüqar", 0, -1);
    const std::string gone2 = reserve(plov, "Leyla", 0, -2);
    auto p = open_panel();
    EXPECT_EQ(p->tree->items().size(), 2u);
    EXPECT_EQ(cells(*p, today)[6], "bu gün bitir");
    EXPECT_EQ(cells(*p, in3)[6], "3 gün qalıb");
    EXPECT_EQ(cells(*p, in3)[4], "20.00 ₼ (kart)");
    EXPECT_EQ(cells(*p, today)[4], "0.00 ₼");
    EXPECT_EQ(cells(*p, today)[3], "") << "no phone";
    EXPECT_EQ(cells(*p, in3)[5], dmy_text(day(3)));
    // The summary counts the two expired reservations although the list opened with just the two
    // running ones, so they are noticed without switching the segment.
    EXPECT_EQ(text_of(p->summary),
              "2 bron   •   ⛔ vaxtı keçən: 2 — Admin qərar versin   •   Satış kassada: malı vurun → \"Bu müştəridir — "
              "bronla sat\" (beh çıxılır).");
    p->segment->set("Vaxtı keçib");
    p->fill();
    // The one that ended two days ago comes first although it was created last, so the order
    // follows the end day and not the creation.
    EXPECT_EQ(p->tree->items(), (Texts{gone2, gone}));
    EXPECT_EQ(cells(*p, gone)[6], "⛔ vaxtı keçib");
    EXPECT_NE(tags(*p, gone).find("exp"), std::string::npos);
    ASSERT_NE(p->keep, nullptr) << "an Admin keeps deposits";
    p->close();
}

TEST_F(ReservationsPanelTest, ARefundPaysTheDepositBackFromTheShift) {
    const std::string id = reserve(milk, "Aynur", 5, 2);
    auto p = open_panel();
    p->refund->invoke();  // nothing selected: nothing happens
    EXPECT_TRUE(dialogs->questions.empty());
    p->tree->select_only(id);
    // Answers are queued before the button is pressed, since the question is asked and answered
    // within the same call.
    dialogs->answers = {true};
    p->refund->invoke();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], "Bron|Süd 1 L — Aynur\n\nBron ləğv olunsun və beh (5.00 ₼) müştəriyə qaytarılsın?");
    EXPECT_EQ(row(id)["status"], "refunded");
    // The refund is booked on the shift that is open when the money goes out, held apart from the
    // shift that took the deposit.
    EXPECT_EQ(row(id)["close_shift_id"], window->access()._my_shift()["id"]);
    EXPECT_EQ(desk.drawer_openings, std::vector<bool>{false});
    EXPECT_TRUE(p->tree->items().empty());
    p->segment->set("Bağlanıb");
    p->fill();
    EXPECT_EQ(cells(*p, id)[6], "↩ beh qaytarıldı");
    EXPECT_NE(tags(*p, id).find("off"), std::string::npos);
    // A closed row selected: the buttons do nothing.
    p->tree->select_only(id);
    p->refund->invoke();
    // The count is still the one question from the real refund, which shows that the closed row
    // was turned away before anything was asked.
    EXPECT_EQ(dialogs->questions.size(), 1u);
    p->close();
}

TEST_F(ReservationsPanelTest, KeepingAnUnexpiredDepositAsksTwice) {
    const std::string id = reserve(milk, "Aynur", 5, 2);
    auto p = open_panel();
    p->tree->select_only(id);
    // The answers are taken in order: yes to keeping the deposit before its time, then no to the
    // closing question. The second refusal alone must leave the reservation active.
    dialogs->answers = {true, false};
    p->keep->invoke();
    EXPECT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(row(id)["status"], "active") << "no at the confirmation";
    // The questions of the first attempt are cleared so that positions 0 and 1 below belong to the
    // second one.
    dialogs->questions.clear();
    dialogs->answers = {true, true};
    p->keep->invoke();
    EXPECT_EQ(dialogs->questions[0],
              "Bron|Bronun vaxtı hələ bitməyib. Yenə də beh mağazada qalsın və bron bağlansın?");
    EXPECT_EQ(dialogs->questions[1], "Bron|Süd 1 L — Aynur\n\nBron bağlansın, beh (5.00 ₼) mağazada qalsın?");
    EXPECT_EQ(row(id)["status"], "kept");
    // A kept deposit moves no money, so the drawer must stay shut, unlike in a refund.
    EXPECT_TRUE(desk.drawer_openings.empty());
    p->close();
}

TEST_F(ReservationsPanelTest, ACashierHasNoKeepButtonAndIsRefusedAnyway) {
    // The user is changed before the panel is opened, because the panel decides then whether there
    // is a keep button at all.
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"role_name", "Kassir"},
                                     {"full_name", "Nigar Kassir"}});
    // The reservation is already expired, so the refusal can come from the role alone and not from
    // the end day.
    const std::string id = reserve(milk, "Aynur", 0, -1);
    auto p = open_panel();
    EXPECT_EQ(p->keep, nullptr);
    p->segment->set("Vaxtı keçib");
    p->fill();
    p->tree->select_only(id);
    // Called directly, as there is no button to press: the role is checked in the action as well
    // as in the layout of the panel.
    p->close_reservation("kept");
    EXPECT_EQ(dialogs->messages, Texts{"info|Bron|Behi mağazada saxlamaq qərarını Admin verir."});
    EXPECT_EQ(row(id)["status"], "active");
    p->close();
}

TEST_F(ReservationsPanelTest, ANewReservationFromThePanelRefillsIt) {
    auto p = open_panel();
    EXPECT_TRUE(p->tree->items().empty());
    p->add->invoke();
    ASSERT_EQ(opened_new.size(), 1u);
    // Written behind the panel's back, so the row appears because of the refill call that follows
    // and not through the add button.
    reserve(milk, "Aynur", 0, 2);
    opened_new[0]();
    EXPECT_EQ(p->tree->items().size(), 1u);
    EXPECT_EQ(text_of(p->summary).substr(0, 6), "1 bron");
    p->close();
}

// ---- the wish list ----

TEST_F(ReservationWindows, TheWishNameComesFromTheTillSearch) {
    // The 13-digit search yields no name, as a bare code says nothing about the goods, while
    // digits beside letters ("A12", "Su 1 L") are kept. Blanks at the ends are dropped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Kefir Atena", "Kefir Atena"}, {"   Kefir  ", "Kefir"}, {"4760001000011", ""},
        {"Su 1 L", "Su 1 L"},           {"A12", "A12"},         {"", ""}};
    for (const auto& [search, name] : cases) {
        SCOPED_TRACE(search);
        EXPECT_EQ(wish_prefill(search), name);
    }
    page()->search_var->set("  Ayran 1 L ");
    ui::Tk::get().call({"event", "generate", page()->search_entry->entry_path(), "<Control-q>"});
    // The dialog is opened by the key, so the test finds it as the window that holds the grab and
    // then checks its title.
    ASSERT_TRUE(run_until([] { return !ui::grab_current().empty(); })) << "the dialog is up";
    const std::string grab = ui::grab_current();
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", grab}), "Müştəri sorğusu");
    ui::Tk::get().call({"event", "generate", grab, "<Escape>"});
    EXPECT_TRUE(run_until([this] { return ui::Tk::get().call({"focus"}) == page()->search_entry->entry_path(); }));
}

TEST_F(ReservationWindows, SavingAWish) {
    auto d = WishAddDialog::open(*window, "", reservation_services(*window));
    std::weak_ptr<WishAddDialog> alive = d;
    type(d->name, "   ");
    d->ok();
    EXPECT_EQ(text_of(d->error), "Malın adını yazın");
    EXPECT_EQ(audits("Müştəri sorğusu"), 0);
    // The name is longer than the 40 characters passed to cut_chars for the till message, so the
    // message and the audit entry differ: the audit keeps all 60.
    const std::string long_name = "Çörək " + std::string(54, 'x');  // 60 characters
    type(d->name, long_name);
    ASSERT_TRUE(loop::give_focus(d->name->entry_path()));
    ui::Tk::get().call({"event", "generate", d->name->entry_path(), "<Return>"});
    loop::settle();
    ASSERT_FALSE(alive.expired()) << "Enter in the name moves on";
    type(d->note, "2 ədəd");
    // The first Enter must have moved the focus here from the name; the second one, pressed in the
    // note, is what saves and closes.
    EXPECT_EQ(ui::Tk::get().call({"focus"}), d->note->entry_path());
    ui::Tk::get().call({"event", "generate", d->note->entry_path(), "<Return>"});
    d.reset();
    loop::settle();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(flash(), "📝 Qeyd olundu: " + cut_chars(long_name, 40));
    EXPECT_EQ(db().conn().scalar("SELECT details FROM audit_log WHERE action = 'Müştəri sorğusu'"), long_name);
    EXPECT_EQ(db().conn().scalar("SELECT note FROM wish_items"), "2 ədəd");
}

TEST_F(ReservationWindows, TheWishListDeletesAndExports) {
    // Rows are inserted by SQL to fix their counts and times. Pendir and Qatıq both have 2, and
    // Pendir goes in first, so Qatıq can lead by its later last_at (9 May against 8 May) and not
    // by insertion order.
    varokan::testing::run_sql(db(), "INSERT INTO wish_items(name, note, times, created_at, last_at, by_user) VALUES "
                                    "('Kefir', '2 ədəd', 5, '2024-05-01T10:00:00', '2024-05-07T14:03:59', 'Nigar'),"
                                    "('Ayran', '', 3, '2024-05-01T10:00:00', '2024-05-06T09:00:00', ''),"
                                    "('Pendir', '', 2, '2024-05-01T10:00:00', '2024-05-08T09:00:00', ''),"
                                    "('Qatıq', '', 2, '2024-05-01T10:00:00', '2024-05-09T09:00:00', ''),"
                                    "('Şor', '', 1, '2024-05-01T10:00:00', '2024-05-09T09:00:00', '')");
    auto w = WishListWindow::open(*window);
    const Texts ids = w->tree->items();
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(w->tree->values(ids[0]), (Texts{"Kefir", "5 dəfə", "2 ədəd", "07.05.2024 14:03", "Nigar"}));
    EXPECT_EQ(w->tree->values(ids[2])[0], "Qatıq") << "equally often: the latest first";
    EXPECT_EQ(w->tree->values(ids[3]), (Texts{"Pendir", "2 dəfə", "", "08.05.2024 09:00", ""}));
    EXPECT_EQ(w->tree->values(ids[4])[1], "1 dəfə");
    // The counts 5 and 3 get the amber tag and 2 does not, so the border lies between 2 and 3.
    auto tagged = [&](const std::string& id) {
        return ui::Tk::get().call({w->tree->path(), "item", id, "-tags"}).find("amber") != std::string::npos;
    };
    EXPECT_TRUE(tagged(ids[0]));
    EXPECT_TRUE(tagged(ids[1]));
    EXPECT_FALSE(tagged(ids[2]));

    // The fake dialogs must be in place before the export button is pressed, because the export
    // takes its file path from save_answer.
    auto& files = varokan::testing::install_fake_table_dialogs(window->tables());
    files.save_answer = dir.file("wish.xlsx");
    w->export_button->invoke();
    loop::settle();
    const varokan::testing::XlsxReadback wb(files.save_answer);
    const auto sheet = wb.cells(wb.sheets().at(0));
    EXPECT_EQ(sheet.at("A1").value, "Mal");
    EXPECT_EQ(sheet.at("A2").value, "Kefir");
    EXPECT_EQ(sheet.at("B2").value, "5 dəfə");

    w->delete_button->invoke();  // nothing selected
    EXPECT_TRUE(dialogs->questions.empty());
    // Tk takes the rows to select as one list argument, so the ids are joined with blanks.
    ui::Tk::get().call({w->tree->path(), "selection", "set", ids[1] + " " + ids[2] + " " + ids[3]});
    // The no goes to the button and the yes to the Delete key, so both ways of deleting are shown
    // to ask first. After the no all five rows remain; after the yes 5 - 3 = 2 are left, in the
    // list and in the table.
    dialogs->answers = {false, true};
    w->delete_button->invoke();
    EXPECT_EQ(dialogs->questions, Texts{"Müştəri sorğuları|3 sorğu silinsin?"});
    EXPECT_EQ(w->tree->items().size(), 5u);
    ASSERT_TRUE(loop::give_focus(w->tree->path()));
    ui::Tk::get().call({"event", "generate", w->tree->path(), "<Delete>"});
    loop::settle();
    EXPECT_EQ(w->tree->items(), (Texts{ids[0], ids[4]}));
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM wish_items"), 2);
    EXPECT_EQ(db().conn().scalar("SELECT details FROM audit_log WHERE action = 'Müştəri sorğusu silindi'"), "3 sətir");
    w->close();
}

}  // namespace
}  // namespace varokan::app::pos_test
