// The texts of remote help: the ID in groups, the registered name, the chat and WhatsApp
// messages, the countdown and the audit details.
#include "app/screens/remote_help/remote_help_texts.h"

#include <gtest/gtest.h>

namespace varokan::app {
namespace {

namespace texts = remote_help_texts;

TEST(RemoteHelpTexts, PrettyIdKeepsTheDigitsInGroupsOfThree) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"123456789", "123 456 789"}, {"1234", "123 4"},   {"1-2 3-4 5", "123 45"},
        {"", ""},                     {"abc", ""},         {"12", "12"},
        {"123", "123"},               {"٣123", "123"},  // only ASCII digits count
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(texts::pretty_id(raw), shown) << raw;
}

TEST(RemoteHelpTexts, TheHostNameIsTheBusinessNameCutToFortyWholeLetters) {
    EXPECT_EQ(texts::host_name(""), "Varokan");
    EXPECT_EQ(texts::host_name("Ləzzət"), "Ləzzət");
    std::string long_name;
    for (int i = 0; i < 45; ++i) long_name += "ş";  // two bytes each
    EXPECT_EQ(texts::host_name(long_name), long_name.substr(0, 80));
}

TEST(RemoteHelpTexts, MessagesCarryTheGroupedIdAndTheEdition) {
    EXPECT_EQ(texts::chat_text("123456789", "Market 3.4"),
              "🖥 Uzaqdan kömək istəyi — VR ID: 123 456 789 (Market 3.4)");
    EXPECT_EQ(texts::chat_text("", "Market 3.4"), "🖥 Uzaqdan kömək istəyi — VR ID:  (Market 3.4)");
    EXPECT_EQ(texts::wa_text("", "123456789", "Restoran 2.0"),
              "Salam!  — uzaqdan kömək lazımdır. VR ID: 123 456 789 • Restoran 2.0");
    EXPECT_EQ(texts::wa_text("Ləzzət Kafe", "", "Market 3.4"),
              "Salam! Ləzzət Kafe — uzaqdan kömək lazımdır. VR ID: — • Market 3.4");
}

TEST(RemoteHelpTexts, CountdownAndAnswerDetails) {
    EXPECT_EQ(texts::countdown_text(54), "54 saniyə sonra avtomatik rədd ediləcək");
    EXPECT_EQ(texts::answer_details(true, "Elvin"), "qoşulma qəbul edildi • Elvin");
    EXPECT_EQ(texts::answer_details(false, ""), "qoşulma rədd edildi • ");
}

}  // namespace
}  // namespace varokan::app
