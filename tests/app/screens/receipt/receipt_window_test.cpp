// The receipt window over the retail window: what it shows of a completed, a refunded and
// a returned sale, its logo, size and keys, the print, A4 and text-file actions, the
// receipt by WhatsApp, and what follows a sale at the till (the drawer and the window).
#include "app/screens/receipt/receipt_window.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/kits/widget_ref.h"
#include "app/look/colors.h"
#include "app/screens/receipt/whatsapp.h"
#include "platform/platform.h"
#include "store/digest.h"
#include "tests/app/fake_platform.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/gd_pictures.h"
#include "tests/app/a4/a4_page_reader.h"
#include "tests/platform/fake_spooler.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// A PNG of one colour.
std::string png_of(int width, int height) {
    return varokan::testing::one_colour_png(width, height, gdTrueColor(30, 60, 90));
}

// Bread twice without discount, milk 1.5 litres with 1.50 off: 1.60 + 3.53 − 1.50.
Record sample_sale() {
    // Milk comes to 1.5 × 2.35 = 3.525, carried as 3.53, so the subtotal is 1.60 + 3.53 = 5.13 and
    // the total 5.13 − 1.50 = 3.63. The 1.50 sits on the milk line alone and the sale's own
    // discount stays 0. There is no customer and the seller is empty; tests copy this record and
    // change only the fields they are about.
    return Record{
        {"id", "3fa9c2e07b1d"},
        {"created_at", "2026-03-05T09:07:44"},
        {"cashier", "Aysel Quliyeva"},
        {"seller", ""},
        {"items",
         Record::array(
             {Record{{"name", "Çörək"}, {"quantity", 2}, {"price", 0.8}, {"discount", 0}},
              Record{{"name", "Süd 1 L"}, {"quantity", 1.5}, {"price", 2.35}, {"discount", 1.5}}})},
        {"subtotal", 5.13},
        {"discount", 0},
        {"bonus_used", 0},
        {"total", 3.63},
        {"payment_method", "Nəğd"},
        {"cash_part", 3.63},
        {"card_part", 0},
        {"status", "completed"}};
}

