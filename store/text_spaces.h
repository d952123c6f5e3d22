// The whitespace test of the text helpers (store/text_fold.h), for readers that walk a text
// code point by code point. Defined in text_fold.cpp beside the folding that uses it.
//
// Threads: any thread; a pure function.
#pragma once

namespace varokan {

// Whether the code point is whitespace as Python's str.isspace() reads it (ASCII \t \n \v \f
// \r, U+001C..U+001F, space, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000).
bool is_py_space(char32_t c);

}  // namespace varokan
