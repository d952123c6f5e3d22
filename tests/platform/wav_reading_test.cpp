// The WAV images the sound layer takes: what it reads of the header, and the images it
// refuses before any device is opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/sound.h"

namespace varokan::platform {
namespace {

void put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A WAV image with the format fields given and `data` as samples; `extra` is put as a
// chunk of its own between the format and the data.
std::string image(int format, int channels, int rate, int bits, const std::string& data,
                  const std::string& extra = "") {
    std::string fmt;
    put(fmt, format, 2);
    put(fmt, channels, 2);
    put(fmt, rate, 4);
    put(fmt, rate * channels * bits / 8, 4);
    put(fmt, channels * bits / 8, 2);
    put(fmt, bits, 2);
    std::string body = "WAVEfmt ";
    put(body, 16, 4);
    body += fmt;
    if (!extra.empty()) {
        body += "LIST";
        put(body, static_cast<std::uint32_t>(extra.size()), 4);
        body += extra + (extra.size() % 2 ? std::string(1, '\0') : "");
    }
    body += "data";
    put(body, static_cast<std::uint32_t>(data.size()), 4);
    body += data;
    std::string out = "RIFF";
    put(out, static_cast<std::uint32_t>(body.size()), 4);
    return out + body;
}

TEST(WavReading, ReadsTheFormatAndTheSampleBytes) {
    const std::string samples("\x01\x02\x03\x04", 4);
    const auto pcm = read_wav(image(1, 1, 22050, 16, samples));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->rate, 22050);
    EXPECT_EQ(pcm->bits, 16);
    EXPECT_EQ(pcm->samples, samples);

    // A chunk of another kind before the data (odd length, padded) is stepped over.
    const auto tagged = read_wav(image(1, 2, 44100, 8, samples, "abc"));
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->channels, 2);
    EXPECT_EQ(tagged->samples, samples);
}

TEST(WavReading, RefusesWhatIsNoPlainPcm) {
    const std::string samples(8, '\0');
    std::string cut = image(1, 1, 22050, 16, samples);
    cut.resize(30);  // ends inside the format chunk
    const struct {
        const char* what;
        std::string wav;
    } refused[] = {
        {"empty", ""},
        {"no RIFF", "RIFX" + image(1, 1, 22050, 16, samples).substr(4)},
        {"compressed", image(3, 1, 22050, 32, samples)},
        {"24 bits", image(1, 1, 22050, 24, samples)},
        {"no channels", image(1, 0, 22050, 16, samples)},
        {"cut short", cut},
    };
    for (const auto& c : refused) EXPECT_FALSE(read_wav(c.wav)) << c.what;
}

TEST(WavReading, DataLongerThanTheImageGivesWhatIsThere) {
    std::string wav = image(1, 1, 8000, 16, std::string(6, '\x7f'));
    wav[40] = 100;  // the data chunk claims 100 bytes
    const auto pcm = read_wav(wav);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples.size(), 6u);
}

TEST(WavReading, TheSystemSoundRefusesAnImageItCannotRead) {
    Sound* sound = system_platform().sound;
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->play_wav("not a sound"));
}

}  // namespace
}  // namespace varokan::platform