// The text of a written page.
std::string read_page(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Common ground for the receipt tests. The main window gets a fake spooler, a fake browser and
// fake file dialogs, so printing, page opening and saving leave records that a test can count. A
// test opens a window with open(), reads its labels by text or colour, and asks is_open() whether
// a key or a timer has ended it.
class ReceiptWindowTest : public PosTest {
  protected:
    void SetUp() override {
        // The base comes first because it provides the main window used below. The platform starts
        // as the system's own and only its spooler and browser are replaced, by pointers to
        // members of this fixture.
        PosTest::SetUp();
        platform::Platform os = platform::system_platform();
        os.spooler = &spooler;
        os.browser = &browser;
        window->set_os(os);
        files = &varokan::testing::install_fake_table_dialogs(window->tables());
        window->shop_store()->set_actor("admin1", "Aysel Quliyeva");
    }
    // Opens the window, lets the loop settle so that the widgets are laid out, and keeps a
    // reference for is_open() and for tests that reach the window through ref.page. A null window
    // gives a reference with an empty path. Each call replaces the reference, so it stands for the
    // window opened last.
    ReceiptWindow* open(const Record& sale) {
        ReceiptWindow* win = open_receipt_window(*window, sale);
        loop::settle();
        ref = WidgetRef{win, win ? win->path() : ""};
        return win;
    }
    // Goes by the stored reference and not by the pointer open() returned, because that pointer
    // may dangle once a key or a timer has closed the window.
    bool is_open() { return ref_live(window.get(), ref) != nullptr; }
    // The text labels of the body, top to bottom.
    static void labels_in(ui::Widget* w, std::vector<ui::Widget*>& out) {
        // Walks depth first: a label is taken before its own children, and siblings follow in the
        // order of children(). The resulting list is therefore in the order the widgets are held,
        // not sorted by their place on the screen, which is why an amount stands before its name.
        for (const auto& child : w->children()) {
            if (child->kind() == "label") out.push_back(child.get());
            labels_in(child.get(), out);
        }
    }
    std::vector<ui::Widget*> labels(ReceiptWindow* win) {
        std::vector<ui::Widget*> out;
        labels_in(win->body, out);
        return out;
    }
    // The texts of the body's labels, top to bottom.
    Texts texts(ReceiptWindow* win) {
        Texts out;
        for (ui::Widget* l : labels(win)) out.push_back(text_of(l));
        return out;
    }
    // Compares the whole text and returns the first match in walking order, or null. Where the
    // same text can stand twice, as with two equal discounts, a test has to count in texts()
    // instead.
    ui::Widget* label(ReceiptWindow* win, const std::string& text) {
        for (ui::Widget* l : labels(win))
            if (text_of(l) == text) return l;
        return nullptr;
    }
    bool shows(ReceiptWindow* win, const std::string& text) { return label(win, text) != nullptr; }
    // The colour of the body's text `text` ("" when it shows no such text).
    std::string color(ReceiptWindow* win, const std::string& text) {
        ui::Widget* l = label(win, text);
        // The empty answer lets a colour check fail for a missing text as well, so tests need not
        // first check that the label exists.
        return l ? varokan::text_of(l->cget("fg")) : std::string();
    }
    // `keysym` pressed in the window `win`, given the focus first, as the keyboard sends it.
    void key(ui::Widget* win, const std::string& keysym) {
        const std::string path = win->path();  // the window may end with the key
        press_key(path, keysym);
    }
    bool loop_until(const std::function<bool()>& done) { return run_until(done, 5000, 5); }
    // A picture of the window `w` once its timers have run.
    void picture_of(ui::Widget* w, const std::string& name) {
        loop::wait(300);
        loop::screenshot(name, w->path());
    }
    // The error boxes shown, as "title|message".
    Texts errors() {
        Texts out;
        // Keeps only the messages that start with "error|" and cuts those six characters:
        // "error|A4 çap|text" becomes "A4 çap|text".
        for (const std::string& m : dialogs->messages)
            if (m.rfind("error|", 0) == 0) out.push_back(m.substr(6));
        return out;
    }

    varokan::testing::FakeSpooler spooler;
    varokan::testing::FakeBrowser browser;
    // Set in SetUp from the reference the installer returns; the fixture only borrows it. Tests
    // set save_answer before pressing a button and read dialogs and boxes afterwards.
    varokan::testing::FakeTableDialogs* files = nullptr;
    WidgetRef ref;
};

TEST_F(ReceiptWindowTest, ACompletedSaleShowsAsItsReceipt) {
    window->settings["business_voen"] = "123";
    ReceiptWindow* win = open(sample_sale());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(tk({"wm", "title", win->path()}), "Çek");
    EXPECT_EQ(tk({"wm", "transient", win->path()}), window->path());
    EXPECT_FALSE(win->refunded());
    const Texts shown = texts(win);
    // The order matters as well as the texts. The time 2026-03-05T09:07:44 loses its seconds, the
    // id is cut to its first eight characters in capitals, and the empty seller gives no line. The
    // line discount has its own row with a typographic minus (−), which is a different character
    // from the hyphen in negative amounts.
    const Texts expected = {"✓", "Bərəkət Market", "VÖEN: 123", "05.03.2026 09:07   •   № 3FA9C2E0",
                            "Kassir: Aysel Quliyeva",
                            // the amount is placed before its name in each row
                            "1.60 ₼", "Çörək × 2", "3.53 ₼", "Süd 1 L × 1.5", "−1.50 ₼",
                            "   🏷 endirim",
                            // no discount and no bonus on the sale: no totals block
                            "Ödəniş: Nəğd", "3.63 ₼", "Ümumi", "Təşəkkür edirik!"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(color(win, "✓"), COLOR_EMERALD);
    EXPECT_EQ(color(win, "3.63 ₼"), COLOR_EMERALD);
    EXPECT_EQ(color(win, "−1.50 ₼"), COLOR_AMBER);
    EXPECT_EQ(text_of(win->print_button), "🖨  Çap\nEnter");
    EXPECT_EQ(text_of(win->other_button), "📄 A4");
    EXPECT_EQ(text_of(win->text_button), "💾 TXT");
    EXPECT_EQ(text_of(win->close_button), "Bağla\nEsc");
    // Neither the WhatsApp switch nor a logo was set up in this test, and then the members stay
    // null rather than pointing at hidden widgets.
    EXPECT_EQ(win->whatsapp, nullptr);
    EXPECT_EQ(win->logo, nullptr);
}

TEST_F(ReceiptWindowTest, ARefundedSaleIsMarkedAndShowsWhoRefundedIt) {
    Record sale = sample_sale();
    sale["status"] = "refunded";
    sale["refunded_at"] = "2026-03-06T18:30:00";
    sale["refunded_by"] = "Admin";
    sale["bonus_used"] = 2;
    // Follows the bonus: 5.13 − 1.50 − 2.00 = 1.63. The refund itself changes no amount, only the
    // mark and the colours.
    sale["total"] = 1.63;
    ReceiptWindow* win = open(sale);
    EXPECT_TRUE(win->refunded());
    EXPECT_EQ(color(win, "↩"), COLOR_RED);
    EXPECT_EQ(color(win, "QAYTARILIB"), COLOR_RED);
    EXPECT_EQ(color(win, "1.63 ₼"), COLOR_RED);
    // Without a reason the details have two lines.
    EXPECT_TRUE(shows(win, "Qaytarıldı: 06.03.2026 18:30\nKim: Admin"));
    // Bonus paid without a discount: the subtotal and the bonus only.
    EXPECT_TRUE(shows(win, "Ara cəm"));
    EXPECT_TRUE(shows(win, "5.13 ₼"));
    EXPECT_TRUE(shows(win, "🎁 Bonusla ödənildi"));
    EXPECT_EQ(color(win, "−2.00 ₼"), COLOR_EMERALD);
    // The 1.50 belongs to the milk line and is already shown there; with the sale's own discount
    // at 0, neither discount row may appear among the totals.
    EXPECT_FALSE(shows(win, "Cəmi endirim"));
    EXPECT_FALSE(shows(win, "Səbət endirimi"));
}

TEST_F(ReceiptWindowTest, AReturnIsMarkedAsAReturnAndKeepsOneMinus) {
    // The slip of a partial return, and a return without a receipt as F9 stores it.
    Record slip = sample_sale();
    // One milk goes back at 2.35 with 0.20 of discount taken back, so the customer gets 2.35 −
    // 0.20 = 2.15. The discount is stored negative, on the line and on the sale.
    slip["items"] = Record::array(
        {Record{{"name", "Süd 1 L"}, {"quantity", 1}, {"price", 2.35}, {"discount", -0.2}}});
    slip["discount"] = -0.2;
    slip["subtotal"] = 2.35;
    slip["total"] = -2.15;
    // The slip is told by this flag and keeps a positive quantity and subtotal. The other form has
    // no flag and carries the minus in its quantity, subtotal and cash part. The window must mark
    // both as returns, and refunded() must stay false for both because their status is still
    // completed.
    slip["_return_slip"] = true;
    Record f9 = slip;
    f9.erase("_return_slip");
    f9["items"][0]["quantity"] = -1;
    f9["subtotal"] = -2.35;
    f9["cash_part"] = -2.15;
    for (const Record& sale : {slip, f9}) {
        SCOPED_TRACE(sale.dump());
        ReceiptWindow* win = open(sale);
        EXPECT_FALSE(win->refunded());
        EXPECT_FALSE(shows(win, "✓"));
        ASSERT_TRUE(shows(win, "↩"));
        ASSERT_TRUE(shows(win, "QAYTARMA"));
        EXPECT_EQ(color(win, "↩"), COLOR_RED);
        EXPECT_EQ(color(win, "QAYTARMA"), COLOR_RED);
        EXPECT_FALSE(shows(win, "QAYTARILIB"));
        EXPECT_EQ(color(win, "-2.15 ₼"), COLOR_RED);
        const Texts shown = texts(win);
        // Both discounts are −0.20, so the same text has to stand twice; shows() would be content
        // with one of them.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "-0.20 ₼"),
                  2);  // the line's and the sale's discount
        // Looks for a typographic minus followed by a hyphen, which is what a sign put before an
        // already negative amount would give.
        for (const std::string& t : shown) EXPECT_EQ(t.find("−-"), std::string::npos) << t;
        EXPECT_TRUE(shows(win, "Cəmi endirim"));
        // The text receipt it saves and sends is marked under the shop name, and writes the
        // given-back discount with one minus too.
        const std::string text = window->receipt_printer()._receipt_text(sale);
        // Takes the 40 characters after the first line break, that is the second line: 12 spaces,
        // the 16 characters of the mark and 12 spaces again. They are plain ASCII, so counting
        // bytes here equals counting columns.
        EXPECT_EQ(text.substr(text.find('\n') + 1, 40), "            *** QAYTARMA ***            ");
        EXPECT_EQ(text.find("--0.20"), std::string::npos) << text;
        EXPECT_NE(text.find("-0.20"), std::string::npos) << text;
        // Only the record without the flag is pictured, so the loop writes this picture once.
        if (!sale.contains("_return_slip")) picture_of(win, "receipt_return_without_receipt");
        win->close();
        loop::settle();
    }
}

TEST_F(ReceiptWindowTest, TheCustomerLineShowsTheBalanceTheStoreKnows) {
    // The balance of 7.50 is put only into the store and not into the sale, so finding it in the
    // line proves that the window looks the customer up.
    varokan::testing::insert_customer(db(), "c1", "Leyla", Record{{"bonus", 7.5}});
    Record sale = sample_sale();
    sale["customer_id"] = "c1";
    sale["customer_name"] = "Leyla";
    sale["bonus_earned"] = 0.12;
    ReceiptWindow* win = open(sale);
    EXPECT_EQ(color(win, "👤 Leyla   •   bonus +0.12 ₼   •   balans 7.50 ₼"), COLOR_BLUE);
    win->close();
    loop::settle();

    // An id the store does not know gives no balance, an empty name turns into a dash, and without
    // bonus_earned the bonus part drops out. The line itself stays, since the sale still names a
    // customer; the last sale below has none and shows no such line.
    sale["customer_id"] = "gone";
    sale["customer_name"] = "";
    sale.erase("bonus_earned");
    win = open(sale);
    EXPECT_TRUE(shows(win, "👤 —"));
    win->close();
    loop::settle();
    win = open(sample_sale());
    for (const std::string& t : texts(win)) EXPECT_EQ(t.rfind("👤", 0), std::string::npos);
}

TEST_F(ReceiptWindowTest, TheLogoShowsInGreyTwoHundredTwentyWide) {
    // Twice the shown width on purpose: 440 × 110 has to come out as 220 × 55, which checks the
    // width and the kept proportions together.
    window->shop_store()->set_logo(std::nullopt, Bytes{png_of(440, 110)});
    window->shop_store()->set_meta("logo_receipt", "1");
    // The printer keeps a logo cache, so it is emptied after each change of the logo or the
    // switch; otherwise the next window could be judged by the earlier picture.
    window->receipt_printer()._logo_cache.reset();
    ReceiptWindow* win = open(sample_sale());
    ASSERT_NE(win->logo, nullptr);
    EXPECT_EQ(win->logo->attrs()["logo_size"], Record::array({220, 55}));
    win->close();
    loop::settle();

    // Bytes that are no picture, or the receipt switch off: no logo, the window as ever.
    window->shop_store()->set_meta("logo_png", base64_encode("not a picture"));
    window->receipt_printer()._logo_cache.reset();
    EXPECT_EQ(open(sample_sale())->logo, nullptr);
    ref.page->destroy();
    // A good logo is put back first, so that the switch alone can be the reason for the missing
    // logo in the last check.
    window->shop_store()->set_logo(std::nullopt, Bytes{png_of(440, 110)});
    window->shop_store()->set_meta("logo_receipt", "0");
    window->receipt_printer()._logo_cache.reset();
    EXPECT_EQ(open(sample_sale())->logo, nullptr);
}

// The body's rows keep the themed label's measures: a one-line text is 28 px high with its
// text in the middle, a long name wraps under itself and its amount keeps its line.
TEST_F(ReceiptWindowTest, TheRowsAreTwentyEightHighAndALongNameWraps) {
    Record sale = sample_sale();
    sale["items"][1]["name"] = "Süd Atena 3.2% yağlı, şüşə qabda, bir litrlik, təzə";
    ReceiptWindow* win = open(sale);
    const auto height = [&](ui::Widget* w) { return std::stoi(tk({"winfo", "height", w->path()})); };
    // Screen coordinates are used because the widgets compared have different parents, and
    // positions relative to a parent could not be set against each other.
    const auto y_of = [&](ui::Widget* w) { return std::stoi(tk({"winfo", "rooty", w->path()})); };
    ui::Widget* bread = label(win, "Çörək × 2");
    ui::Widget* milk = label(win, "Süd Atena 3.2% yağlı, şüşə qabda, bir litrlik, təzə × 1.5");
    ASSERT_NE(bread, nullptr);
    ASSERT_NE(milk, nullptr);
    // The 28 is a design measure; px() turns it into the pixels of the current scaling, so the
    // comparison holds on a scaled screen too.
    const int row = win->body->px(28);
    ui::Widget* bread_row = bread->parent();
    EXPECT_EQ(height(bread_row), row);
    EXPECT_EQ(height(label(win, "1.60 ₼")), height(bread)) << "the amount is as high as its name";
    EXPECT_GE(height(bread), row - 1);
    EXPECT_GT(height(milk->parent()), row) << "the long name wraps onto a second line";
    ui::Widget* amount = label(win, "3.53 ₼");
    // The top at which the amount is centred in its row. With a row 56 high and an amount 28 high
    // it lies (56 − 28) / 2 = 14 below the row's top; one pixel of difference is allowed for
    // rounding.
    const int middle = y_of(milk->parent()) + (height(milk->parent()) - height(amount)) / 2;
    EXPECT_NEAR(y_of(amount), middle, 1) << "its amount in the middle of the row";
    for (const char* text : {"✓", "Kassir: Aysel Quliyeva", "Ödəniş: Nəğd", "Təşəkkür edirik!"})
        EXPECT_GE(height(label(win, text)) + 1, row) << text;
}

TEST_F(ReceiptWindowTest, SizeIsAtMostSevenHundredSeventyAndFitsTheScreen) {
    ReceiptWindow* win = open(sample_sale());
    const int screen = std::stoi(tk({"winfo", "screenheight", "."}));
    // Depends on the screen the test runs on: a height of 1080 gives 770, while 768 gives 768 − 90
    // = 678.
    const int want = std::min({770, screen - 70, screen - 90});
    std::istringstream geo(tk({"wm", "geometry", win->path()}));
    int w = 0, h = 0;
    char x = 0;
    // The geometry reads like 400x770+10+20: the number stops at the letter, the letter goes into
    // x, and the second number stops at the plus sign, so the position is left unread.
    geo >> w >> x >> h;
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, want);
    EXPECT_EQ(tk({"wm", "minsize", win->path()}), "360 420");
}

