// Reads the text lines back out of a receipt printer job: each line the printer prints as
// text starts with its alignment, bold, font and size commands and ends with a line feed.
#pragma once

#include <string>
#include <vector>

namespace varokan::restaurant::printed {

struct PrintedLine {
    std::string text;  // the printer's bytes of the line
    int align = 0;     // 0 left, 1 centre, 2 right
    bool bold = false;
    bool small = false;
    int size = 0;  // 0x10 double width, 0x01 double height
    bool operator==(const PrintedLine&) const = default;
};

// The text lines of `job`, in printing order; pictures, barcodes and QR codes are skipped.
inline std::vector<PrintedLine> printed_lines(const std::string& job) {
    constexpr char ESC = 0x1b, GS = 0x1d, LF = 0x0a;
    std::vector<PrintedLine> out;
    size_t i = 0;
    while (i + 12 <= job.size()) {
        const bool head = job[i] == ESC && job[i + 1] == 'a' && job[i + 3] == ESC &&
                          job[i + 4] == 'E' && job[i + 6] == ESC && job[i + 7] == 'M' &&
                          job[i + 9] == GS && job[i + 10] == '!';
        if (!head) {
            ++i;
            continue;
        }
        const size_t end = job.find(LF, i + 12);
        if (end == std::string::npos) break;
        out.push_back({job.substr(i + 12, end - i - 12), job[i + 2], job[i + 5] != 0,
                       job[i + 8] != 0, job[i + 11]});
        i = end + 1;
    }
    return out;
}

// The texts alone.
inline std::vector<std::string> printed_texts(const std::string& job) {
    std::vector<std::string> texts;
    for (const PrintedLine& line : printed_lines(job)) texts.push_back(line.text);
    return texts;
}

}  // namespace varokan::restaurant::printed
