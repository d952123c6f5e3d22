// The percentage column's switches, heading and cells, and how seldom the switches are read.
#include "app/kits/pct_labels.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/fake_clock.h"

namespace varokan::app {
namespace {

class PctLabelsTest : public ::testing::Test {
  protected:
    PctLabels labels{[this] { return store; },
                     [this](const std::string& key, const Record& def) -> Record {
                         ++reads;
                         if (failing.count(key)) throw std::runtime_error("bağlantı yoxdur");
                         const auto it = meta.find(key);
                         return it == meta.end() ? def : Record(it->second);
                     },
                     [this] { return clock.now; }};
    void both_on() {
        meta["recv_show_margin"] = "1";
        meta["show_markup"] = "1";
    }

    varokan::testing::FakeClock clock;
    uint64_t store = 7;  // the generation of the store in use
    std::map<std::string, std::string> meta;
    std::map<std::string, bool> failing;
    int reads = 0;
};

TEST_F(PctLabelsTest, CellsFollowTheWorkedValues) {
    both_on();
    struct Case {
        std::optional<double> cost, price;
        std::string text;
    };
    const std::vector<Case> cases{
        {10, 12.5, "20% / 25%"},     {7, 8, "12% / 14%"},  // the margin 12.5 goes to even 12
        {8, 7, "-14% / -12%"},       {3, 7, "57% / 133%"},
        {5, 5, "0% / 0%"},           {1000, 999, "-0% / -0%"},  // a small loss keeps its sign
        {0, 7, "—"},                 {std::nullopt, 7, "—"},
        {-2, 7, "—"},                {3, 0, "—"},
        {3, std::nullopt, "—"},      {3, -1, "—"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(labels._pct_txt(c.cost, c.price), c.text);
    }
}

TEST_F(PctLabelsTest, SwitchesGiveHeadingAndParts) {
    struct Case {
        std::optional<std::string> margin, markup;
        std::string head, cell;
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, "Natsenka", "25%"},  // the defaults: markup only
        {"1", "1", "Marja / Nats.", "20% / 25%"},
        {"1", "0", "Marja", "20%"},
        {"0", "0", "Natsenka", "—"},
        {"", "", "Natsenka", "25%"},  // empty values take the defaults
        {" 1", "1 ", "Natsenka", "—"},  // not trimmed: off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head + " " + c.cell);
        meta.clear();
        if (c.margin) meta["recv_show_margin"] = *c.margin;
        if (c.markup) meta["show_markup"] = *c.markup;
        clock.now += PctLabels::CACHE_SECONDS;
        EXPECT_EQ(labels._pct_head(), c.head);
        EXPECT_EQ(labels._pct_txt(10, 12.5), c.cell);
    }
}

// A failed read replaces the whole pair: margin off, markup on, and it is remembered too.
TEST_F(PctLabelsTest, FailedReadGivesMarkupOnlyAndIsKept) {
    both_on();
    failing["show_markup"] = true;
    EXPECT_EQ(labels._pct_flags(), std::make_pair(false, true));
    const int after = reads;
    failing.clear();
    EXPECT_EQ(labels._pct_flags(), std::make_pair(false, true));
    EXPECT_EQ(reads, after);
}

// Within 5 seconds on the same store the switches are read once; later, or on another store
// object (another generation, wherever it stands), they are read again at once.
TEST_F(PctLabelsTest, SwitchesAreReadOncePerFiveSecondsAndStore) {
    both_on();
    for (int row = 0; row < 4000; ++row) labels._pct_txt(10, 12.5);
    EXPECT_EQ(reads, 2);
    meta["recv_show_margin"] = "0";
    clock.now += 4.9;
    EXPECT_EQ(labels._pct_head(), "Marja / Nats.");
    EXPECT_EQ(reads, 2);
    clock.now += 0.1;
    EXPECT_EQ(labels._pct_head(), "Natsenka");
    EXPECT_EQ(reads, 4);
    meta["recv_show_margin"] = "1";
    store = 8;
    EXPECT_EQ(labels._pct_head(), "Marja / Nats.");
    EXPECT_EQ(reads, 6);
}

// The VAT label shows the stored rate as it stands, trimmed, and 18 when there is none.
TEST_F(PctLabelsTest, VatLabelShowsTheStoredRate) {
    const PctLabels::MetaRead read = [this](const std::string& key, const Record& def) -> Record {
        const auto it = meta.find(key);
        return it == meta.end() ? def : Record(it->second);
    };
    struct Case {
        std::optional<std::string> stored;
        std::string label;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, "18%"}, {"", "18%"}, {"   ", "18%"},
                                           {"5", "5%"}, {" 8 ", "8%"}, {"yox", "yox%"}}) {
        meta.clear();
        if (c.stored) meta["fiscal_vat"] = *c.stored;
        EXPECT_EQ(_vat_pct_label(read), c.label);
    }
}

}  // namespace
}  // namespace varokan::app
