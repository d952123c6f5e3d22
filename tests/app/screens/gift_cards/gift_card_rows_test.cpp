// What the gift cards screen and its windows show of stored cards: the table row with its
// tag, the filter's stored statuses, the totals tiles, the history box, the sale window's
// terms line and both forms of the slip.
#include "app/screens/gift_cards/gift_card_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "app/look/colors.h"
#include "app/screens/gift_cards/gift_card_texts.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

// The functions take the current day as an argument, so these tests need no fake clock.
const std::string TODAY = "2025-03-15";

// The shown status is worked out, not copied: a card stored as sold whose expiry was 2025-03-14 is
// shown as expired on the 15th and tagged "off". In a sold or used row an empty expiry reads
// "daimi", while a null one on a void card reads as a dash.
TEST(GiftCardRows, TableRowCellsAndTagByStatus) {
    const struct {
        Record card;
        // In column order: code, nominal, balance, status, time of sale, method, buyer, phone,
        // last use, expiry.
        Texts cells;
        // "act" marks a sold card still in date and "off" an expired, used or void one; an unsold
        // card has no tag.
        Texts tags;
    } cases[] = {
        // An unsold card: no balance and no expiry shown, whatever is stored.
        {{{"code", "M1000000001"}, {"nominal", 100}, {"balance", 0}, {"status", "new"}, {"expires", nullptr}},
         {"M1000000001", "100.00 ₼", "—", "Satılmayıb", "—", "—", "—", "—", "—", "—"},
         {}},
        {{{"code", "M5000000002"}, {"nominal", 1500}, {"balance", 1234.5}, {"status", "sold"},
          {"sold_at", "2025-03-01T09:05:00"}, {"sold_method", "Kart"}, {"customer_name", "Aysel"},
          {"customer_phone", "0501234567"}, {"last_used", "2025-03-10T18:30:00"}, {"expires", "2026-03-01"}},
         {"M5000000002", "1,500.00 ₼", "1,234.50 ₼", "Aktiv", "01.03.2025 09:05", "Kart", "Aysel",
          "0501234567", "10.03.2025 18:30", "01.03.2026"},
         {"act"}},
        // Sold without a time limit: "daimi".
        {{{"code", "M1"}, {"nominal", 50}, {"balance", 50}, {"status", "sold"}, {"sold_at", "2025-03-01T09:05:00"},
          {"sold_method", "Nəğd"}, {"expires", ""}},
         {"M1", "50.00 ₼", "50.00 ₼", "Aktiv", "01.03.2025 09:05", "Nəğd", "—", "—", "—", "daimi"},
         {"act"}},
        {{{"code", "M2"}, {"nominal", 50}, {"balance", 20}, {"status", "sold"}, {"expires", "2025-03-14"}},
         {"M2", "50.00 ₼", "20.00 ₼", "Müddəti bitib", "—", "—", "—", "—", "—", "14.03.2025"},
         {"off"}},
        {{{"code", "M3"}, {"nominal", 50}, {"balance", 0}, {"status", "used"}, {"expires", ""}},
         {"M3", "50.00 ₼", "0.00 ₼", "İstifadə olunub", "—", "—", "—", "—", "—", "daimi"},
         {"off"}},
        {{{"code", "M4"}, {"nominal", 50}, {"balance", 0}, {"status", "void"}, {"expires", nullptr}},
         {"M4", "50.00 ₼", "0.00 ₼", "Ləğv edilib", "—", "—", "—", "—", "—", "—"},
         {"off"}},
    };
    for (const auto& c : cases) {
        const TableRow row = gift_table_row(c.card, TODAY);
        // The row id is the card's code, so an action on a selected row can pass it straight on.
        EXPECT_EQ(row.iid, text_of(c.card["code"]));
        Texts cells;
        for (const Record& v : row.values) cells.push_back(text_of(v));
        EXPECT_EQ(cells, c.cells) << c.card.dump();
        EXPECT_EQ(row.tags, c.tags) << c.card.dump();
    }
}