TEST_F(ReceiptWindowTest, EscapeClosesAndTheTillGetsTheFocusBack) {
    open_shift();
    open_pos();
    ReceiptWindow* win = open(sample_sale());
    // Gives the window's timers time to run before the grab is asked for. While it holds the grab,
    // the till beneath gets no input.
    loop::wait(250);
    EXPECT_EQ(tk({"grab", "current"}), win->path());
    // A child widget that ends does not close the window.
    win->body->make<ui::Label>(Record{{"text", "x"}})->destroy();
    loop::wait(120);
    EXPECT_TRUE(is_open());
    key(win, "Escape");
    EXPECT_FALSE(is_open());
    loop::wait(120);
    // The focus may rest on a widget inside the search entry, so the check accepts the entry's
    // path and anything below it.
    EXPECT_TRUE(ui::path_within(focus_asked(), page()->search_entry->path())) << focus_asked();
}

TEST_F(ReceiptWindowTest, EnterPrintsOnTheReceiptPrinterAndClosesSoonAfter) {
    ReceiptWindow* win = open(sample_sale());
    key(win, "Return");
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].format, "raw");
    // The job is already with the spooler while the window still stands: closing comes later, from
    // the loop, and the wait below is long enough for it.
    EXPECT_TRUE(is_open());
    loop::wait(450);
    EXPECT_FALSE(is_open());
    // The A4 button opens the sale invoice and leaves the window open.
    win = open(sample_sale());
    win->other_button->invoke();
    ASSERT_EQ(browser.pages.size(), 1u);
    // Still the one job from the Enter key before: the A4 page goes to the browser and never
    // reaches the spooler.
    EXPECT_EQ(spooler.jobs.size(), 1u);
    const std::string page = read_page(browser.pages[0]);
    EXPECT_NE(page.find("<title>SATIŞ QAİMƏSİ</title>"), std::string::npos);
    EXPECT_FALSE(varokan::testing::a4_texts(page, "items").empty());
    EXPECT_NE(page.find("window.print"), std::string::npos);
    // The same wait after which the printed receipt's window was gone, so a window that is still
    // open here was really left open and is not merely late.
    loop::wait(450);
    EXPECT_TRUE(is_open());
}

