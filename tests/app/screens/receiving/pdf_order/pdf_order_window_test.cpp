// A clothing shop's PDF order into the goods receipt through the real receiving screen on
// the clothing store: the order written with cairo and chosen with the "📥 Fayl" button,
// read in the background, the rate fetched from a loopback rates server, priced, a model
// renamed, and after adding the models, their variants and the receipt's lines read back.
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "app/list_tables/table_tree.h"
#include "app/screens/home/rates_file.h"
#include "app/screens/receiving/pdf_order/pdf_order_gathering.h"
#include "app/screens/receiving/pdf_order/pdf_order_window.h"
#include "clothing/store/geyim_store.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/receiving/receiving_fixture.h"
#include "tests/pdf/pdf_pages.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/window.h"

namespace varokan::app::receiving_test {
namespace {

// One dollar is 1.7 here. The window writes the fetched rate with four decimals, so the test waits
// for "1.7000".
const char* const RATES = R"(<ValCurs><ValType><Valute Code="USD"><Nominal>1</Nominal><Value>1.7</Value></Valute>
</ValType></ValCurs>)";

// A supplier's order in USD: two colours of KT-2041, one of KT-3100 and a polo.
void write_order(const std::string& path) {
    pdf::testing::PdfPages pdf(path);
    // Nothing else on the page names the currency, which the window then shows in its summary and
    // in the heading "Alış USD".
    pdf.text(40, 40, "Order No: SO-2026-41   Prices in USD");
    // Cells are placed by their x position, and the rows below reuse these values. The White row
    // has nothing at 220, so its first 3 at 250 belongs to M and not to S.
    pdf.row(70, {{40, "Art. No"}, {120, "Colour"}, {220, "S"}, {250, "M"}, {280, "L"}, {310, "XL"}, {350, "Qty"},
                 {420, "Price"}, {490, "Amount"}});
    pdf.row(90, {{40, "KT-2041"}, {120, "Navy"}, {220, "2"}, {250, "4"}, {280, "4"}, {310, "2"}, {350, "12"},
                 {420, "8.50"}, {490, "102.00"}});
    pdf.row(108, {{40, "KT-2041"}, {120, "White"}, {250, "3"}, {280, "3"}, {350, "6"}, {420, "8.50"}, {490, "51.00"}});
    pdf.row(126, {{40, "KT-3100"}, {120, "Black"}, {220, "1"}, {250, "1"}, {350, "2"}, {420, "20.00"}, {490, "40.00"}});
    pdf.row(144, {{40, "POLO-1"}, {120, "Red"}, {250, "2"}, {350, "2"}, {420, "12.25"}, {490, "24.50"}});
}

class PdfOrderTest : public ReceivingTest {
  protected:
    PdfOrderTest() : ReceivingTest("geyim") {}
    // The base set-up comes first because the fake file dialogs are installed into the window it
    // makes. The rates address is stored last, once the server is known to be running and its port
    // is known.
    void SetUp() override {
        ReceivingTest::SetUp();
        files = &varokan::testing::install_fake_table_dialogs(window->tables());
        rates.Get("/rates.xml", [this](const httplib::Request&, httplib::Response& res) {
            // The delay is slept in slices of 20 ms, so 600 ms makes 30 of them, and `stopping` is
            // looked at before each. A test that ends early is thus not held up by a waiting
            // answer.
            for (int i = 0; i < rate_delay_ms / 20 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_content(RATES, "application/xml");
            ++rate_hits;
        });
        port = rates.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        server = std::thread([this] { rates.listen_after_bind(); });
        while (!rates.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        store().set_meta(FX_RATES_URL_KEY, "http://127.0.0.1:" + std::to_string(port) + "/rates.xml");
    }
    void TearDown() override {
        // The window is closed before the server goes away. `stopping` must be set before stop()
        // and join(), or they could wait out a delayed answer, and the thread must be joined
        // before the fixture's members are destroyed.
        if (auto w = PdfOrderWindow::last()) w->close();
        stopping = true;
        rates.stop();
        server.join();
        ReceivingTest::TearDown();
    }
    // Casting to a reference throws std::bad_cast when the shop's store is not the clothing one,
    // so a wrong set-up fails at once.
    clothing::GeyimStore& gy() { return dynamic_cast<clothing::GeyimStore&>(*window->shop_store()); }
    testing::FakeDialogs& boxes() { return dynamic_cast<testing::FakeDialogs&>(window->dialogs()); }
    // The file button pressed with `path` chosen; the window once the file was read, if one opened.
    std::shared_ptr<PdfOrderWindow> import(const std::string& path) {
        // The answer has to be in place before the press, because the fake dialog gives it as soon
        // as the button asks for a file.
        files->open_answer = path;
        press("📥 Fayl");
        // Boxes are counted so that one left from an earlier import in the same test does not end
        // the wait.
        const std::size_t boxes_before = boxes().messages.size();
        run_until([&] {
            auto w = PdfOrderWindow::last();
            // A closed window leaves its object behind with a null `win`, so finding the object
            // alone does not mean that a window is open.
            return (w && w->win) || boxes().messages.size() > boxes_before;
        }, 20000, 5);
        auto w = PdfOrderWindow::last();
        return w && w->win ? w : nullptr;
    }
    // Without the erase the new text would be put in front of what the entry already holds.
    static void set_entry(ui::Entry* e, const std::string& text) {
        e->erase("0", "end");
        e->insert("0", text);
    }
    std::vector<Texts> order_cells(PdfOrderWindow& w) { return varokan::testing::table_cells(w.tree); }
    // "-" stands for a key that was never stored, which keeps it apart from a stored empty text.
    std::string meta(const std::string& key) { return text_of(store().get_meta(key, "-")); }
    Record model_card(const std::string& name) {
        const Record mid = gy().gy_find_model(name);
        return mid.is_null() ? Record() : gy().gy_model(text_of(mid));
    }
    // The pointer leads into recv_lines and is good only until that vector grows or is cleared.
    const ReceivingLine* line_named(const std::string& name) {
        for (const ReceivingLine& ln : recv().recv_lines)
            if (text_of(ln.product["name"]) == name) return &ln;
        return nullptr;
    }

    varokan::testing::FakeTableDialogs* files = nullptr;
    varokan::testing::TempDir orders;
    httplib::Server rates;
    std::thread server;
    int port = 0;
    // The server thread reads this, so a test sets it before the import that starts the request.
    int rate_delay_ms = 0;
    // Raised on the server thread and read by the test, hence atomic.
    std::atomic<int> rate_hits{0};
    std::atomic<bool> stopping{false};
};

TEST_F(PdfOrderTest, AnOrderIsPricedRenamedAndBecomesModelsVariantsAndReceiptLines) {
    // KT-3100 is in the shop already under another name, with its black S alone.
    const std::string old_mid = gy().gy_create_model({{"name", "Köynək Klassik"}, {"code", "KT-3100"}, {"grid", "geyim"},
                                                      {"price", 99}, {"cost", 50}, {"colors", "Black"}, {"sizes", "S"}});
    const Record black_s = gy().gy_model(old_mid)["variants"][0];
    const std::string path = orders.file("sifaris.pdf");
    write_order(path);
    open_new_receipt();
    Record black_s_product;
    // The receipt line must hold this very product, or the order's black S would become a second
    // line instead of merging into it.
    for (const Record& p : *store().products())
        if (p["id"] == black_s["product_id"]) black_s_product = p;
    ReceivingLine there = _recv_new_line(black_s_product);
    there.qty = "2";
    there.cost = "30";
    recv().recv_lines.push_back(there);
    screen()._recv_redraw();

    std::shared_ptr<PdfOrderWindow> w = import(path);
    ASSERT_TRUE(w) << (boxes().messages.empty() ? "" : boxes().messages.back());
    // Pieces are 12 + 6 + 2 + 2 = 22 and the amounts 102 + 51 + 40 + 24.50 = 217.50.
    EXPECT_EQ(text_of(w->summary->cget("text")), "📄  sifaris.pdf   ·   3 model  4 rəng  22 ədəd   ·   cəmi 217.50 USD");
    Texts headings;
    for (const ColumnDef& c : w->tree->columns()) headings.push_back(c.heading);
    EXPECT_EQ(headings, (Texts{"Model", "Rəng", "S", "M", "L", "XL", "Say", "Alış USD", "Alış ₼", "Satış ₼"}));
    // The rate comes from the rates file after the window is open.
    ASSERT_TRUE(run_until([&] { return w->rate_e->get() == "1.7000"; }, 15000, 5));
    EXPECT_EQ(w->ship_e->get(), "0");
    EXPECT_EQ(w->mk_e->get(), "100");
    EXPECT_TRUE(w->rnd->get());
    // 8.5 × 1.7 is 14.45. A markup of 100 doubles it to 28.90, and whole-manat rounding makes that
    // 29.00.
    EXPECT_EQ(order_cells(*w)[0], (Texts{"KT-2041", "Navy", "2", "4", "4", "2", "12", "8.5", "14.45", "29.00"}));

    // A rate of one and no extra cost: the polo's 24.50 goes up to whole 25.
    set_entry(w->rate_e, "1");
    w->calc();
    EXPECT_EQ(order_cells(*w)[3], (Texts{"POLO-1", "Red", "", "2", "", "", "2", "12.25", "12.25", "25.00"}));
    // The sale value uses the rounded unit prices: 18 × 17 + 2 × 40 + 2 × 25 = 436.
    EXPECT_EQ(text_of(w->info->cget("text")), "Alış cəmi ≈ 217.50 ₼   ·   satış dəyəri ≈ 436.00 ₼");

    // The polo renamed and recoloured through its dialog.
    w->tree->select_only("3");
    w->rename();
    ASSERT_NE(w->rename_dlg.win, nullptr);
    EXPECT_EQ(w->rename_dlg.me->get(), "POLO-1");
    loop::settle();
    loop::screenshot("pdf_order_rename", w->rename_dlg.win->path());
    // A one-letter name brings the warning and leaves the dialog open, so the next rename_ok()
    // works on the same dialog.
    set_entry(w->rename_dlg.me, "P");
    w->rename_ok();
    EXPECT_EQ(boxes().messages.back(), "warning|PDF|Model adı ən azı 2 simvol olsun");
    ASSERT_NE(w->rename_dlg.win, nullptr);
    set_entry(w->rename_dlg.me, "Polo Yay");
    set_entry(w->rename_dlg.ce, "Qırmızı");
    w->rename_ok();
    EXPECT_EQ(w->rename_dlg.win, nullptr);
    EXPECT_EQ(order_cells(*w)[3][0], "Polo Yay");
    EXPECT_EQ(order_cells(*w)[3][1], "Qırmızı");
    loop::settle();
    loop::screenshot("pdf_order_window", w->win->path());

    w->go();
    EXPECT_EQ(w->win, nullptr);
    // The nine lines are the sizes with a quantity: 4 Navy, 2 White, 2 Black and 1 polo. Only two
    // models are new because KT-3100 is found by its code.
    EXPECT_EQ(boxes().messages.back(),
              "info|PDF|Mal qəbuluna 9 sətir əlavə olundu (yeni model: 2).\n"
              "Firmanı seçin, yoxlayın və «Qəbulu təsdiqlə» basın.");
    EXPECT_EQ(meta(PDF_SHIP_KEY), "0");
    EXPECT_EQ(meta(PDF_MARKUP_KEY), "100");
    // No step above touches the category, so this is the one the window opened with.
    EXPECT_EQ(meta(PDF_CATEGORY_KEY), "Kişi");
    EXPECT_EQ(meta(PDF_ROUND_KEY), "1");

    // A new model with an article, its colour × size variants, the highest prices.
    const Record kt = model_card("KT-2041");
    ASSERT_TRUE(kt.is_object());
    EXPECT_EQ(kt["code"], "KT-2041");
    EXPECT_EQ(kt["category"], "Kişi");
    EXPECT_DOUBLE_EQ(number_of(kt["price"]), 17);
    // Two colours by four sizes make 8 variants, White S and White XL included. The order has no
    // pieces of those two, so they get no receipt line.
    EXPECT_EQ(kt["variants"].size(), 8u);
    // A name with a blank is no article.
    const Record polo = model_card("Polo Yay");
    ASSERT_TRUE(polo.is_object());
    EXPECT_EQ(polo["code"], "");
    EXPECT_EQ(polo["variants"].size(), 1u);
    EXPECT_EQ(polo["variants"][0]["name"], "Polo Yay · Qırmızı · M");
    // The model found by its article keeps its name and prices and gets the size it lacked.
    const Record old = gy().gy_model(old_mid);
    EXPECT_EQ(old["name"], "Köynək Klassik");
    // The order would sell this model at 40, but an existing model is not repriced. Only the
    // missing black M is added as a second variant.
    EXPECT_DOUBLE_EQ(number_of(old["price"]), 99);
    EXPECT_EQ(old["variants"].size(), 2u);

    // Nine lines from the order and the black S that was there: one line, 3 pieces at the
    // cost that keeps both purchase totals (2 × 30 + 1 × 20 = 80).
    EXPECT_EQ(recv().recv_lines.size(), 9u);
    const ReceivingLine* s = line_named("Köynək Klassik · Black · S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->qty, "3");
    // 80 / 3 has no exact decimal form, so the total is compared within half a qəpik instead of
    // the cost's text.
    EXPECT_NEAR(std::stod(s->cost) * 3, 80, 0.005);
    EXPECT_EQ(s->price, "40");
    const ReceivingLine* navy_m = line_named("KT-2041 · Navy · M");
    ASSERT_NE(navy_m, nullptr);
    EXPECT_EQ(navy_m->qty, "4");
    EXPECT_EQ(navy_m->cost, "8.5");
    EXPECT_EQ(navy_m->price, "17");
    EXPECT_NE(line_named("Polo Yay · Qırmızı · M"), nullptr);
    // The receiving table shows them.
    EXPECT_EQ(row_ids().size(), 9u);

    // The whole order leaves a single audit entry, whatever the number of lines, naming the file,
    // the lines and the new models.
    Records audit;
    for (const Record& r : store().list_audit())
        if (r.value("action", std::string()) == "Mal qəbulu: PDF sifariş") audit.push_back(r);
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0]["details"], "sifaris.pdf • 9 sətir • yeni model 2");

    // Another press adds nothing a second time.
    w->go();
    EXPECT_EQ(recv().recv_lines.size(), 9u);
    // `s` still points to a live line only because the second press left the vector as it was.
    EXPECT_EQ(s->qty, "3");
    loop::settle();
    loop::screenshot("pdf_order_receipt_lines");
}

TEST_F(PdfOrderTest, AddingWantsARateAndATypedRateOutlivesTheFetchedOne) {
    // The late answer gives the test time to see the empty rate field and to type into it before
    // the fetched rate arrives.
    rate_delay_ms = 600;
    const std::string path = orders.file("order.pdf");
    write_order(path);
    open_new_receipt();
    std::shared_ptr<PdfOrderWindow> w = import(path);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rate_e->get(), "");
    // go() checks the rate before anything else is kept: zero, negative and unreadable rates each
    // bring the warning, leave the window open and store neither settings nor models.
    for (const char* bad : {"", "0", "-2", "abc", "1.234,5"}) {
        set_entry(w->rate_e, bad);
        w->calc();
        w->go();
        EXPECT_EQ(boxes().messages.back(), "warning|PDF|Məzənnəni yazın") << bad;
        ASSERT_NE(w->win, nullptr) << bad;
    }
    EXPECT_EQ(meta(PDF_SHIP_KEY), "-");
    EXPECT_TRUE(model_card("KT-2041").is_null());
    set_entry(w->rate_e, "2");
    ASSERT_TRUE(run_until([&] { return rate_hits > 0; }, 15000, 5));
    // The hit is counted inside the handler, before the answer has left the server. Without this
    // wait the next check could pass simply because the fetched rate had not arrived yet.
    loop::wait(200);
    EXPECT_EQ(w->rate_e->get(), "2");
    // Blank inputs and no category are stored as their defaults and an empty text.
    set_entry(w->rate_e, "1,7");
    set_entry(w->ship_e, "");
    set_entry(w->mk_e, " ");
    w->cat_e->set("");
    // Rounding is on when the window opens, so one toggle turns it off and "0" is stored below.
    w->rnd->toggle();
    w->go();
    EXPECT_EQ(w->win, nullptr);
    EXPECT_EQ(meta(PDF_SHIP_KEY), "0");
    EXPECT_EQ(meta(PDF_MARKUP_KEY), "100");
    EXPECT_EQ(meta(PDF_CATEGORY_KEY), "");
    EXPECT_EQ(meta(PDF_ROUND_KEY), "0");
    // The setting keeps the empty text, while the model itself gets the fallback category.
    EXPECT_EQ(model_card("KT-2041")["category"], "Digər");
    // 8.50 at 1.7 with no extra cost and no markup.
    const ReceivingLine* navy_m = line_named("KT-2041 · Navy · M");
    ASSERT_NE(navy_m, nullptr);
    // 8.50 × 1.7 = 14.45. The blank markup counts as 0 in the price, although 100 is what gets
    // stored for it.
    EXPECT_EQ(navy_m->cost, "14.45");
    EXPECT_EQ(navy_m->price, "14.45");
}

TEST_F(PdfOrderTest, FilesWithoutAnOrderEndInOneBoxAndClosingStoresNothing) {
    const std::string damaged = orders.file("pozuq.pdf");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import reads it.
    std::ofstream(damaged) << "%PDF-1.4 this is no document";
    const std::string text_only = orders.file("mektub.pdf");
    {
        // The inner block ends the writer's life before the file is chosen.
        pdf::testing::PdfPages pdf(text_only);
        pdf.text(40, 60, "Dear customer, thank you for your order.");
    }
    open_new_receipt();
    // `box` is only the start of the message: for the damaged file the text after the line break
    // is left unchecked.
    struct Case {
        std::string path, box;
    } cases[] = {{damaged, "error|PDF|PDF oxunmadı:\n"},
                 {text_only, "warning|PDF|Faylda mal cədvəli (artikul / təsvir, say, qiymət) tapılmadı.\n"
                             "Skan edilmiş (şəkil) PDF oxunmur — firmadan sistemdən çıxarılmış PDF və ya Excel istəyin."}};
    for (const Case& c : cases) {
        EXPECT_FALSE(import(c.path)) << c.path;
        ASSERT_FALSE(boxes().messages.empty());
        EXPECT_EQ(boxes().messages.back().substr(0, c.box.size()), c.box);
    }
    const std::string path = orders.file("order.pdf");
    write_order(path);
    std::shared_ptr<PdfOrderWindow> w = import(path);
    ASSERT_TRUE(w);
    // A changed extra cost shows that closing drops typed values: its key must still be unset
    // afterwards.
    set_entry(w->ship_e, "15");
    // Focus is forced so that the key reaches the entry. Escape has to close the window even while
    // the user is typing in a field.
    tk({"focus", "-force", w->ship_e->entry_path()});
    tk({"event", "generate", w->ship_e->entry_path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(w->win, nullptr);
    EXPECT_EQ(meta(PDF_SHIP_KEY), "-");
    EXPECT_TRUE(recv().recv_lines.empty());
    EXPECT_TRUE(model_card("KT-2041").is_null());
}

TEST_F(PdfOrderTest, ModelsTheStoreRefusesLeaveTheirLinesOutAndAreListed) {
    // Quantity and size sum are left unset here, so the gathered lines can only come from the
    // sizes.
    const auto row = [](const std::string& model, std::map<std::string, double> sizes) {
        pdf::PdfOrderRow r;
        r.model = model;
        r.color = "Ağ";
        r.sizes = std::move(sizes);
        r.price = 10;
        return r;
    };
    std::vector<pdf::PdfOrderRow> rows{row("KT-1", {{"M", 2}}), row("Q", {{"M", 1}}), row("KT-0", {{"M", 0}}),
                                       row("kt-1", {{"L", 1}})};
    // One price per row, at the same index as the row.
    const std::vector<LinePrice> prices(rows.size(), LinePrice{17, 34});
    const GatheredOrder got = gather_order_lines(store(), gy(), rows, {"M", "L"}, prices, "Qadın");
    // A one-letter name is refused; a model without any quantity is still made, with no
    // line; the second KT-1 in another letter case finds the first and adds its L.
    ASSERT_EQ(got.errs.size(), 1u);
    // rfind() with position 0 tests for a prefix. The length check after it makes sure that a
    // reason follows the model's name.
    EXPECT_EQ(got.errs[0].rfind("Q: ", 0), 0u) << got.errs[0];
    EXPECT_GT(got.errs[0].size(), 3u);
    // KT-1 and KT-0 are counted. "kt-1" forms a group of its own but finds the stored KT-1, so it
    // adds a variant and no model.
    EXPECT_EQ(got.new_models, 2);
    EXPECT_TRUE(model_card("Q").is_null());
    EXPECT_TRUE(model_card("KT-0").is_object());
    ASSERT_EQ(got.lines.size(), 2u);
    EXPECT_EQ(got.lines[0].product["name"], "KT-1 · Ağ · M");
    EXPECT_EQ(got.lines[1].product["name"], "KT-1 · Ağ · L");
    EXPECT_EQ(model_card("KT-1")["variants"].size(), 2u);

    std::vector<std::string> ten;
    // Ten errors are more than the report lists: it stops after the eighth, so M9 must not appear.
    for (int i = 1; i <= 10; ++i) ten.push_back("M" + std::to_string(i) + ": yox");
    const std::string report = order_report(3, 0, ten);
    EXPECT_NE(report.find("\n\nXətalar:\nM1: yox\n"), std::string::npos);
    EXPECT_NE(report.find("M8: yox"), std::string::npos);
    EXPECT_EQ(report.find("M9: yox"), std::string::npos);
    // With no errors the text ends after the instruction and has no "Xətalar" part.
    EXPECT_EQ(order_report(0, 0, {}), "Mal qəbuluna 0 sətir əlavə olundu (yeni model: 0).\n"
                                      "Firmanı seçin, yoxlayın və «Qəbulu təsdiqlə» basın.");
}

}  // namespace
}  // namespace varokan::app::receiving_test
