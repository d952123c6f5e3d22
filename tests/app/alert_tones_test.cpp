// The not-found sounds as WAV bytes: the header fields, the samples of every step, their
// fades and the values of single samples, pinned so that a change of the synthesis shows.
#include "app/desktop/alert_tones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"

namespace varokan::app {
namespace {

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
int sample_at(const std::string& wav, std::size_t i) {
    return static_cast<std::int16_t>(le(wav, WAV_HEADER_BYTES + 2 * i, 2));
}

struct KindCase {
    const char* kind;
    std::vector<std::size_t> steps;  // samples of each step
    std::size_t file_bytes;
};

const KindCase KINDS[] = {
    {"1", {3528, 1102, 6615}, 22534},
    {"2", {3969, 3969, 3969, 3969, 3969}, 39734},
    {"3", {1984, 1543, 1984, 1543, 1984}, 18120},
    {"4", {14332}, 28708},
    {"5", {2646, 2646, 2646, 7717}, 31354},
};

TEST(AlertTones, EveryKindHasThePlainHeaderAndItsStepsSampleCounts) {
    for (const KindCase& c : KINDS) {
        SCOPED_TRACE(c.kind);
        const std::string& wav = _alert_wav(c.kind);
        std::size_t samples = 0;
        for (std::size_t n : c.steps) samples += n;
        ASSERT_EQ(wav.size(), c.file_bytes);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(le(wav, 4, 4), 36 + 2 * samples);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(wav, 16, 4), 16u);
        EXPECT_EQ(le(wav, 20, 2), 1u);  // PCM
        EXPECT_EQ(le(wav, 22, 2), 1u);  // one channel
        EXPECT_EQ(le(wav, 24, 4), 22050u);
        EXPECT_EQ(le(wav, 28, 4), 44100u);
        EXPECT_EQ(le(wav, 32, 2), 2u);
        EXPECT_EQ(le(wav, 34, 2), 16u);
        EXPECT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(le(wav, 40, 4), 2 * samples);
        ASSERT_EQ(lookup(ALERT_TONES(), c.kind)->size(), c.steps.size());
        std::size_t start = 0;
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const ToneStep& step = (*lookup(ALERT_TONES(), c.kind))[k];
            EXPECT_EQ(static_cast<std::size_t>(tone_samples(step)), c.steps[k]) << "step " << k;
            // Every step starts at phase 0 and level 0, and its last sample is faded out
            // to 1/300 of the peak at most.
            EXPECT_EQ(sample_at(wav, start), 0) << "step " << k;
            EXPECT_LE(std::abs(sample_at(wav, start + c.steps[k] - 1)), 26000 / 300 + 1)
                << "step " << k;
            start += c.steps[k];
        }
    }
}

TEST(AlertTones, SamplesAreTheFadedSineCutTowardZero) {
    const std::string& two_tones = _alert_wav("1");
    // 1250 Hz at the levels 1/300, 2/300 and 3/300 of the fade in.
    EXPECT_EQ(sample_at(two_tones, 1), 30);
    EXPECT_EQ(sample_at(two_tones, 2), 113);
    EXPECT_EQ(sample_at(two_tones, 3), 227);
    // Full level in the middle of the first step; its last two samples mirror the first.
    EXPECT_EQ(sample_at(two_tones, 1000), -24134);
    EXPECT_EQ(sample_at(two_tones, 3526), -113);
    EXPECT_EQ(sample_at(two_tones, 3527), -30);
    // The pause is silent; the 750 Hz step then starts again from 0.
    for (std::size_t i = 3528; i < 3528 + 1102; ++i) ASSERT_EQ(sample_at(two_tones, i), 0) << i;
    EXPECT_EQ(sample_at(two_tones, 4631), 18);
    EXPECT_EQ(sample_at(two_tones, 11243), -71);
    EXPECT_EQ(sample_at(two_tones, 11244), -18);
    int peak = 0;
    for (std::size_t i = 0; i < 11245; ++i)
        peak = std::max(peak, std::abs(sample_at(two_tones, i)));
    EXPECT_EQ(peak, 25999);

    // The siren dips to silence at each change of tone.
    const std::string& siren = _alert_wav("2");
    EXPECT_EQ(sample_at(siren, 3968), -21);
    EXPECT_EQ(sample_at(siren, 3969), 0);
    EXPECT_EQ(sample_at(siren, 3970), 33);
    EXPECT_EQ(sample_at(siren, 2000), -19247);
}

TEST(AlertTones, SilenceAndUnknownKindsAreTheTwoTonesKeptOnce) {
    const std::string& two_tones = _alert_wav("1");
    const std::size_t kept = alert_wavs_cached();
    for (const char* kind : {"0", "9", "", "01"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(&_alert_wav(kind), &two_tones);
    }
    EXPECT_EQ(alert_wavs_cached(), kept);
}

}  // namespace
}  // namespace varokan::app