TEST_F(ReceiptWindowTest, InA4ModeTheMainButtonPrintsTheA4Page) {
    window->settings["a4_sales"] = "1";
    ReceiptWindow* win = open(sample_sale());
    EXPECT_TRUE(win->a4_mode());
    EXPECT_EQ(text_of(win->print_button), "🖨  Çap (A4)\nEnter");
    EXPECT_EQ(text_of(win->other_button), "📃 Çek");
    // In this mode the two buttons swap their work: the side button sends the raw receipt and
    // leaves the window open, while the main button, here by the keypad's Enter, opens the A4 page
    // and closes it.
    win->other_button->invoke();
    loop::wait(450);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].format, "raw");
    EXPECT_TRUE(is_open());
    key(win, "KP_Enter");
    ASSERT_EQ(browser.pages.size(), 1u);
    EXPECT_NE(read_page(browser.pages[0]).find("SATIŞ QAİMƏSİ"), std::string::npos);
    loop::wait(450);
    EXPECT_FALSE(is_open());
    // A page that cannot be opened: one box, the window already gone.
    browser.refuse_pages = true;
    open(sample_sale())->do_print();
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back().rfind("A4 çap|Sənədi açmaq alınmadı:\n", 0), 0u) << errors().back();
}

TEST_F(ReceiptWindowTest, TheTextFileIsTheReceiptUnderItsSaleId) {
    window->shop_store()->set_actor("admin1", "Aysel Quliyeva");
    ReceiptWindow* win = open(sample_sale());
    // An empty answer stands for a cancelled save dialog: the dialog was shown, but nothing is
    // saved and no box appears. The second press gets a real path, so exactly one box is expected
    // at the end.
    files->save_answer = "";
    win->text_button->invoke();
    ASSERT_EQ(files->dialogs.size(), 1u);
    EXPECT_EQ(files->dialogs[0].initialfile, "cek_3fa9c2e07b1d.txt");
    EXPECT_TRUE(files->boxes.empty());
    files->save_answer = (dir.path() / "cek.txt").string();
    win->text_button->invoke();
    std::ifstream in(files->save_answer);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_NE(saved.str().find("BƏRƏKƏT MARKET"), std::string::npos) << saved.str();
    EXPECT_NE(saved.str().find("CƏMİ:                           3.63 AZN"), std::string::npos);
    ASSERT_EQ(files->boxes.size(), 1u);
    EXPECT_EQ(std::get<1>(files->boxes[0]), "Saxlanıldı");
    EXPECT_TRUE(is_open());
}

