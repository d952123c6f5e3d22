// The sales history screen in the retail window: what each role sees (subtitle, sales,
// figures, row menu and buttons), the filters, the calendar and the debounced search
// changing the list and the figures, the row actions, a late refresh after leaving, and
// pictures in the light and the dark appearance.
#include "app/screens/history/history_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cash_desk/window_desk.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/periods/range_calendar.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/sale_writer.h"
#include "tests/app/days.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/option_menu_choice.h"
#include "tests/app/table_rows.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/theme.h"
#include "ui/variable.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeDialogs;
using varokan::testing::FakeTableDialogs;

// The window's cash desk with the receipts it was asked to show only noted.
class HistoryDesk : public WindowDesk {
  public:
    HistoryDesk(MainWindow& window, std::vector<Record>& receipts)
        : WindowDesk(window), receipts_(receipts) {}
    void _show_receipt(const Record& sale) override { receipts_.push_back(sale); }

  private:
    std::vector<Record>& receipts_;
};

// The retail window with the views the test allows and the receipts it was asked to show.
class HistoryWindow : public varokan::testing::ViewsWindow {
  public:
    explicit HistoryWindow(const std::string& mode) : ViewsWindow(mode) {
        allowed = {"pos", "history", "shifts"};
        set_desk(std::make_unique<HistoryDesk>(*this, receipts));
    }
    std::vector<Record> receipts;
};

Record sold_line(const std::string& name, double qty, double price) {
    return Record{{"name", name}, {"price", price}, {"quantity", qty}};
}

class HistoryScreenTest : public varokan::testing::ShellFixture<HistoryWindow> {
  protected:
    HistoryScreenTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        // Wednesday 5 March 2025, 12:00.
        set_fake_now(local_time(2025, 3, 5, 12, 0));
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->_build_layout();
        table_dialogs = &varokan::testing::install_fake_table_dialogs(window->tables());
        add_sales();
        loop::settle();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        set_fake_now(std::nullopt);
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    void write(const std::string& id, const std::string& at, const std::string& user,
               const std::string& method, double total, Record items, Record more = Record::object()) {
        Record s{{"id", id},
                 {"created_at", at},
                 {"total", total},
                 {"payment_method", method},
                 {"cashier", user == "admin1" ? "Aysel Quliyeva" : "Leyla Məmmədova"},
                 {"cashier_username", user},
                 {"status", "completed"},
                 {"terminal", "Kassa 1"},
                 {"items", std::move(items)}};
        for (const auto& [k, v] : more.items()) s[k] = v;
        db().conn().transaction([&] { write_sale(db().conn(), s); });
    }
    // Today three sales (the cashier's card sale, her refunded sale, the administrator's
    // cash sale), yesterday one of the cashier's, and one of 3 March.
    void add_sales() {
        write("aaaa00000001", "2025-03-05T09:00:00", "kassir1", "Kart", 4.7,
              Record::array({sold_line("Çörək", 2, 0.8), sold_line("Süd 1 L", 1.5, 2.1)}),
              Record{{"card_part", 4.7}, {"cash_part", 0}});
        write("bbbb00000002", "2025-03-05T10:00:00", "kassir1", "Nəğd", 3.9,
              Record::array({sold_line("Çay Azərçay 100 q", 1, 3.9)}),
              Record{{"status", "refunded"},
                     {"refunded_at", "2025-03-05T11:30:00.250000"},
                     {"refunded_by", "Aysel Quliyeva"}});
        write("cccc00000003", "2025-03-05T11:00:00", "admin1", "Nəğd", 10,
              Record::array({sold_line("Pendir", 1, 10)}));
        write("dddd00000004", "2025-03-04T23:59:00", "kassir1", "Nəğd", 1.6,
              Record::array({sold_line("Çörək", 2, 0.8)}));
        write("eeee00000005", "2025-03-03T08:00:00", "admin1", "Kartdan karta", 2,
              Record::array({sold_line("Su", 2, 1)}), Record{{"card_part", 2}, {"cash_part", 0}});
    }
    void sign_in_cashier() {
        window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"},
                                         {"full_name", "Leyla Məmmədova"}});
    }
    HistoryScreen& open() {
        window->_navigate("history");
        loop::settle();
        return dynamic_cast<HistoryScreen&>(*window->current_screen());
    }
    static Texts rows(HistoryScreen& s) { return s.hist_tree->items(); }
    static Texts figures(HistoryScreen& s) {
        Texts out;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(s.hist_summary))
            out.push_back(l->cget("text").get<std::string>());
        return out;
    }
    static std::string info(HistoryScreen& s) { return s.hist_info->cget("text").get<std::string>(); }
    Texts bar_buttons(HistoryScreen& s) {
        Texts out;
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(s.hist_info->parent()))
            out.push_back(b->cget("text").get<std::string>());
        return out;
    }
    ui::Button* bar_button(HistoryScreen& s, const std::string& text) {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(s.hist_info->parent()))
            if (b->cget("text") == text) return b;
        return nullptr;
    }
    // The labels of the row menu a right click on `iid` opens; empty when none opens.
    Texts menu_of(HistoryScreen& s, const std::string& iid) {
        return varokan::testing::row_menu_labels(*s.hist_tree, *table_dialogs, iid);
    }
    // Invokes the row menu's entry `label` for the row last right-clicked.
    void menu_pick(HistoryScreen& s, const std::string& label) {
        ui::Widget& menu = *s.hist_tree->row_menu;
        menu.call("invoke", {label});
        loop::settle();
    }
    // Chooses `value` in an option menu as the user does.
    void choose(ui::OptionMenu* m, const std::string& value) { varokan::testing::choose_in_menu(m, value); }
    void select_row(HistoryScreen& s, const std::string& iid) {
        s.hist_tree->select_only(iid);
        loop::settle();
    }

    FakeDialogs* dialogs = nullptr;
    FakeTableDialogs* table_dialogs = nullptr;
};

