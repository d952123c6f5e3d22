// The sealed fiscal secrets: what was sealed opens again, on this installation only, and a
// sealed text that was changed does not open.
#include "devices/fiscal/secret_box.h"

#include <gtest/gtest.h>

#include "devices/fiscal/fiscal_error.h"

namespace varokan::fiscal {
namespace {

const std::string BOX_SECRET(64, 'a');
// "Kassa-Parol-1" sealed apart from this program (AES-256-GCM, the nonce 00 01 .. 0b).
const char* const SEALED_ELSEWHERE =
    "enc1:AAECAwQFBgcICQoL0jjF1BvwOZ+Fl3DzISwt0bsR/rExUp+HxyD+qUU=";

TEST(SecretBoxSealing, WhatIsSealedOpensAgainOnlyWhole) {
    const SecretBox box(BOX_SECRET);
    EXPECT_EQ(box.open(SEALED_ELSEWHERE), "Kassa-Parol-1");
    for (const std::string& clear : {std::string("a"), std::string("Kassa-Parol-1"),
                                     "Token ₼ çox uzun " + std::string(300, 'x')}) {
        const std::string sealed = box.seal(clear);
        EXPECT_TRUE(SecretBox::is_sealed(sealed));
        if (clear.size() > 4) EXPECT_EQ(sealed.find(clear), std::string::npos);
        EXPECT_NE(box.seal(clear), sealed);  // a new nonce each time
        EXPECT_EQ(box.open(sealed), clear);
    }
    EXPECT_EQ(box.seal(""), "");
    EXPECT_EQ(box.open("kept from before sealing"), "kept from before sealing");

    const std::string sealed = SEALED_ELSEWHERE;
    const std::string damaged[] = {
        "enc1:",                                         // nothing sealed
        sealed.substr(0, sealed.size() - 4),             // cut
        sealed.substr(0, 10) + "B" + sealed.substr(11),  // one letter changed
        sealed + "\n",                                   // no base64 any more
        "enc1:QUJD",                                     // too short to hold a nonce and tag
    };
    for (const std::string& text : damaged) EXPECT_THROW(box.open(text), FiscalError) << text;
    EXPECT_THROW(SecretBox(std::string(64, 'b')).open(sealed), FiscalError);
}

}  // namespace
}  // namespace varokan::fiscal