// Adds to the receipt fixture what sending needs: the shop's switch on and a stored customer with
// a phone. A sale is tied to that customer only through customer_sale(), so a plain sample sale
// tests the case without a number.
class WhatsAppSend : public ReceiptWindowTest {
  protected:
    void SetUp() override {
        ReceiptWindowTest::SetUp();
        window->_set_meta("wa_enabled", "1");
        varokan::testing::insert_customer(db(), "c1", "Leyla", Record{{"phone", "050 123 45 67"}});
    }
    WhatsAppDialog* dialog() {
        for (const auto& child : window->children())
            if (auto* d = dynamic_cast<WhatsAppDialog*>(child.get()); d && d->exists()) return d;
        return nullptr;
    }
    Records sends() { return audit_rows("Çek WhatsApp-a göndərildi"); }
    Record customer_sale() {
        Record sale = sample_sale();
        sale["customer_id"] = "c1";
        sale["customer_name"] = "Leyla";
        return sale;
    }
};

TEST_F(WhatsAppSend, TheCustomersPhoneIsOfferedAndTheChatOpens) {
    ReceiptWindow* win = open(customer_sale());
    ASSERT_NE(win->whatsapp, nullptr);
    EXPECT_EQ(text_of(win->whatsapp), "📱  WhatsApp-a göndər   (W)");
    key(win, "w");
    WhatsAppDialog* dlg = dialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(tk({"wm", "title", dlg->path()}), "WhatsApp");
    EXPECT_EQ(dlg->number->get(), "050 123 45 67");  // as stored, not normalised
    const std::string entry = dlg->number->inner();  // the widget ends with the send
    press_key(entry, "Return");
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_EQ(browser.opened.size(), 1u);
    const std::string& link = browser.opened[0];
    // The number is normalised only for the link: 050 123 45 67 loses its spaces and its leading 0
    // and gets 994 in front. The text starts with three encoded backticks and a line break and
    // ends the same way round, which makes WhatsApp show the receipt in a fixed-width font and
    // keeps its columns aligned.
    EXPECT_EQ(link.rfind("https://web.whatsapp.com/send?phone=994501234567&text=%60%60%60%0A", 0),
              0u)
        << link;
    EXPECT_EQ(link.substr(link.size() - 12), "%0A%60%60%60");
    const Records rows = sends();
    ASSERT_EQ(rows.size(), 1u);
    // The audit row has the whole sale id in capitals, not the eight characters shown in the
    // window, and the number as it was sent.
    EXPECT_EQ(rows[0]["details"], "Çek 3FA9C2E07B1D → +994501234567");
    EXPECT_TRUE(is_open());
}