TEST_F(HistoryScreenTest, AnAdministratorSeesEverySaleOfTodayWithItsFigures) {
    HistoryScreen& s = open();
    Texts labels;
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(window->content_parent()))
        labels.push_back(l->cget("text").get<std::string>());
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], "Satış Tarixçəsi");
    EXPECT_EQ(labels[1], "Bütün satışlar, çeklər və qaytarmalar");
    EXPECT_EQ(s.period_menu->get(), "Bu gün");
    EXPECT_EQ(s.pay_menu->get(), "Bütün ödənişlər");
    EXPECT_EQ(s.status_menu->get(), "Bütün statuslar");
    EXPECT_EQ(s.period_menu->values(),
              (Texts{"Bu gün", "Dünən", "Son 7 gün", "Son 30 gün", "Hamısı"}));
    EXPECT_EQ(s.search_entry->placeholder(), "Çek № və ya məhsul adı...");

    // The refund of today stands at its own time, between the sales of 11:00 and 10:00.
    EXPECT_EQ(rows(s), (Texts{"ret::bbbb00000002", "cccc00000003", "bbbb00000002", "aaaa00000001"}));
    EXPECT_EQ(s.hist_tree->values("aaaa00000001"),
              (Texts{"05.03 09:00", "AAAA0000", "Çörək×2, Süd 1 L×1.5", "Leyla Məmmədova", "Kart",
                     "4.70 ₼", "✓ Tamamlanıb"}));
    EXPECT_EQ(s.hist_tree->values("ret::bbbb00000002"),
              (Texts{"05.03 11:30", "↩ BBBB0000", "Çay Azərçay 100 q×1", "Aysel Quliyeva", "Nəğd",
                     "-3.90 ₼", "↩ Qaytarma"}));
    EXPECT_EQ(s._hist_refunded, std::set<std::string>{"bbbb00000002"});
    EXPECT_EQ(figures(s), (Texts{"📄  Satış sayı", "2", "💰  Dövriyyə", "14.70 ₼", "💳  Kartla",
                                 "4.70 ₼", "↩  Qaytarılıb (1)", "3.90 ₼"}));
    EXPECT_EQ(info(s), "3 sətir");
    EXPECT_EQ(s.hist_tree->call("tag", {"configure", "retrow", "-foreground"}), COLOR_RED);
    EXPECT_EQ(s.hist_tree->call("tag", {"configure", "ref", "-foreground"}), window->_muted());
    EXPECT_EQ(s.hist_tree->call("item", {"bbbb00000002", "-tags"}), "ref");

    EXPECT_EQ(bar_buttons(s), (Texts{"🗑  Sil", "↩  Qaytar", "👁  Çek", "📥  Excel"}));
    EXPECT_EQ(menu_of(s, "aaaa00000001"), (Texts{"👁  Çekə bax", "↩  Qaytar", "🗑  Çeki sil"}));
    // No refund on a refunded sale nor on its return row.
    EXPECT_EQ(menu_of(s, "bbbb00000002"), (Texts{"👁  Çekə bax", "🗑  Çeki sil"}));
    EXPECT_EQ(menu_of(s, "ret::bbbb00000002"), (Texts{"👁  Çekə bax", "🗑  Çeki sil"}));
}

