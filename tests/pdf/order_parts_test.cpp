// The order reader's parts that need no PDF: numbers in cells, size labels and their order,
// currency marks, document numbers, header lines in the suppliers' languages, lines rebuilt
// from characters, and the crossed-out test on a rendered band.
#include <gtest/gtest.h>

#include <optional>

#include "pdf/document_facts.h"
#include "pdf/order_numbers.h"
#include "pdf/order_table.h"
#include "pdf/page_layout.h"
#include "pdf/size_labels.h"
#include "pdf/strike_marks.h"
#include "pdf/text_units.h"

using namespace varokan::pdf;

namespace {

// A lone separator is the hard case: "1,200" is 1200, because three digits follow it, yet "0,375"
// is 0.375, because nothing but a zero stands before it, and "12,5" has too few digits for a
// group.
TEST(CellNumbers, SeparatorsMarksAndUnitsAsOrdersPrintThem) {
    struct Case {
        const char* cell;
        std::optional<double> want;
    };
    const Case cases[] = {
        {"1,234.50", 1234.5}, {"1.234,50", 1234.5}, {"1 234,50", 1234.5}, {"12,5", 12.5}, {"0,375", 0.375},
        {"1,200", 1200},      {"1.234.567", 1234567}, {"$12.50", 12.5}, {"12.50 USD", 12.5}, {"¥88", 88},
        {"€ 7,25", 7.25},     {"120 pcs", 120},     {"12 əd.", 12},      {"₼5", 5},             {"0", 0},
        // not one number
        {"", std::nullopt}, {"KT-2041", std::nullopt}, {"2XL", std::nullopt}, {"-5", std::nullopt},
        {"1e9", std::nullopt}, {"12 and 13 boxes", std::nullopt}, {"99999999999", std::nullopt},
        {"$", std::nullopt}, {"1/2", std::nullopt}, {"12.5.a", std::nullopt},
    };
    // The comparison is exact. It holds because every wanted value (12.5, 0.375, 7.25 and so on)
    // has an exact binary form; a case such as 0.1 would also depend on how the parser rounds.
    for (const Case& c : cases) EXPECT_EQ(cell_number(c.cell), c.want) << c.cell;
}

TEST(CellNumbers, CountsInShortTexts) {
    // Negative zero must lose its sign, and a million must be written out in digits, not with an
    // exponent.
    const std::pair<double, const char*> cases[] = {
        {12, "12"}, {12.5, "12.5"}, {0.375, "0.375"}, {-0.0, "0"}, {1e6, "1000000"}, {2.25, "2.25"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(plain_number(v), text);
}

TEST(SizeLabels, WhatNamesASizeColumn) {
    for (const char* yes : {"XXS", "xs", "M", "XL", "2XL", "8XL", "36", "104", "4Y", "18M", "110CM", "S/M", "44-46", "3-4Y"})
        EXPECT_TRUE(is_size_label(yes)) << yes;
    // Several of these are near misses of accepted labels: "8XL" passes but "9XL" does not, "104"
    // passes but "2024" does not, and "S/M" passes but "S/M/L" and "XL/" do not.
    for (const char* no : {"", "Qty", "9XL", "2024", "Price", "A", "XL/", "S/M/L", "12.5", "No"})
        EXPECT_FALSE(is_size_label(no)) << no;
}

TEST(SizeLabels, LettersInTheirOrderThenNumbersByValueThenTheRestAsTheyCame) {
    // M stands here twice and comes out once, while 3XL and XXXL are both kept as different texts.
    // XXXL comes out first although it arrives later, so arrival does not settle that pair. Sorted
    // as text, 98 would land after 110.
    const std::vector<std::string> labels = {"XL", "104", "S/M", "M", "98", "3XL", "2XL", "XXXL", "XXS", "4Y", "M", "110"};
    EXPECT_EQ(sorted_sizes(labels),
              (std::vector<std::string>{"XXS", "M", "XL", "2XL", "XXXL", "3XL", "98", "104", "110", "S/M", "4Y"}));
    EXPECT_TRUE(sorted_sizes({}).empty());
}

TEST(CurrencyMarks, FirstMarkOfTheText) {
    struct Case {
        const char* text;
        const char* code;
    };
    // Codes hide inside ordinary words: TRY in COUNTRY, EUR in EUROPE, "руб" in "Рубашка". Such a
    // hit must be passed over and the search go on, so the COUNTRY line still yields USD.
    const Case cases[] = {
        {"Total: 100 TL", "TRY"},
        {"COUNTRY OF ORIGIN: CHINA\nPrices in USD", "USD"},
        {"try it, it is free", ""},
        {"Цена, руб.", "RUB"},
        {"Рубашка мужская, 1200 рублей", "RUB"},
        {"Рубашка мужская", ""},
        {"Cəmi 12 ₼", "AZN"},
        {"EUROPE LTD, prices EUR", "EUR"},
        {"€5 then $6", "EUR"},
        {"RMB 100 / US$ 14", "CNY"},
        {"单价 ¥88", "CNY"},
        {"Amount AZN1", ""},  // glued to a number, not a word of its own
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(first_currency(c.text), c.code) << c.text;
}

// Builds a line from left edges and texts, each character 5 units wide. Width goes by code points,
// not bytes, so "Цвет" is 20 wide and not 40. Words must be given left to right and there must be
// at least one, since the line's box is taken from the first and last.
Line line_of(const std::vector<std::pair<double, std::string>>& words, double y = 100, double h = 10) {
    Line line;
    for (const auto& [x, text] : words) {
        const double w = 5.0 * static_cast<double>(utf8_points(text).size());
        line.words.push_back({text, {x, y, x + w, y + h}});
    }
    line.box = {line.words.front().box.x0, y, line.words.back().box.x1, y + h};
    return line;
}

// Sets words 3 units apart from x = 40, as running text: "Order No:" gives "Order" at 40 to 65 and
// "No:" from 68. The text needs at least one word, because line_of reads the first.
Line spaced_line(const std::string& text, double y = 100) {
    std::vector<std::pair<double, std::string>> words;
    double x = 40;
    std::string cur;
    // The added space ends the last word, which would otherwise never be pushed. Splitting by
    // bytes does not break UTF-8, as a space byte never occurs inside a longer character.
    for (char c : text + " ") {
        if (c != ' ') {
            cur += c;
            continue;
        }
        if (cur.empty()) continue;
        words.push_back({x, cur});
        x += 5.0 * static_cast<double>(utf8_points(cur).size()) + 3;
        cur.clear();
    }
    return line_of(words, y);
}

TEST(DocumentNumbers, NumberAfterItsLeadOnTheSameLine) {
    struct Case {
        const char* line;
        const char* number;
    };
    const Case cases[] = {
        {"Order No: SO-2024-117", "SO-2024-117"},
        {"PROFORMA INVOICE NO. PI-77", "PI-77"},
        {"Invoice #INV-9,", "INV-9"},
        {"Sifariş № 45", "45"},
        {"Заказ №123 от 12.03.2024", "123"},
        {"Sipariş No: 2024/15", "2024/15"},
        {"Invoice No.2024/16", "2024/16"},
        {"Order date: 12.03.2024", ""},
        {"PO Box 1234", ""},
        {"№ Article Qty", ""},
        {"Our order of goods", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(document_number({{spaced_line(c.line)}}), c.number) << c.line;
}

TEST(HeaderLines, ColumnsInTheSuppliersLanguages) {
    using R = ColumnRole;
    // The x positions decide which words form one heading. "Art." ends at 60 and "No" starts at
    // 62, so they join; joined words here are at most 5 units apart, while separate columns are at
    // least 25 apart.
    struct Case {
        std::vector<std::pair<double, std::string>> words;
        std::vector<R> roles;
    };
    const std::vector<Case> cases = {
        {{{40, "Art."}, {62, "No"}, {120, "Description"}, {220, "Colour"}, {300, "S"}, {330, "M"}, {360, "Qty"},
          {420, "Unit"}, {443, "price"}, {520, "Amount"}},
         {R::Model, R::Description, R::Color, R::Size, R::Size, R::Quantity, R::Price, R::Amount}},
        {{{40, "Malın"}, {68, "adı"}, {150, "Rəng"}, {250, "Say"}, {320, "Qiymət"}, {420, "Məbləğ"}},
         {R::Description, R::Color, R::Quantity, R::Price, R::Amount}},
        {{{40, "№"}, {70, "Артикул"}, {150, "Цвет"}, {250, "Кол-во"}, {320, "Цена"}, {420, "Сумма"}},
         {R::Other, R::Model, R::Color, R::Quantity, R::Price, R::Amount}},
        {{{40, "Ürün"}, {62, "kodu"}, {150, "Renk"}, {250, "Adet"}, {320, "Birim"}, {350, "fiyat"}, {420, "Tutar"}},
         {R::Model, R::Color, R::Quantity, R::Price, R::Amount}},
        {{{40, "款号"}, {100, "颜色"}, {160, "数量"}, {220, "单价"}, {280, "金额"}},
         {R::Model, R::Color, R::Quantity, R::Price, R::Amount}},
        // The price heading's currency stays in its column; a photo column is a column of its own.
        {{{40, "Photo"}, {100, "Style"}, {200, "Qty"}, {280, "Price"}, {309, "USD"}, {400, "Total"}, {425, "qty"}},
         {R::Other, R::Model, R::Quantity, R::Price, R::Quantity}},
        // Headings of two columns are not read as one phrase across the gap between them.
        {{{40, "Item"}, {120, "Price"}, {200, "Total"}, {280, "Qty"}}, {R::Model, R::Price, R::Amount, R::Quantity}},
    };
    for (const Case& c : cases) {
        const auto h = read_header(line_of(c.words), nullptr);
        // The assertion must stop the test here, since the next lines read through h. One unread
        // header therefore also hides the cases after it.
        ASSERT_TRUE(h.has_value()) << c.words.front().second;
        std::vector<R> roles;
        for (const Column& col : h->columns) roles.push_back(col.role);
        EXPECT_EQ(roles, c.roles) << c.words.front().second;
    }
}

TEST(HeaderLines, HeadingsPrintedOnTwoLines) {
    using R = ColumnRole;
    const Line top = line_of({{40, "Art."}, {120, "Description"}, {250, "Qty"}, {320, "Unit"}, {420, "Total"}}, 100);
    // This line starts 1 unit below the bottom of the one above (100 + 10, then 111). "Price" sits
    // at the same x as "Unit", so the two together make the price column.
    const Line under = line_of({{40, "No."}, {320, "Price"}, {420, "Amount"}}, 111);
    const auto h = read_header(top, &under);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->lines, 2);
    std::vector<R> roles;
    for (const Column& c : h->columns) roles.push_back(c.role);
    EXPECT_EQ(roles, (std::vector<R>{R::Model, R::Description, R::Quantity, R::Price, R::Amount}));
    // The first goods line under a one-line header stays a goods line.
    const Line goods = line_of({{40, "KT-1"}, {120, "Shirt"}, {250, "12"}, {320, "8.50"}, {420, "102.00"}}, 111);
    // The goods line has the same spacing as the second heading line did, so only its content can
    // keep it out of the header. "Unit" then stays without "Price", which is why column 3 has no
    // known role.
    const auto one = read_header(top, &goods);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->lines, 1);
    EXPECT_EQ(one->columns[3].role, R::Other);
}

TEST(HeaderLines, ProseAndGoodsLinesAreNoHeaders) {
    const Line lines[] = {
        spaced_line("Please check the description and quantity of the goods before you pay the price"),
        spaced_line("KT-2041 Shirt Navy 10 20 30 60 12.50 750.00"),
        spaced_line("Total 60 750.00"),
        spaced_line("Description Qty"),  // two kinds of column only
    };
    for (const Line& l : lines) EXPECT_FALSE(read_header(l, nullptr).has_value()) << l.text();
}

// Headings centred over their cells, as spreadsheets print them, over text that starts at
// each cell's left edge; a colour close to the first size column.
TEST(TableLines, CellsUnderCentredHeadings) {
    const auto header = read_header(line_of({{55, "Model"}, {160, "Description"}, {270, "Colour"}, {335, "S"},
                                             {355, "M"}, {380, "Qty"}, {420, "Price"}}),
                                    nullptr);
    ASSERT_TRUE(header.has_value());
    // Neither the nearest heading nor the gaps are enough alone. "Cotton" (102 to 132) is 22 from
    // "Model" but 28 from "Description"; only together with "shirt" and "long", 3 units apart,
    // does it reach under its heading. Yet "blue" ends at 322, just 3 before the "10" of size S,
    // while "navy" and "blue" of one colour are 7 apart.
    const TableLine t = read_table_line(
        *header,
        line_of({{42, "KT-1"}, {102, "Cotton"}, {135, "shirt"}, {163, "long"}, {252, "Dark"}, {275, "navy"},
                 {302, "blue"}, {325, "10"}, {355, "2"}, {382, "12"}, {420, "8,50"}}),
        3);
    EXPECT_EQ(t.model, "KT-1");
    EXPECT_EQ(t.description, "Cotton shirt long");
    EXPECT_EQ(t.color, "Dark navy blue");
    EXPECT_EQ(t.sizes, (std::map<std::string, double>{{"S", 10}, {"M", 2}}));
    EXPECT_EQ(t.qty, 12);
    EXPECT_EQ(t.price, 8.5);
    EXPECT_EQ(t.page, 3u);
    EXPECT_TRUE(t.has_number);
}

TEST(PageLayout, CharactersBecomeLinesAndWordsByTheirPlaces) {
    // Two lines given out of order; "Qty" and "12" stand a column apart; "Shirt" is kerned.
    auto glyphs_of = [](const std::string& s, double x, double y, double advance) {
        std::vector<Glyph> out;
        for (char32_t cp : utf8_points(s)) {
            out.push_back({cp, {x, y, x + 5, y + 10}});
            x += advance;
        }
        return out;
    };
    std::vector<Glyph> g;
    // Tops within a line differ by up to 1 unit (30 and 31, 10 and 10.5), so lines cannot be
    // grouped by equal y. With an advance of 4.6 and boxes 5 wide, the letters of "Shirt" overlap
    // by 0.4.
    for (auto part : {glyphs_of("12", 200, 31, 5), glyphs_of("Shirt", 40, 30, 4.6), glyphs_of("Qty", 200, 10, 5),
                      glyphs_of("Model", 40, 10.5, 5)})
        g.insert(g.end(), part.begin(), part.end());
    // A printed space after "Shirt" must become neither a word nor a second blank in the line's
    // text.
    g.push_back({U' ', {70, 30, 73, 40}});
    g.push_back({U'x', {0, 0, 0, 0}});  // no size: dropped
    // The product overflows a double to infinity, which gives the glyph a position that cannot be
    // sorted or measured.
    g.push_back({U'y', {1e308 * 10, 30, 1e308 * 10, 40}});  // nowhere: dropped
    const std::vector<Line> lines = build_lines(g);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text(), "Model Qty");
    EXPECT_EQ(lines[1].text(), "Shirt 12");
    EXPECT_DOUBLE_EQ(lines[1].words[1].box.x0, 200);
}

// Blank page where 0 means no ink. At scale 1 a pixel is one page unit, so the boxes in the test
// can be read as pixel positions.
InkPage paper(int w, int h) {
    InkPage p;
    p.width = w;
    p.height = h;
    p.scale = 1;
    p.ink.assign(static_cast<size_t>(w * h), 0);
    return p;
}

void paint(InkPage& p, int x0, int x1, int y0, int y1, uint8_t ink = 255) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) p.ink[static_cast<size_t>(y * p.width + x)] = ink;
}

TEST(CrossedOut, AThinRunAcrossTheMiddleOnly) {
    const Box line{10, 20, 190, 40};  // 20 high, glyph band 25 … 35.6
    // Glyph-like ink: short strokes with gaps, everywhere in the band.
    auto letters = [](InkPage& p) {
        // Strokes 4 wide every 6 pixels ink two thirds of each row, yet no run is longer than 4.
        // Total ink in a row therefore cannot be the sign of a pen line.
        for (int x = 10; x < 190; x += 6) paint(p, x, x + 4, 22, 38);
    };
    InkPage text_only = paper(200, 60);
    letters(text_only);
    EXPECT_FALSE(crossed_out(text_only, line));

    InkPage struck = paper(200, 60);
    letters(struck);
    paint(struck, 8, 192, 30, 32);
    EXPECT_TRUE(crossed_out(struck, line));

    InkPage half_grey = paper(200, 60);  // a hairline split over two pixel rows
    paint(half_grey, 10, 190, 29, 31, 128);
    EXPECT_TRUE(crossed_out(half_grey, line));

    // The fill runs unbroken across the line like a pen stroke, but it is 24 rows thick and covers
    // the whole glyph band.
    InkPage shaded = paper(200, 60);  // a filled row
    paint(shaded, 0, 200, 18, 42, 200);
    EXPECT_FALSE(crossed_out(shaded, line));

    // These are thin and full width, and only their place clears them: rows 19, 39 and 40 lie
    // outside the band of 25 to 35.6.
    InkPage rules = paper(200, 60);  // the table's rules above and below, an underline
    paint(rules, 0, 200, 19, 20);
    paint(rules, 0, 200, 39, 41);
    EXPECT_FALSE(crossed_out(rules, line));

    // It lies at the right height but covers only 50 of the line's 180 units.
    InkPage short_mark = paper(200, 60);  // a dash under one word
    paint(short_mark, 10, 60, 30, 31);
    EXPECT_FALSE(crossed_out(short_mark, line));

    // A band rendered from row 15 on: the page's rows are counted from the band's top.
    InkPage band = paper(200, 30);
    // Buffer rows 15 and 16 are page rows 30 and 31, inside the glyph band. If top were ignored,
    // the stroke would seem to lie above the line and the test would fail.
    band.top = 15;
    paint(band, 10, 190, 15, 17);
    EXPECT_TRUE(crossed_out(band, line));
}

TEST(TextFolding, AlphabetsOfOrdersFoldAlike) {
    // Dotted and dotless i, in either case, fold to the same letter, so Turkish and Azerbaijani
    // capitals match however they were typed.
    EXPECT_EQ(fold("İŞ ıŞ IŞ"), "iş iş iş");
    EXPECT_EQ(fold("ƏLİ ÇÖÜĞ"), "əli çöüğ");
    EXPECT_EQ(fold("КОЛ-ВО Ё"), "кол-во ё");
    EXPECT_EQ(fold("ＱＴＹ"), "qty");
    EXPECT_EQ(folded_words("Q'TY: (pcs)"), (std::vector<std::string>{"q", "ty", "pcs"}));
    // The byte 0xFF cannot occur in UTF-8, so it becomes the replacement character U+FFFD and the
    // letters around it survive. The literals are split because "b" is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(utf8_of(utf8_points("a\xFF" "b")), "a\xEF\xBF\xBD" "b");  // a stray byte
}

}  // namespace