TEST(GiftCardRows, FilterValuesListTheirStoredStatus) {
    EXPECT_EQ(gift_status_filters(), (Texts{"Hamısı", "Aktiv", "Satılmayıb", "İstifadə olunub", "Ləğv"}));
    // The filter goes by the stored status, so "Aktiv" means sold, which takes in expired cards
    // too. The choice for all cards and an unknown word both give null.
    const std::pair<const char*, Record> cases[] = {
        {"Hamısı", nullptr}, {"Aktiv", "sold"}, {"Satılmayıb", "new"}, {"İstifadə olunub", "used"},
        {"Ləğv", "void"},    {"başqa", nullptr}};
    for (const auto& [filter, stored] : cases) EXPECT_EQ(gift_filter_status(filter), stored) << filter;
}

TEST(GiftCardRows, TilesCoverTheTotals) {
    // The figures agree with each other: 1250 sold less 300.50 used leaves the 949.50 still open
    // on the cards.
    const auto tiles = gift_tiles({{"unsold", 12}, {"sold", 3}, {"sold_sum", 1250}, {"used_sum", 300.5},
                                   {"open_balance", 949.5}});
    ASSERT_EQ(tiles.size(), 4u);
    // The first tile joins two totals, the sum sold and the number of cards sold.
    EXPECT_EQ(tiles[0].value, "1,250.00 ₼  •  3 kart");
    EXPECT_EQ(tiles[0].color, COLOR_EMERALD);
    EXPECT_EQ(tiles[1].value, "300.50 ₼");
    EXPECT_EQ(tiles[2].caption, "Kartlarda qalıq (öhdəlik)");
    EXPECT_EQ(tiles[2].value, "949.50 ₼");
    EXPECT_EQ(tiles[3].value, "12");
    EXPECT_EQ(tiles[3].color, "");
}

TEST(GiftCardRows, HistoryOfANewCardHasNoMoves) {
    // With an empty expiry the status line has no "bitir" part. Unlike the table, this text shows
    // the balance of an unsold card, 0.00, and the blank buyer becomes a dash followed by the
    // usual two spaces.
    EXPECT_EQ(gift_history_text({{"code", "M1000000001"}, {"nominal", 100}, {"balance", 0}, {"status", "new"},
                                 {"expires", ""}, {"customer_name", ""}, {"customer_phone", ""}},
                                Record::array(), TODAY),
              "M1000000001  •  nominal 100.00 ₼  •  qalıq 0.00 ₼\n"
              "Status: Satılmayıb\n"
              "Müştəri: —  \n"
              "\n"
              "Hərəkət yoxdur.");
}