TEST_F(HistoryScreenTest, ACashierSeesHerOwnSalesAndOnlyTheirReceipts) {
    sign_in_cashier();
    HistoryScreen& s = open();
    Texts labels;
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(window->content_parent()))
        labels.push_back(l->cget("text").get<std::string>());
    EXPECT_EQ(labels.at(1), "Sizin satışlarınız və çekləriniz");
    EXPECT_EQ(rows(s), (Texts{"ret::bbbb00000002", "bbbb00000002", "aaaa00000001"}));
    EXPECT_EQ(figures(s)[1], "1");
    EXPECT_EQ(figures(s)[3], "4.70 ₼");
    EXPECT_EQ(bar_buttons(s), (Texts{"👁  Çek", "📥  Excel"}));
    EXPECT_EQ(menu_of(s, "aaaa00000001"), Texts{"👁  Çekə bax"});
    // Every period keeps to her own sales: all time brings her sale of yesterday only.
    choose(s.period_menu, "Hamısı");
    EXPECT_EQ(rows(s), (Texts{"ret::bbbb00000002", "bbbb00000002", "aaaa00000001", "dddd00000004"}));

    // An operator is narrowed the same way.
    varokan::testing::set_user_field(*window, "role", "Operator");
    HistoryScreen& op = open();
    EXPECT_EQ(rows(op), (Texts{"ret::bbbb00000002", "bbbb00000002", "aaaa00000001"}));
}

TEST_F(HistoryScreenTest, MenusChangeTheListAndTheFigures) {
    HistoryScreen& s = open();
    choose(s.period_menu, "Dünən");
    EXPECT_EQ(rows(s), Texts{"dddd00000004"});
    EXPECT_EQ(figures(s)[1], "1");
    EXPECT_EQ(info(s), "1 sətir");
    choose(s.period_menu, "Son 7 gün");
    EXPECT_EQ(rows(s).size(), 6u);
    choose(s.status_menu, "Qaytarılıb");
    EXPECT_EQ(rows(s), (Texts{"ret::bbbb00000002", "bbbb00000002"}));
    EXPECT_EQ(figures(s), (Texts{"📄  Satış sayı", "0", "💰  Dövriyyə", "0.00 ₼", "💳  Kartla",
                                 "0.00 ₼", "↩  Qaytarılıb (1)", "3.90 ₼"}));
    choose(s.status_menu, "Tamamlanıb");
    EXPECT_EQ(rows(s), (Texts{"cccc00000003", "aaaa00000001", "dddd00000004", "eeee00000005"}));
    choose(s.pay_menu, "Kart");
    EXPECT_EQ(rows(s), Texts{"aaaa00000001"});
    choose(s.pay_menu, "Nisyə");
    EXPECT_TRUE(rows(s).empty());
    EXPECT_EQ(info(s), "Bu filtrlərə uyğun satış tapılmadı");
    EXPECT_EQ(figures(s)[7], "0.00 ₼");
    EXPECT_EQ(figures(s)[6], "↩  Qaytarılıb (0)");
}

