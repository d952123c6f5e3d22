// The notes of the running version: which stored record gives them, and how a note's
// lines are cut.
#include "app/screens/maker_panel/release_notes.h"

#include <gtest/gtest.h>

#include <map>

namespace varokan::app {
namespace {

// A blank line is dropped, but a line with only a bullet stays as an empty string: "Varokan
// kassası\n•\n" gives {"Varokan kassası", ""}. So the blank check has to see the line before its
// bullet is cut. The same case shows that the program's name alone does not make a first line a
// title.
TEST(ReleaseNotes, LinesLoseBlanksBulletsAndTheTitleLine) {
    struct Case {
        std::string text;
        Texts lines;
    } cases[] = {
        {"", {}},
        {"  \n\t\n", {}},
        {"• Birinci\r\n* İkinci\r- Üçüncü", {"Birinci", "İkinci", "Üçüncü"}},
        {"–·•  qarışıq\x0bsonra\x0c", {"qarışıq", "sonra"}},
        {"a\u2028b\u2029c\u0085d", {"a", "b", "c", "d"}},
        {"VAROKAN 3.95 — Yeniliklər\nxəta düzəldildi", {"xəta düzəldildi"}},
        // The full lower case of "İ" is "i" and a combining dot: no "yenilik" in it.
        {"VAROKAN — YENİLİKLƏR", {"VAROKAN — YENİLİKLƏR"}},
        {"Varokan kassası\n•\n", {"Varokan kassası", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(note_lines(c.text), c.lines) << c.text;
}

// Versions match by the number in each part, not by spelling: "3.095" counts as "3.95", while
// "3.95.0" does not. The result carries the running version's spelling, and a message used in
// place of release notes has an empty date.
TEST(ReleaseNotes, TheReleaseNotesComeFirstAndOnlyForTheRunningVersion) {
    struct Case {
        std::string name;
        std::map<std::string, Record> meta;
        Record want;
    } cases[] = {
        {"nothing stored", {}, nullptr},
        {"the release of this version",
         {{"update_release", R"({"version": "3.095", "notes": "• bir\n• iki", "date": "2026-12-01"})"},
          {"update_info", R"({"version": "3.95", "message": "mesaj"})"}},
         Record{{"version", "3.95"}, {"date", "2026-12-01"}, {"lines", Texts{"bir", "iki"}}}},
        {"another version's release, this version's message",
         {{"update_release", R"({"version": "3.95.0", "notes": "bir"})"},
          {"update_info", R"({"version": "3.95", "message": "mesaj"})"}},
         Record{{"version", "3.95"}, {"date", ""}, {"lines", Texts{"mesaj"}}}},
        {"notes that are only a title", {{"update_release", R"({"version": "3.95", "notes": "Varokan yenilikləri"})"}}, nullptr},
        {"bad stored text", {{"update_release", "{yox"}, {"update_info", "[1, 2]"}}, nullptr},
    };
    for (const Case& c : cases) {
        // Stands in for the store's lookup and hands back the raw stored text, so parsing is left
        // to current_notes. Text that does not parse ("{yox") and JSON that is not an object ("[1,
        // 2]") must both end in null, not in an exception.
        const auto get = [&c](const std::string& key, const Record& fallback) {
            const auto it = c.meta.find(key);
            return it == c.meta.end() ? fallback : it->second;
        };
        EXPECT_EQ(current_notes("3.95", get), c.want) << c.name;
    }
}

}  // namespace
}  // namespace varokan::app