TEST(GiftCardRows, HistoryListsEveryMoveWithItsSignAndParts) {
    const Record card{{"code", "M1001234567"}, {"nominal", 1500}, {"balance", 1234.5}, {"status", "sold"},
                      {"expires", "2026-03-15"}, {"customer_name", "Aysel"}, {"customer_phone", "0501234567"}};
    // One move of each known kind and one unknown, with some fields left out on purpose: a missing
    // method, sale or user must drop out of its line without leaving a gap.
    const Record moves = Record::array(
        {Record{{"kind", "sell"}, {"created_at", "2025-03-01T09:05:10"}, {"amount", 1500}, {"method", "Nəğd"},
                {"user", "Kassir Bir"}},
         Record{{"kind", "redeem"}, {"created_at", "2025-03-02T10:00:00"}, {"amount", 1234.5},
                {"sale_id", "ab12cd34ef56"}, {"user", "Kassir Bir"}},
         Record{{"kind", "back"}, {"created_at", "2025-03-03T11:00:00"}, {"amount", 40}, {"sale_id", "ab12cd34ef56"}},
         Record{{"kind", "unsell"}, {"created_at", "2025-03-04T12:00:00"}, {"amount", 100}, {"method", "Kart"}},
         Record{{"kind", "odd"}, {"created_at", "2025-03-05T13:00:00"}, {"amount", 1}}});
    // Spending carries a minus (U+2212, not a hyphen) and a return to the card a plus; sale and
    // refund have no sign. The head line groups thousands, 1,500.00, but the moves do not,
    // 1500.00. The sale id is cut to eight characters and capitalised, ab12cd34ef56 to AB12CD34,
    // and an unknown kind is printed as stored.
    EXPECT_EQ(gift_history_text(card, moves, TODAY),
              "M1001234567  •  nominal 1,500.00 ₼  •  qalıq 1,234.50 ₼\n"
              "Status: Aktiv  •  bitir: 15.03.2026\n"
              "Müştəri: Aysel  0501234567\n"
              "\n"
              "01.03.2025 09:05  Satıldı  1500.00 ₼  (Nəğd)  — Kassir Bir\n"
              "02.03.2025 10:00  Ödəniş (mal alındı)  \u22121234.50 ₼  çek AB12CD34  — Kassir Bir\n"
              "03.03.2025 11:00  Qaytarma — karta geri  +40.00 ₼  çek AB12CD34\n"
              "04.03.2025 12:00  Pulu qaytarıldı  100.00 ₼  (Kart)\n"
              "05.03.2025 13:00  odd  1.00 ₼");
}

TEST(GiftCardRows, TermsLineByValidity) {
    EXPECT_EQ(gift_terms_line(12),
              "Müddət: 12 ay (satış günündən)  •  pul kassaya girir, satış (dövriyyə) karta görə yox, mal "
              "alınanda yazılır.");
    // Zero months means no time limit. Finding the text at position 0 checks only the start of the
    // line, as the rest is covered above.
    EXPECT_EQ(gift_terms_line(0).rfind("Müddət: daimi  •  pul kassaya girir", 0), 0u);
}

// The fixed last value is the time of printing. It stands in for the sale time when the card has
// none, as the text slip below shows.
GiftSlip slip_of(Record settings, Record card, int width) {
    return GiftSlip{std::move(settings), std::move(card), width, "2025-03-15T12:34:56"};
}

TEST(GiftCardRows, EscposSlipLinesAndStyles) {
    // The shop name has spaces around it and small letters, so the first printed line also checks
    // trimming and capitals, including ə to Ə.
    const auto lines = gift_slip_escpos(slip_of(
        {{"business_name", "  Bərəkət Market "}, {"business_address", "Bakı, Nizami 5"}},
        {{"code", "M1001234567"}, {"nominal", 1000}, {"expires", "2026-03-15"}, {"sold_at", "2025-03-01T09:05:00"},
         {"customer_name", "Aysel Məmmədova"}, {"sold_by", "Kassir Bir"}},
        40));
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& l : lines) got.emplace_back(l.text, l.style);
    // Rules are one character shorter than the paper, 39 for a width of 40, and the label and
    // value lines are padded to the same 39.
    const std::string eq(39, '='), dash(39, '-');
    // The date is that of the sale, 01.03.2025, not of the printing. The amount has no thousands
    // separator and uses AZN in place of the ₼ sign.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"BƏRƏKƏT MARKET", "CBW"},
        {"Bakı, Nizami 5", "CS"},
        {eq, ""},
        {"HƏDİYYƏ KARTI", "CBH"},
        {eq, ""},
        {"", ""},
        {"1000.00 AZN", "CBWH"},
        {"", ""},
        {"M1001234567", "BAR"},
        {"", ""},
        {dash, ""},
        {"Kart kodu:                  M1001234567", ""},
        {"Tarix:                 01.03.2025 09:05", ""},
        {"Etibarlıdır:                 15.03.2026", ""},
        {"Müştəri:                Aysel Məmmədova", ""},
        {"Kassir:                      Kassir Bir", ""},
        {dash, ""},
        {"Kartla mağazada istənilən vaxt", "CS"},
        {"istədiyiniz malı ala bilərsiniz.", "CS"},
        {"Qalıq məbləğ növbəti alışa qalır.", "CS"},
        {"Kart nağd pula dəyişdirilmir.", "CS"},
        {"", ""},
        {"Təşəkkür edirik!", "CB"},
    };
    EXPECT_EQ(got, want);
}