TEST_F(HistoryScreenTest, ACalendarPickNarrowsToItsDaysUntilAPresetIsChosen) {
    HistoryScreen& s = open();
    s.hist_pick(ymd(2025, 3, 3), ymd(2025, 3, 3));
    loop::settle();
    EXPECT_EQ(s.period_menu->get(), "03.03.2025");
    EXPECT_EQ(rows(s), Texts{"eeee00000005"});
    EXPECT_EQ(s.hist_tree->values("eeee00000005")[4], "KA");
    s.hist_pick(ymd(2025, 3, 5), ymd(2025, 3, 4));  // the later day first
    EXPECT_EQ(s.period_menu->get(), "04.03 – 05.03.2025");
    EXPECT_EQ(rows(s).size(), 5u);

    choose(s.period_menu, "Hamısı");
    EXPECT_EQ(rows(s).size(), 6u);
    EXPECT_TRUE(s._hist_range.has_value());  // kept for the next calendar
    choose(s.period_menu, "Bu gün");
    EXPECT_EQ(rows(s).size(), 4u);
    s.hist_pick(std::nullopt, std::nullopt);
    EXPECT_EQ(s.period_menu->get(), "Hamısı");
    EXPECT_FALSE(s._hist_range.has_value());
    EXPECT_EQ(rows(s).size(), 6u);

    // The calendar opens beside the button; leaving and coming back resets everything.
    s.hist_pick(ymd(2025, 3, 3), ymd(2025, 3, 3));
    s.range_button->invoke();
    loop::settle();
    EXPECT_NE(window->kits().calendar()._cal_open(), nullptr);
    window->kits().calendar()._cal_open()->close();
    loop::settle();
    HistoryScreen& again = open();
    EXPECT_EQ(again.period_menu->get(), "Bu gün");
    EXPECT_FALSE(again._hist_range.has_value());
    EXPECT_EQ(rows(again).size(), 4u);
}

