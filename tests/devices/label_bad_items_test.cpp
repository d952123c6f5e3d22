// Items as they come from product cards and imports, and label sizes as typed: no layout
// fails on any of them, and nothing it places would start a printer command of its own.
#include <gtest/gtest.h>

#include "devices/barcode_modules.h"
#include "devices/label_layouts.h"

namespace varokan::devices {
namespace {

// Nine items: empty and null records, numbers and lists where text is expected, very long texts,
// line breaks with printer commands, broken UTF-8, blanks, and a price made only of zeros to
// strip.
std::vector<Record> bad_items() {
    return {
        Record::object(),
        Record(nullptr),
        {{"name", 42}, {"price", 9.99}, {"barcode", 4760000000016LL}, {"qty", -3}},
        {{"name", std::string(5000, 'W')},
         {"price", std::string(300, '9')},
         {"barcode", std::string(400, '1')},
         {"old", std::string(200, '8')}},
        {{"name", "a\r\nPRINT 99\r\n\"x"}, {"price", "1\"\r\nCLS"}, {"barcode", "AB\r\nPRINT 9"}},
        {{"name", "\xff\xfe\xc3"}, {"price", "\xe2\x82"}, {"barcode", "\xc3\x28"}},
        {{"name", "   "},
         {"price", " AZN AZN "},
         {"barcode", "   "},
         {"weighed", true},
         {"plu", "   "}},
        {{"name", "x"},
         {"weighed", "1"},
         {"plu", Record::array({1, 2})},
         {"model", Record::object()},
         {"size", true},
         {"color", -0.0},
         {"brand", 1e308}},
        {{"title", ""}, {"store", std::string(1000, 'S')}, {"price", ".00.00.00"}},
    };
}

TEST(LabelLayoutsBadItems, EveryLayoutOnEverySizeLaysOutWithoutFailing) {
    // Widths and heights in dots, among them zero, negative and far too large ones.
    const std::pair<int, int> sizes[] = {{0, 0},     {1, 1},           {16, 16},  {239, 119},
                                         {463, 319}, {100000, 100000}, {-50, -50}};
    // The defaults, then settings written as text that move the layouts away from them.
    const Record cfgs[] = {Record::object(),
                           {{"label_shop", "4"},
                            {"label_name_lines", "2"},
                            {"label_valign", "center"},
                            {"label_align", "center"},
                            {"label_bar_h", "30"},
                            {"label_top", "15"},
                            {"label_line_gap", "6"},
                            {"label_price_scale", "70"},
                            {"label_price_bg", "white"},
                            {"label_azn", "0"}}};
    for (const Record& cfg : cfgs) {
        for (const char* kind : {"barcode", "geyim", "gift", "price", "weight"}) {
            // One layout function serves all items and sizes in turn, so nothing kept from one
            // item may upset the next.
            const LabelLayoutFn layout = label_layout_for(kind, cfg);
            for (const Record& it : bad_items()) {
                for (const auto& [W, H] : sizes) {
                    // Declared outside the assertion so that the elements can be examined after
                    // it.
                    LabelLayout l;
                    ASSERT_NO_THROW(l = layout(it, W, H)) << kind << " " << it.dump() << " " << W;
                    for (const LabelElement& e : l.elements) {
                        // The jobs write these inside quotes or fields; a line break would end
                        // the command and a bar code must be one the bars carry as it is.
                        EXPECT_EQ(e.text.find_first_of("\r\n"), std::string::npos) << kind;
                        // Only bar code elements are held to this; for other kinds the first half
                        // is already true.
                        EXPECT_TRUE(e.kind != "barcode" || barcode_printable(e.code)) << kind;
                    }
                }
            }
        }
    }
}

TEST(LabelLayoutsBadItems, JobsOfBadItemsKeepOneBlockPerItem) {
    // Null and empty records count too: each must still give a block of its own, or the labels
    // would no longer match the list.
    const std::vector<Record> items = bad_items();
    for (const char* kind : {"barcode", "geyim", "gift", "price", "weight"}) {
        const std::string job = build_tspl(items, label_layout_for(kind, Record::object()));
        size_t blocks = 0, prints = 0;
        // CLS opens a block and PRINT closes it, so each must occur once per item.
        for (size_t at = job.find("CLS\r\n"); at != std::string::npos;
             at = job.find("CLS\r\n", at + 1))
            ++blocks;
        // The search includes the line break before PRINT, so the word inside a quoted text is not
        // counted. If the name holding a line break and PRINT 99 went out unchanged, it would add
        // a tenth PRINT to nine items.
        for (size_t at = job.find("\r\nPRINT "); at != std::string::npos;
             at = job.find("\r\nPRINT ", at + 1))
            ++prints;
        EXPECT_EQ(blocks, items.size()) << kind;
        EXPECT_EQ(prints, items.size()) << kind;
    }
}

}  // namespace
}  // namespace varokan::devices
