// The server's book of write answers: kept across a new opening of the file, bounded in age
// and number, owner-only, and a damaged file set aside rather than read.
#include "net/answer_book.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "store/file_bytes.h"
#include "tests/store/store_fixture.h"

namespace varokan::net {
namespace {

using varokan::testing::TempDir;

const Record SALE_ANSWER{{"result", {{"id", "S-1"}, {"total", 2.5}, {"note", "Çay ₼"}}}};

TEST(AnswerBook, AnAnswerOutlivesTheProgramThatKeptIt) {
    TempDir dir;
    const std::string path = dir.file("lan_answers.db");
    {
        AnswerBook book(path);
        ASSERT_TRUE(book.usable());
        book.keep("dev:rid-1", SALE_ANSWER);
        book.keep("dev:rid-2", Record{{"error", "ValueError"}, {"msg", "Səhv"}});
    }
    AnswerBook again(path);
    EXPECT_EQ(again.find("dev:rid-1"), SALE_ANSWER);
    EXPECT_EQ(again.find("dev:rid-2").value_or(nullptr)["error"], "ValueError");
    EXPECT_EQ(again.find("other:rid-1"), std::nullopt) << "another computer's id is its own";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AnswerBook, OnlyTheNewestAndRecentAnswersAreKept) {
    struct Case {
        const char* what;
        size_t max_kept;
        int64_t age_s;       // how old the first answers are when looked up
        bool first_found;    // the oldest of three answers
        bool last_found;     // the newest
    };
    const Case cases[] = {
        {"within both limits", 10, 60, true, true},
        {"over the count", 2, 60, false, true},
        {"over the age", 10, 8 * 24 * 3600, false, true},
        {"just at the age", 10, 7 * 24 * 3600, true, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        int64_t clock = 1'000'000;
        AnswerBookLimits limits;
        limits.max_kept = c.max_kept;
        AnswerBook book(dir.file("a.db"), limits, [&] { return clock; });
        book.keep("d:1", Record(1));
        book.keep("d:2", Record(2));
        clock += c.age_s;
        book.keep("d:3", Record(3));
        EXPECT_EQ(book.find("d:1").has_value(), c.first_found) << c.what;
        EXPECT_EQ(book.find("d:3").has_value(), c.last_found) << c.what;
        // The limits hold for a new opening of the file too.
        AnswerBook reopened(dir.file("a.db"), limits, [&] { return clock; });
        EXPECT_EQ(reopened.find("d:1").has_value(), c.first_found) << c.what << ", reopened";
    }
}

TEST(AnswerBook, ADamagedFileIsSetAsideAndANewOneServes) {
    TempDir dir;
    const std::string path = dir.file("lan_answers.db");
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(4096, 'x');
    }
    AnswerBook book(path);
    ASSERT_TRUE(book.usable());
    EXPECT_EQ(read_file_bytes(path + ".zedeli"), std::string(4096, 'x'));
    book.keep("d:1", SALE_ANSWER);
    EXPECT_EQ(book.find("d:1"), SALE_ANSWER);
}

}  // namespace
}  // namespace varokan::net