TEST_F(HistoryScreenTest, TheSearchRefreshesOnceAfterTheLastKey) {
    HistoryScreen& s = open();
    choose(s.period_menu, "Hamısı");
    const std::string entry = s.search_entry->entry_path();
    loop::give_focus(entry);
    for (const char* key : {"c", "o", "r", "e", "k"}) {
        s.search_entry->insert("end", key);
        tk({"event", "generate", entry, "<KeyRelease>", "-keysym", key});
    }
    s.search_entry->erase("0", "end");
    s.search_entry->insert("0", "  ÇÖRƏK ");
    tk({"event", "generate", entry, "<KeyRelease>", "-keysym", "space"});
    loop::settle();
    EXPECT_EQ(rows(s).size(), 6u);  // nothing asked yet
    loop::wait(320);
    // The search is read in the background: its answer lands soon after.
    EXPECT_TRUE(run_until([&] { return rows(s) == Texts{"aaaa00000001", "dddd00000004"}; }, 3000, 1))
        << rows(s).size();
    EXPECT_EQ(info(s), "2 sətir");

    s.search_entry->erase("0", "end");
    s.search_entry->insert("0", "cccc0000");
    tk({"event", "generate", entry, "<KeyRelease>", "-keysym", "0"});
    // Leaving before the refresh comes due: the late refresh finds no screen and does nothing.
    window->_navigate("pos");
    loop::wait(320);
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

// A search is read by a worker on a connection of its own: the refresh returns at once with
// the list as it stood, and the matches land later through the window thread. A refresh
// asked for meanwhile has the say over a search still being read.
TEST_F(HistoryScreenTest, ASearchIsReadInTheBackgroundAndALaterRefreshWins) {
    HistoryScreen& s = open();
    choose(s.period_menu, "Hamısı");
    ASSERT_EQ(rows(s).size(), 6u);
    s.hist_search_var->set("pendir");
    s._refresh_history();
    EXPECT_EQ(rows(s).size(), 6u) << "the list stands until the read has ended";
    ASSERT_TRUE(run_until([&] { return rows(s) == Texts{"cccc00000003"}; }, 3000, 1));
    EXPECT_EQ(info(s), "1 sətir");
    EXPECT_EQ(figures(s)[3], "10.00 ₼");

    s.hist_search_var->set("çörək");
    s._refresh_history();
    s.hist_search_var->set("");
    s._refresh_history();  // no search: read at once
    EXPECT_EQ(rows(s).size(), 6u);
    loop::wait(300);
    EXPECT_EQ(rows(s).size(), 6u) << "the earlier search's answer is dropped";
    EXPECT_EQ(info(s), "5 sətir");
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(HistoryScreenTest, RowActionsOpenTheReceiptOrTellWhyNot) {
    HistoryScreen& s = open();
    // No row chosen yet: the bar's notice.
    bar_button(s, "👁  Çek")->invoke();
    loop::settle();
    ASSERT_FALSE(table_dialogs->boxes.empty());
    EXPECT_EQ(std::get<1>(table_dialogs->boxes.back()), "Seçim");
    EXPECT_TRUE(window->receipts.empty());

    select_row(s, "ret::bbbb00000002");
    // Enter on the focused return row opens the refunded sale's receipt.
    loop::give_focus(s.hist_tree->path());
    tk({"event", "generate", s.hist_tree->path(), "<Return>"});
    loop::settle();
    ASSERT_EQ(window->receipts.size(), 1u);
    EXPECT_EQ(window->receipts[0]["id"], "bbbb00000002");
    EXPECT_EQ(window->receipts[0]["items"].size(), 1u);

    // Delete on a return row explains and deletes nothing.
    menu_of(s, "ret::bbbb00000002");
    menu_pick(s, "🗑  Çeki sil");
    EXPECT_EQ(dialogs->messages.back(),
              "info|Çeki sil|Bu, qaytarma sətridir. Silmək üçün əsl çeki seçin.");
    EXPECT_FALSE(db().get_sale("bbbb00000002").is_null());

    // The bar's refund does nothing on a refunded sale and asks nothing.
    const size_t messages = dialogs->messages.size();
    select_row(s, "bbbb00000002");
    bar_button(s, "↩  Qaytar")->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->messages.size(), messages);
    EXPECT_TRUE(dialogs->questions.empty());

    // A sale deleted meanwhile from another computer: a notice, and the list follows.
    db().conn().transaction([&] {
        db().conn().run("DELETE FROM sale_items WHERE sale_id = 'aaaa00000001'");
        db().conn().run("DELETE FROM sales WHERE id = 'aaaa00000001'");
    });
    select_row(s, "aaaa00000001");
    bar_button(s, "👁  Çek")->invoke();
    loop::settle();
    EXPECT_EQ(window->receipts.size(), 1u);
    EXPECT_EQ(dialogs->messages.back().rfind("info|Çek|", 0), 0u) << dialogs->messages.back();
    EXPECT_EQ(rows(s), (Texts{"ret::bbbb00000002", "cccc00000003", "bbbb00000002"}));
}

// A full refund through the screen: a sale recorded at the till is chosen in the list and
// "↩  Qaytar" is confirmed with a reason. The store then holds the sale refunded, its goods
// are back in stock, and the shift that pays it counts the refund; the list shows the
// return row.
TEST_F(HistoryScreenTest, AFullRefundFromTheListPutsTheGoodsBackAndCountsInTheShift) {
    const std::string bread = varokan::testing::add_product_with(
        db(), Record{{"name", "Çörək"}, {"price", 0.8}}, Record{{"stock", 20}});
    const Record shift = db().open_shift("admin1", "Aysel Quliyeva", 50.0);
    const Record sale = db().add_sale(
        Record::array({Record{{"product_id", bread}, {"name", "Çörək"}, {"price", 0.8}, {"quantity", 5}}}),
        4.0, "Nəğd", "Aysel Quliyeva", "admin1", shift["id"]);
    const std::string id = text_of(sale["id"]);
    ASSERT_DOUBLE_EQ(varokan::testing::stock_of(db(), bread), 15);

    HistoryScreen& s = open();
    select_row(s, id);
    dialogs->answers = {true};
    dialogs->values = {std::string("Müştəri imtina etdi")};
    bar_button(s, "↩  Qaytar")->invoke();
    loop::settle();

    const Record after = db().get_sale(id);
    EXPECT_EQ(after["status"], "refunded");
    EXPECT_EQ(after["refund_reason"], "Müştəri imtina etdi");
    EXPECT_EQ(after["refund_shift_id"], shift["id"]);
    EXPECT_DOUBLE_EQ(varokan::testing::stock_of(db(), bread), 20);
    const Record summary = db().shift_summary(db().open_shift_for("admin1"));
    EXPECT_DOUBLE_EQ(number_of(summary["refund_total"]), 4.0);
    EXPECT_DOUBLE_EQ(number_of(summary["expected_cash"]), 50.0);
    const Texts listed = rows(s);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "ret::" + id), listed.end());
}

