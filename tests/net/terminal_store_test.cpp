// The restaurant terminal's store: its id kept per box file, the restaurant reads answered
// from the read cache while the server is away, the catalogue computed from the product list,
// and the counts of its offline box.
#include <gtest/gtest.h>

#include "tests/net/terminal_fixture.h"

namespace varokan::testing {
namespace {

using TerminalStore = TerminalTest;

TEST_F(TerminalStore, OpensAgainstTheServerAndKeepsItsHallsForOffline) {
    EXPECT_EQ(terminal->rs_term().size(), 12u);
    const Records halls = terminal->rs_halls();
    ASSERT_EQ(halls.size(), 1u);
    stop_server();
    EXPECT_EQ(terminal->rs_halls(), halls);
}

}  // namespace
}  // namespace varokan::testing