TEST_F(WhatsAppSend, AnUnusableNumberKeepsTheDialogWithARedHint) {
    ReceiptWindow* win = open(sample_sale());
    win->whatsapp->invoke();
    loop::settle();
    WhatsAppDialog* dlg = dialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->number->get(), "");
    EXPECT_EQ(dlg->number->placeholder(), WA_SAMPLE_NUMBER);
    // Nothing typed, too few digits, and ten digits that do not begin with 0. Each has to leave
    // the very same dialog open, so the pointer is compared and not just its presence.
    for (const std::string typed : {"", "12345", "1234567890"}) {
        dlg->number->erase("0");
        dlg->number->insert("0", typed);
        dlg->send_button->invoke();
        loop::settle();
        ASSERT_EQ(dialog(), dlg) << typed;
        EXPECT_EQ(text_of(dlg->hint), "Nömrəni düzgün yazın (məs. 050 123 45 67)");
        EXPECT_EQ(dlg->hint->cget("text_color"), COLOR_RED);
    }
    key(dlg, "Escape");
    EXPECT_EQ(dialog(), nullptr);
    // A refused number followed by Escape must leave no trace: no link opened and no audit row
    // claiming that the receipt was sent.
    EXPECT_TRUE(browser.opened.empty());
    EXPECT_TRUE(sends().empty());
}