TEST(GiftCardRows, EscposHeaderWidthByNameLengthAndTemplate) {
    const struct {
        int width;
        size_t name_chars;
        // The cases sit on both sides of the limit. The name keeps the W while twice its length
        // fits in the width less one: at 40, 19 letters take 38 of 39, but 20 would take 40. The
        // same holds at 32 for 15 and 16, and at 48 for 23 and 24.
        const char* style;
    } cases[] = {{40, 19, "CBW"}, {40, 20, "CB"}, {32, 15, "CBW"}, {32, 16, "CB"}, {48, 23, "CBW"}, {48, 24, "CB"}};
    for (const auto& c : cases) {
        const auto lines = gift_slip_escpos(
            slip_of({{"business_name", std::string(c.name_chars, 'a')}}, {{"code", "M1"}, {"nominal", 5}}, c.width));
        EXPECT_EQ(lines[0].style, c.style) << c.width << " " << c.name_chars;
        EXPECT_EQ(lines[1].text, std::string(static_cast<size_t>(c.width - 1), '='));  // no address line
    }
}

TEST(GiftCardRows, TextSlipWithDefaultsAndCutValues) {
    // No shop name, no sale time, no expiry, only the seller; 32 columns.
    const std::string text = gift_slip_text(slip_of(
        {{"business_name", ""}}, {{"code", "M5001234567"}, {"nominal", 50}, {"expires", ""}, {"sold_by", "Kassir"}},
        32));
    const std::string eq(31, '='), dash(31, '-');
    // The expected text is built with the same centring and padding helpers, so this checks the
    // order, the default values and which lines appear, not the padding itself. An empty shop name
    // gives VAROKAN, and without a buyer there is no "Müştəri:" line.
    EXPECT_EQ(text, gift_slip_center("VAROKAN", 32) + "\n" + eq + "\n" + gift_slip_center("*  HƏDİYYƏ KARTI  *", 32) +
                        "\n" + eq + "\n\n" + gift_slip_center("50.00 AZN", 32) + "\n\n" +
                        gift_slip_kv("Kart kodu:", "M5001234567", 32) + "\n" +
                        gift_slip_kv("Tarix:", "15.03.2025 12:34", 32) + "\n" +
                        gift_slip_kv("Etibarlıdır:", "daimi", 32) + "\n" + gift_slip_kv("Kassir:", "Kassir", 32) +
                        "\n" + dash + "\n" + gift_slip_center("Kartla mağazada istənilən vaxt", 32) + "\n" +
                        gift_slip_center("istədiyiniz malı ala bilərsiniz.", 32) + "\n" +
                        gift_slip_center("Qalıq məbləğ növbəti alışa qalır.", 32) + "\n" +
                        gift_slip_center("Kart nağd pula dəyişdirilmir.", 32) + "\n\n" +
                        gift_slip_center("Təşəkkür edirik!", 32));
    // A long buyer's name is cut to 22 characters at 32 columns.
    const std::string cut = gift_slip_text(
        slip_of({}, {{"code", "M1"}, {"nominal", 5}, {"customer_name", "Abcdefghijklmnopqrstuvwxyz"}}, 32));
    // The label and its space take 9 characters and the cut name 22, together 31, one less than
    // the width. The line break in the searched text proves that nothing follows the "v".
    EXPECT_NE(cut.find("Müştəri: Abcdefghijklmnopqrstuv\n"), std::string::npos) << cut;
}

}  // namespace
}  // namespace varokan::app