TEST_F(HistoryScreenTest, TheLimitCutsTheListButNotTheFigures) {
    db().conn().transaction([&] {
        for (int i = 0; i < 1200; ++i) {
            char id[16], at[32];
            std::snprintf(id, sizeof id, "f%011d", i);
            std::snprintf(at, sizeof at, "2025-03-01T%02d:%02d:%02d", i / 3600, i / 60 % 60, i % 60);
            write_sale(db().conn(), Record{{"id", id}, {"created_at", at}, {"total", 1},
                                           {"payment_method", "Nəğd"}, {"cashier_username", "admin1"},
                                           {"status", "completed"},
                                           {"items", Record::array({sold_line("Su", 1, 1)})}});
        }
    });
    HistoryScreen& s = open();
    choose(s.period_menu, "Hamısı");
    EXPECT_EQ(info(s), "Son 1000 sətir göstərilir (ümumi 1205) — filtri daraldın");
    EXPECT_EQ(rows(s).size(), 1001u);  // the thousand newest sales and one return row
    EXPECT_EQ(figures(s)[1], "1204");
}

TEST_F(HistoryScreenTest, AReturnWithoutAReceiptShowsAndCountsAsAReturn) {
    // A loaf brought back at the till without its receipt, as F9 stores it.
    write("ffff00000006", "2025-03-05T11:45:00", "admin1", "Nəğd", -0.8,
          Record::array({sold_line("Çörək", -1, 0.8)}),
          Record{{"cash_part", -0.8}, {"card_part", 0}, {"subtotal", -0.8}});
    HistoryScreen& s = open();
    EXPECT_EQ(rows(s), (Texts{"ffff00000006", "ret::bbbb00000002", "cccc00000003",
                              "bbbb00000002", "aaaa00000001"}));
    EXPECT_EQ(s.hist_tree->values("ffff00000006"),
              (Texts{"05.03 11:45", "↩ FFFF0000", "Çörək×-1", "Aysel Quliyeva", "Nəğd",
                     "-0.80 ₼", "↩ Qaytarma"}));
    EXPECT_EQ(s.hist_tree->call("item", {"ffff00000006", "-tags"}), "retrow");
    // Two sales; the turnover net of the return; the refund and the return together.
    EXPECT_EQ(figures(s), (Texts{"📄  Satış sayı", "2", "💰  Dövriyyə", "13.90 ₼", "💳  Kartla",
                                 "4.70 ₼", "↩  Qaytarılıb (2)", "4.70 ₼"}));
    EXPECT_EQ(info(s), "4 sətir");
    select_row(s, "ffff00000006");
    loop::wait(250);
    loop::screenshot("history_return_without_receipt");
}

class HistoryPictures : public HistoryScreenTest {};

TEST_F(HistoryPictures, LightAndDark) {
    HistoryScreen& s = open();
    select_row(s, "aaaa00000001");
    loop::wait(250);
    loop::screenshot("history_light");
    window->_toggle_theme();
    loop::settle();
    HistoryScreen& dark = dynamic_cast<HistoryScreen&>(*window->current_screen());
    choose(dark.period_menu, "Son 7 gün");
    loop::wait(250);
    loop::screenshot("history_dark");
}

}  // namespace
}  // namespace varokan::app