TEST_F(WhatsAppSend, OffMeansNoButtonAndNoKey) {
    window->_set_meta("wa_enabled", "0");
    ReceiptWindow* win = open(customer_sale());
    EXPECT_EQ(win->whatsapp, nullptr);
    // The capital letter is tried here and the small one in the sending test. Without the button
    // the key has to do nothing, even for a customer with a phone.
    key(win, "W");
    EXPECT_EQ(dialog(), nullptr);
}

// The till after a recorded sale: the drawer for a cash part, then the receipt window of
// the record the store answered, with the cash handed over and the change.
class AfterSale : public ReceiptWindowTest {
  protected:
    void SetUp() override {
        // Has to be set before open_pos(), so that the till built there is the scripted one whose
        // payment answer a test can choose. TearDown clears it again, because it outlives the
        // single test.
        pos_test_till = make_scripted_pay_till;
        ReceiptWindowTest::SetUp();
        open_shift();
        open_pos();
    }
    void TearDown() override {
        ReceiptWindowTest::TearDown();
        pos_test_till = nullptr;
    }
    // A cast to a reference throws when the till is of another type, so a wrong setup stops the
    // test here instead of giving a null pointer.
    ScriptedPayTill& pay() { return dynamic_cast<ScriptedPayTill&>(till()); }
    // Milk (2.35) paid with `paid`.
    void sell(const PaymentResult& paid) {
        ASSERT_TRUE(till()._add_to_cart(milk));
        // The payment is captured by value, since the stored function lives on in the till after
        // this method and its parameter are gone.
        pay().answer = [paid](const PaymentRequest&) { return paid; };
        till()._checkout(false);
        loop::settle();
    }
    size_t drawer_kicks() {
        return std::count_if(spooler.jobs.begin(), spooler.jobs.end(), [](const auto& job) {
            // The length 7 is given because the command has a zero byte in its middle; built from
            // the literal alone, the string would end there and never match a job.
            return job.format == "raw" && job.bytes == std::string("\x1b@\x1bp\x00\x19\xfa", 7);
        });
    }
};

TEST_F(AfterSale, ACashSaleOpensTheDrawerAndShowsItsReceipt) {
    window->settings["cash_drawer"] = "1";
    PaymentResult paid = payment_of("Nəğd", 2.35, 0.0);
    paid.given = 5.0;
    // The change is 5.00 − 2.35 = 2.65. Both figures must reach the receipt's record, although the
    // sale itself is only 2.35 in cash.
    paid.change = 2.65;
    sell(paid);
    EXPECT_EQ(drawer_kicks(), 1u);
    ASSERT_EQ(window->receipts.size(), 1u);
    const Record& shown = window->receipts[0];
    // The id has to be that of the stored sale, which shows that the receipt is made from the
    // recorded sale and not from the cart, already emptied by then.
    EXPECT_EQ(shown["id"], store().query_sales()[0]["id"]);
    EXPECT_EQ(shown["given"], 5.0);
    EXPECT_EQ(shown["change"], 2.65);
    EXPECT_TRUE(till().cart().empty());
}

