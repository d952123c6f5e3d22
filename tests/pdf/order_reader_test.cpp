// read_order over PDF files the tests write with cairo: goods tables in columns, crossed-out
// and highlighted lines, sizes, several pages, a scanned page, a locked and a damaged file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>

#include "pdf/pdf_order.h"
#include "pdf_pages.h"

namespace fs = std::filesystem;
using namespace varokan::pdf;
using varokan::pdf::testing::PdfPages;
using varokan::pdf::testing::Rgb;

namespace {

#ifdef VAROKAN_NO_PDF_EXTRACTOR

// Built without the extractor: every read fails at once with its own error kind.
TEST(OrderReaderMissing, EveryReadSaysTheExtractorIsMissing) {
    EXPECT_THROW(read_order("/nowhere/order.pdf"), PdfExtractorMissing);
    EXPECT_THROW(read_order_bytes("%PDF-1.4", "order.pdf"), PdfExtractorMissing);
}

#else

class OrderReader : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("varokan_pdf_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

const PdfOrderRow* find_row(const PdfOrder& o, const std::string& model, const std::string& color) {
    for (const PdfOrderRow& r : o.rows)
        if (r.model == model && r.color == color) return &r;
    return nullptr;
}

// The order's number, currency and count of rows, with its text when they differ.
::testing::AssertionResult has_facts(const PdfOrder& o, const std::string& doc_no, const std::string& currency,
                                     size_t rows) {
    if (o.doc_no == doc_no && o.currency == currency && o.rows.size() == rows) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "number " << o.doc_no << ", currency " << o.currency << ", "
                                         << o.rows.size() << " rows in:\n" << o.text;
}

// Columns of the English proforma: article, description, colour, four sizes, qty, price, amount.
constexpr double ART = 40, DESC = 110, COL = 190, S = 265, M = 290, L = 315, XL = 340, QTY = 375, PRICE = 440,
                 AMOUNT = 540;

void english_header(PdfPages& pdf, double y) {
    pdf.row(y, {{ART, "Art. No"}, {DESC, "Description"}, {COL, "Colour"}, {S, "S"}, {M, "M"}, {L, "L"}, {XL, "XL"},
                {QTY, "Qty"}, {PRICE, "Unit price"}});
    pdf.text_right(AMOUNT, y, "Amount");
}

void goods_line(PdfPages& pdf, double y, const std::string& art, const std::string& desc, const std::string& col,
                const std::vector<std::string>& sizes, const std::string& qty, const std::string& price,
                const std::string& amount) {
    pdf.row(y, {{ART, art}, {DESC, desc}, {COL, col}, {QTY, qty}, {PRICE, price}});
    const double xs[] = {S, M, L, XL};
    for (size_t i = 0; i < sizes.size() && i < 4; ++i) pdf.row(y, {{xs[i], sizes[i]}});
    if (!amount.empty()) pdf.text_right(AMOUNT, y, amount);
}

// A proforma in US dollars: two colours of one shirt (the second without a printed price),
// a line of no quantity, a sample, a freight charge, a coat crossed out in red, a highlighted
// jacket (not crossed out), the total and the bank's details after it.
void write_proforma(const std::string& file) {
    PdfPages pdf(file);
    pdf.font(14);
    pdf.text(40, 50, "PROFORMA INVOICE");
    pdf.font(9);
    pdf.text(40, 70, "Order No: SO-2024-117");
    pdf.text(300, 70, "Date: 12.03.2024");
    pdf.text(40, 84, "Prices in USD, FOB Shanghai");
    english_header(pdf, 120);
    pdf.line(35, 125, 560, 125, 0.5);
    goods_line(pdf, 140, "KT-2041/B", "Shirt", "Navy blue", {"10", "20", "30", ""}, "60", "12.50", "750.00");
    goods_line(pdf, 155, "KT-2041/B", "Shirt", "White", {"5", "5", "5", "5"}, "25", "", "300.00");
    goods_line(pdf, 170, "KT-3000", "Dress", "Red", {"", "", "", ""}, "0", "20.00", "0.00");
    goods_line(pdf, 185, "KT-9", "Sample", "Black", {"", "1", "", ""}, "1", "0.00", "0.00");
    goods_line(pdf, 200, "", "Freight charge", "", {}, "1", "50.00", "50.00");
    goods_line(pdf, 215, "KT-5005", "Coat", "Grey", {"3", "3", "3", ""}, "9", "40.00", "360.00");
    pdf.strike(ART, AMOUNT, 215, Rgb{0.9, 0, 0});
    pdf.fill(35, 222, 525, 11, Rgb{1, 0.95, 0.5});
    goods_line(pdf, 230, "KT-6001", "Jacket", "Olive", {"", "2", "2", "2"}, "6", "35,00", "210,00");
    pdf.line(35, 236, 560, 236, 0.5);
    pdf.row(250, {{ART, "Total"}, {QTY, "100"}});
    pdf.text_right(AMOUNT, 250, "1,670.00");
    pdf.row(280, {{ART, "Bank: ABC Bank"}, {QTY, "7"}, {PRICE, "Account 12345"}});
}

TEST_F(OrderReader, ProformaRowsSizesPricesAndFacts) {
    write_proforma(path("proforma.pdf"));
    const PdfOrder o = read_order(path("proforma.pdf"));
    EXPECT_NE(o.text.find("PROFORMA INVOICE"), std::string::npos);
    EXPECT_NE(o.text.find("Order No: SO-2024-117"), std::string::npos);
    ASSERT_TRUE(has_facts(o, "SO-2024-117", "USD", 3));

    const PdfOrderRow* navy = find_row(o, "KT-2041/B", "Navy blue");
    ASSERT_NE(navy, nullptr);
    EXPECT_EQ(navy->description, "Shirt");
    EXPECT_EQ(navy->sizes, (std::map<std::string, double>{{"S", 10}, {"M", 20}, {"L", 30}}));
    EXPECT_DOUBLE_EQ(navy->qty, 60);
    EXPECT_DOUBLE_EQ(navy->sum_sizes, 60);
    EXPECT_DOUBLE_EQ(navy->price, 12.5);
    EXPECT_DOUBLE_EQ(navy->amount, 750);
    EXPECT_FALSE(navy->auto_model);

    // The printed quantity and the size breakdown disagree; the price comes from the amount.
    const PdfOrderRow* white = find_row(o, "KT-2041/B", "White");
    ASSERT_NE(white, nullptr);
    EXPECT_DOUBLE_EQ(white->qty, 25);
    EXPECT_DOUBLE_EQ(white->sum_sizes, 20);
    EXPECT_DOUBLE_EQ(white->price, 12);

    // Highlighted, not crossed out; a decimal comma.
    const PdfOrderRow* olive = find_row(o, "KT-6001", "Olive");
    ASSERT_NE(olive, nullptr);
    EXPECT_DOUBLE_EQ(olive->price, 35);
    EXPECT_DOUBLE_EQ(olive->amount, 210);

    EXPECT_EQ(o.rows[0].color, "Navy blue");  // document order
    EXPECT_EQ(o.rows[2].color, "Olive");
    EXPECT_EQ(o.struck, (std::vector<std::string>{"KT-5005 Grey — 9 əd."}));
    EXPECT_EQ(o.sizes, (std::vector<std::string>{"S", "M", "L", "XL"}));
}

// Columns of the Russian order of children's wear: no article column, sizes by height.
constexpr double NAME = 40, CLR = 150, H98 = 240, H104 = 270, H110 = 300, H116 = 330, KOL = 370, CENA = 430, SUM = 545;

void russian_header(PdfPages& pdf, double y) {
    pdf.row(y, {{NAME, "Наименование"}, {CLR, "Цвет"}, {H98, "98"}, {H104, "104"}, {H110, "110"}, {H116, "116"},
                {KOL, "Кол-во"}, {CENA, "Цена"}});
    pdf.text_right(SUM, y, "Сумма");
}

void kids_line(PdfPages& pdf, double y, const std::string& name, const std::string& color,
               const std::vector<std::string>& sizes, const std::string& qty, const std::string& price,
               const std::string& sum) {
    pdf.row(y, {{NAME, name}, {CLR, color}, {KOL, qty}, {CENA, price}});
    const double xs[] = {H98, H104, H110, H116};
    for (size_t i = 0; i < sizes.size() && i < 4; ++i) pdf.row(y, {{xs[i], sizes[i]}});
    if (!sum.empty()) pdf.text_right(SUM, y, sum);
}

// Three pages in euros: the table runs on to the second page without its header, the third
// page repeats the header; the goods have no articles.
void write_kids_order(const std::string& file) {
    PdfPages pdf(file);
    pdf.text(40, 50, "Sifariş № 45");
    pdf.text(40, 64, "Валюта: €");
    russian_header(pdf, 100);
    kids_line(pdf, 120, "Платье летнее", "Красный", {"2", "2", "2", "2"}, "8", "12,50", "100,00");
    kids_line(pdf, 135, "", "Синий", {"1", "1", "", ""}, "", "", "25,00");
    pdf.next_page();
    kids_line(pdf, 60, "Куртка", "Чёрный", {"", "3", "3", ""}, "6", "1 234,50", "7 407,00");
    pdf.next_page();
    russian_header(pdf, 60);
    kids_line(pdf, 80, "Куртка", "Белый", {"", "", "", "4"}, "4", "", "");
    kids_line(pdf, 95, "Шорты", "Серый", {"5", "", "", ""}, "5", "", "");
    pdf.row(120, {{NAME, "Итого"}, {KOL, "25"}});
}

TEST_F(OrderReader, PagesWithoutArticlesGetModelsFromTheDocumentNumber) {
    write_kids_order(path("kids.pdf"));
    const PdfOrder o = read_order(path("kids.pdf"));
    ASSERT_TRUE(has_facts(o, "45", "EUR", 5));
    struct Expect {
        const char* model;
        const char* color;
        double qty, sum_sizes, price;
    };
    const Expect want[] = {
        {"45-1", "Красный", 8, 8, 12.5},    // printed
        {"45-1", "Синий", 2, 2, 12.5},      // no quantity column: the sizes; no price: 25 / 2
        {"45-2", "Чёрный", 6, 6, 1234.5},   // page 2 under page 1's header
        {"45-3", "Белый", 4, 4, 0},         // a new table starts a new group
        {"45-4", "Серый", 5, 5, 0},
    };
    for (size_t i = 0; i < o.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(o.rows[i].model, want[i].model);
        EXPECT_TRUE(o.rows[i].auto_model);
        EXPECT_EQ(o.rows[i].color, want[i].color);
        EXPECT_DOUBLE_EQ(o.rows[i].qty, want[i].qty);
        EXPECT_DOUBLE_EQ(o.rows[i].sum_sizes, want[i].sum_sizes);
        EXPECT_DOUBLE_EQ(o.rows[i].price, want[i].price);
    }
    EXPECT_DOUBLE_EQ(o.rows[2].amount, 7407);
    EXPECT_EQ(o.rows[1].sizes, (std::map<std::string, double>{{"98", 1}, {"104", 1}}));
    // By value, not as text: 98 before 104.
    EXPECT_EQ(o.sizes, (std::vector<std::string>{"98", "104", "110", "116"}));
    EXPECT_TRUE(o.struck.empty());
}

TEST_F(OrderReader, ScannedPageAndPageWithoutTableGiveNoRows) {
    {
        PdfPages pdf(path("scan.pdf"));
        pdf.picture_page({"Art. No   Colour   Qty   Price", "KT-1      Red      10    5.00"});
    }
    {
        PdfPages pdf(path("letter.pdf"));
        pdf.text(40, 60, "Dear customer, the description and quantity of goods follow in $.");
    }
    const PdfOrder scan = read_order(path("scan.pdf"));
    EXPECT_TRUE(scan.rows.empty());
    EXPECT_TRUE(scan.struck.empty());
    EXPECT_EQ(scan.currency, "");
    const PdfOrder letter = read_order(path("letter.pdf"));
    EXPECT_TRUE(letter.rows.empty());
    EXPECT_EQ(letter.currency, "USD");
    EXPECT_EQ(letter.doc_no, "");
}

// A header whose sizes stand under a "Size" heading, a line with a single size, an article
// inherited from a merged cell, and a crossed-out line without a colour or quantity.
TEST_F(OrderReader, SizesUnderTheirHeadingAndLinesUnderAMergedArticle) {
    {
        PdfPages pdf(path("two_row.pdf"));
        pdf.text(40, 50, "Invoice # INV/2024/15   Total in ₺");
        pdf.row(90, {{40, "Model"}, {120, "Renk"}, {250, "Beden"}, {400, "Adet"}, {470, "Fiyat"}});
        pdf.row(102, {{230, "XS"}, {260, "S"}, {290, "M"}, {320, "3XL"}});
        pdf.row(120, {{40, "AB-1"}, {120, "Lacivert"}, {230, "1"}, {260, "2"}, {290, "2"}, {320, "1"}, {400, "6"}, {470, "10"}});
        pdf.row(135, {{120, "Bej"}, {260, "4"}, {400, "4"}});
        pdf.row(150, {{40, "AB-2"}, {120, "Siyah"}, {470, "9"}});
        pdf.strike(40, 500, 150);
        pdf.row(165, {{40, "AB-3"}, {320, "2"}, {400, "2"}, {470, "8"}});
        pdf.strike(40, 500, 165, Rgb{0, 0, 0.8}, 0.25);  // a blue hairline
    }
    const PdfOrder o = read_order(path("two_row.pdf"));
    ASSERT_TRUE(has_facts(o, "INV/2024/15", "TRY", 2));
    EXPECT_EQ(o.rows[0].sizes, (std::map<std::string, double>{{"XS", 1}, {"S", 2}, {"M", 2}, {"3XL", 1}}));
    EXPECT_EQ(o.rows[1].model, "AB-1");
    EXPECT_FALSE(o.rows[1].auto_model);
    EXPECT_EQ(o.rows[1].color, "Bej");
    EXPECT_DOUBLE_EQ(o.rows[1].price, 10);  // from the same model
    EXPECT_EQ(o.sizes, (std::vector<std::string>{"XS", "S", "M", "3XL"}));
    EXPECT_EQ(o.struck, (std::vector<std::string>{"AB-2 Siyah", "AB-3 — 2 əd."}));
}

// A local wholesaler's invoice in Azerbaijani in manat: goods named without articles, a
// delivery charge, a sample, and the total line.
TEST_F(OrderReader, AzerbaijaniInvoiceInManat) {
    {
        PdfPages pdf(path("az.pdf"));
        pdf.text(40, 50, "Qaimə № Q-15");
        pdf.row(90, {{40, "Malın adı"}, {170, "Rəng"}, {260, "Say"}, {330, "Qiymət"}, {430, "Məbləğ"}});
        pdf.row(110, {{40, "Köynək uzunqol"}, {170, "Ağ"}, {260, "12"}, {330, "15,50 ₼"}, {430, "186,00 ₼"}});
        pdf.row(125, {{40, "Köynək uzunqol"}, {170, "Qara"}, {260, "8"}, {430, "124,00 ₼"}});
        pdf.row(140, {{40, "Şalvar"}, {170, "Göy"}, {260, "5"}, {330, "30"}, {430, "150"}});
        pdf.row(155, {{40, "Çatdırılma haqqı"}, {260, "1"}, {330, "10"}, {430, "10"}});
        pdf.row(170, {{40, "Nümunə"}, {170, "Qırmızı"}, {260, "1"}});
        pdf.row(190, {{40, "Cəmi:"}, {260, "27"}, {430, "470,00 ₼"}});
    }
    const PdfOrder o = read_order(path("az.pdf"));
    ASSERT_TRUE(has_facts(o, "Q-15", "AZN", 3));
    EXPECT_EQ(o.rows[0].model, "Q-15-1");
    EXPECT_EQ(o.rows[1].model, "Q-15-1");  // the same goods in another colour
    EXPECT_EQ(o.rows[2].model, "Q-15-2");
    EXPECT_TRUE(o.rows[2].auto_model);
    EXPECT_EQ(o.rows[0].description, "Köynək uzunqol");
    EXPECT_DOUBLE_EQ(o.rows[1].price, 15.5);  // 124 / 8
    EXPECT_TRUE(o.rows[0].sizes.empty());
    EXPECT_DOUBLE_EQ(o.rows[2].sum_sizes, 5);
    EXPECT_TRUE(o.sizes.empty());
}

// A factory's order in Chinese with English beside it, prices in yuan, a colour whose name
// runs on to a second line, and a discount line.
TEST_F(OrderReader, ChineseOrderWithAColourOnTwoLines) {
    {
        PdfPages pdf(path("cn.pdf"));
        pdf.family("WenQuanYi Micro Hei");
        pdf.text(40, 50, "订单号: GZ-8812");
        pdf.row(90, {{40, "款号/Style"}, {120, "颜色/Color"}, {220, "S"}, {250, "M"}, {280, "L"}, {330, "数量"},
                     {400, "单价"}, {480, "金额"}});
        pdf.row(110, {{40, "A-77"}, {120, "深蓝色"}, {220, "10"}, {250, "10"}, {280, "10"}, {330, "30"},
                      {400, "¥45.00"}, {480, "¥1350.00"}});
        pdf.row(124, {{120, "(navy)"}});
        pdf.row(140, {{40, "A-78"}, {120, "白色"}, {250, "6"}, {330, "6"}, {400, "¥52.00"}, {480, "¥312.00"}});
        pdf.row(160, {{40, "折扣"}, {330, "1"}, {480, "¥100.00"}});
    }
    const PdfOrder o = read_order(path("cn.pdf"));
    ASSERT_TRUE(has_facts(o, "GZ-8812", "CNY", 2));
    EXPECT_EQ(o.rows[0].model, "A-77");
    EXPECT_EQ(o.rows[0].color, "深蓝色 (navy)");
    EXPECT_DOUBLE_EQ(o.rows[0].price, 45);
    EXPECT_EQ(o.rows[1].sizes, (std::map<std::string, double>{{"M", 6}}));
    EXPECT_EQ(o.sizes, (std::vector<std::string>{"S", "M", "L"}));
}

// A page of 14,000 points a side (about five metres) is looked at for crossed-out lines at
// a scale that keeps its picture small, and still finds them.
TEST_F(OrderReader, HugePageIsRenderedSmaller) {
    {
        PdfPages pdf(path("huge.pdf"), 14000, 14000);
        pdf.font(120);
        pdf.row(500, {{200, "Article"}, {2000, "Colour"}, {5000, "Qty"}, {8000, "Price"}});
        pdf.row(2000, {{200, "HG-1"}, {2000, "Red"}, {5000, "4"}, {8000, "9.50"}});
        pdf.row(8000, {{200, "HG-2"}, {2000, "Blue"}, {5000, "3"}, {8000, "9.50"}});
        pdf.line(200, 8000 - 38, 8400, 8000 - 38, 12);
        pdf.row(13000, {{200, "HG-3"}, {2000, "Green"}, {5000, "2"}, {8000, "9.50"}});
    }
    const PdfOrder o = read_order(path("huge.pdf"));
    ASSERT_EQ(o.rows.size(), 2u) << o.text;
    EXPECT_EQ(o.rows[1].model, "HG-3");
    EXPECT_EQ(o.struck, (std::vector<std::string>{"HG-2 Blue — 3 əd."}));
}

TEST_F(OrderReader, FilesThatAreNoReadableOrderGiveReadableErrors) {
    { std::ofstream(path("note.pdf")) << "Bu PDF deyil, sadəcə mətndir.\n"; }
    { std::ofstream(path("broken.pdf"), std::ios::binary) << "%PDF-1.7\n1 0 obj << /Type /Catalog >>\n\x01\x02garbage"; }
    {
        PdfPages pdf(path("whole.pdf"));
        pdf.text(40, 60, "Order No 1");
    }
    {
        std::ifstream in(path("whole.pdf"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(path("cut.pdf"), std::ios::binary) << bytes.substr(0, 200);
    }
    fs::create_directories(path("folder.pdf"));
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"missing.pdf", "PDF faylı tapılmadı: missing.pdf"},
        {"folder.pdf", "qovluqdur"},
        {"note.pdf", "Bu fayl PDF deyil: note.pdf"},
        {"broken.pdf", "PDF faylı zədələnib, oxunmur: broken.pdf"},
        {"cut.pdf", "PDF faylı zədələnib, oxunmur: cut.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            read_order(path(c.file));
            ADD_FAILURE() << "read without an error";
        } catch (const PdfReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    if (::geteuid() != 0) {
        fs::permissions(path("whole.pdf"), fs::perms::none);
        EXPECT_THROW(read_order(path("whole.pdf")), PdfReadError);
    }
}

// Files spoilt in transfer: bytes changed all over a real order, or the file cut short. Each
// read gives an order or a readable error, never another failure.
TEST_F(OrderReader, SpoiltCopiesGiveAnOrderOrAReadableError) {
    write_proforma(path("good.pdf"));
    std::ifstream in(path("good.pdf"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    std::mt19937 rnd(20240312);
    int errors = 0;
    for (int i = 0; i < 120; ++i) {
        std::string bytes = good;
        if (i % 3 == 0) {
            bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size())(rnd));
        } else {
            for (int k = 0; k < 1 + i % 20; ++k)
                bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(rnd)] =
                    static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rnd));
        }
        try {
            const PdfOrder o = read_order_bytes(bytes, "spoilt.pdf");
            EXPECT_LE(o.rows.size(), 4u);  // a spoilt drawing may lose the pen line through the coat
        } catch (const PdfReadError& e) {
            ++errors;
            EXPECT_NE(std::string(e.what()).find("spoilt.pdf"), std::string::npos);
        }
    }
    EXPECT_GT(errors, 0);
}

TEST_F(OrderReader, PasswordLockedFileSaysSo) {
    if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
    write_proforma(path("open.pdf"));
    const std::string cmd = "qpdf --encrypt gizli sahib 256 -- '" + path("open.pdf") + "' '" + path("locked.pdf") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    try {
        read_order(path("locked.pdf"));
        FAIL() << "a locked file was read";
    } catch (const PdfReadError& e) {
        EXPECT_EQ(std::string(e.what()), "PDF faylı parolla qorunur, oxunmur: locked.pdf");
    }
    // Encrypted with an owner's password only: anyone may open it, and its order is read.
    const std::string owner = "qpdf --encrypt '' sahib 256 -- '" + path("open.pdf") + "' '" + path("owner.pdf") + "'";
    ASSERT_EQ(std::system(owner.c_str()), 0);
    EXPECT_EQ(read_order(path("owner.pdf")).rows.size(), 3u);
}

// Reading holds nothing between calls: the same orders read on four threads at once agree.
TEST_F(OrderReader, ReadsOnSeveralThreadsAtOnce) {
    write_proforma(path("a.pdf"));
    write_kids_order(path("b.pdf"));
    const PdfOrder a = read_order(path("a.pdf")), b = read_order(path("b.pdf"));
    std::vector<std::future<PdfOrder>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async, [&, i] { return read_order(path(i % 2 ? "b.pdf" : "a.pdf")); }));
    for (int i = 0; i < 4; ++i) {
        const PdfOrder o = runs[static_cast<size_t>(i)].get();
        const PdfOrder& want = i % 2 ? b : a;
        EXPECT_EQ(o.text, want.text);
        EXPECT_EQ(o.rows.size(), want.rows.size());
        EXPECT_EQ(o.struck, want.struck);
    }
}

#endif

}  // namespace
