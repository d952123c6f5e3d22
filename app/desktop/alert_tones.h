// The not-found sound as a WAV file: a sequence of tones synthesised into one channel of
// 16-bit little-endian samples, and the process-wide cache of the finished files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/fixed_tables/tables.h"

namespace varokan::app {

inline constexpr int ALERT_RATE = 22050;  // samples per second
inline constexpr int ALERT_PEAK = 26000;  // peak of a tone's sine
inline constexpr int ALERT_FADE = 300;    // samples faded in and out at each tone's ends
inline constexpr int WAV_HEADER_BYTES = 44;

// Samples of one step: the whole part of rate x duration.
int tone_samples(const ToneStep& step, int rate = ALERT_RATE);

// A complete WAV file (RIFF header, "fmt " and "data" chunks) of `steps` played in order:
// each step a sine of its frequency with peak ALERT_PEAK, faded in over its first and
// out over its last ALERT_FADE samples, or silence where the frequency is 0. Every sample
// is cut toward zero, so the bytes are the same on every machine.
std::string tone_wav(const std::vector<ToneStep>& steps, int rate = ALERT_RATE);

// The WAV of a sound choice of ALERT_TONES ("1" when none is given), built on first use
// and kept for the life of the process (ALERT_WAVS), shared by every window. A choice the
// table lacks is treated as "1" and kept under "1". Window thread only; the bytes may be
// handed to a player thread, the cache may not.
const std::string& _alert_wav(std::string_view kind = "1");
// How many choices the cache holds.
std::size_t alert_wavs_cached();

}  // namespace varokan::app