TEST_F(AfterSale, NoDrawerForACardSaleOrWithTheSwitchOff) {
    window->settings["cash_drawer"] = "1";
    // The first sale has the switch on but no cash part, the second has cash but the switch off.
    // Each lacks one of the two conditions, and both still get their receipt.
    sell(payment_of("Kart", 0.0, 2.35));
    window->settings["cash_drawer"] = "0";
    sell(payment_of("Nəğd", 2.35, 0.0));
    EXPECT_EQ(drawer_kicks(), 0u);
    EXPECT_EQ(window->receipts.size(), 2u);
}

TEST_F(AfterSale, TheRealWindowOpensOverTheTill) {
    // Without this the test window only collects the records in receipts, as the tests above use
    // it; with it a real receipt window is opened and has to be looked for among the children.
    window->real_receipts = true;
    sell(payment_of("Nəğd", 2.35, 0.0));
    ReceiptWindow* win = nullptr;
    for (const auto& child : window->children())
        if (auto* r = dynamic_cast<ReceiptWindow*>(child.get()); r && r->exists()) win = r;
    ASSERT_NE(win, nullptr);
    const Texts shown = texts(win);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const std::string& t) { return t.rfind("Süd 1 L × 1", 0) == 0; }));
    key(win, "Escape");
    loop::wait(120);
    EXPECT_TRUE(ui::path_within(focus_asked(), page()->search_entry->path())) << focus_asked();
}

// These tests check no values of their own; they leave pictures of the window and the WhatsApp
// dialog to be looked at in both appearances.
class ReceiptWindowPictures : public ReceiptWindowTest {
  protected:
    // A refunded customer sale with a discount, a logo, the shop's details and WhatsApp on.
    Record busy_sale() {
        // The settings, the logo and the switch are changed while the sale is being built. As the
        // argument of open(), this call finishes before the window is made, so the window already
        // finds them.
        window->_set_meta("wa_enabled", "1");
        window->settings["business_address"] = "Bakı, Nizami küç. 5";
        window->settings["business_phone"] = "012 555 11 22";
        window->settings["business_voen"] = "1700123451";
        window->shop_store()->set_logo(std::nullopt, Bytes{png_of(440, 110)});
        window->shop_store()->set_meta("logo_receipt", "1");
        window->receipt_printer()._logo_cache.reset();
        Record sale = sample_sale();
        sale["status"] = "refunded";
        sale["refunded_at"] = "2026-03-06T18:30:00";
        sale["refunded_by"] = "Admin";
        sale["refund_reason"] = "Müştəri fikrini dəyişdi";
        sale["discount"] = 1.5;
        sale["cart_discount"] = 0.3;
        sale["seller"] = "Murad Əliyev";
        sale["customer_id"] = "none";
        sale["customer_name"] = "Leyla Məmmədova";
        sale["bonus_earned"] = 0.12;
        return sale;
    }
};

TEST_F(ReceiptWindowPictures, Light) {
    picture_of(open(sample_sale()), "receipt_window_light");
    ref.page->destroy();
    picture_of(open(busy_sale()), "receipt_window_busy_light");
    // ref.page is the window opened last, held as a plain widget, so it is cast back to reach its
    // sending action. The dialog this opens is the newest child of the main window, which is why
    // the picture takes the last one.
    dynamic_cast<ReceiptWindow*>(ref.page)->send_whatsapp();
    loop::settle();
    picture_of(window->children().back().get(), "receipt_whatsapp_light");
}

TEST_F(ReceiptWindowPictures, Dark) {
    // Set before the window is opened, so that it is built in the dark colours from the start.
    ui::set_appearance_mode("dark");
    picture_of(open(busy_sale()), "receipt_window_dark");
    dynamic_cast<ReceiptWindow*>(ref.page)->send_whatsapp();
    loop::settle();
    picture_of(window->children().back().get(), "receipt_whatsapp_dark");
}

}  // namespace
}  // namespace varokan::app::pos_test
