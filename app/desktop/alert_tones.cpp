#include "app/desktop/alert_tones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

namespace varokan::app {

namespace {

// Writes `v` as `bytes` little-endian bytes at `at`.
void put_le(std::string& out, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The shared cache of finished files, keyed by the choice after substitution.
std::map<std::string, std::string, std::less<>>& alert_wavs() {
    static std::map<std::string, std::string, std::less<>> cache;
    return cache;
}

}  // namespace

int tone_samples(const ToneStep& step, int rate) {
    return step.sec > 0 ? static_cast<int>(rate * step.sec) : 0;
}

std::string tone_wav(const std::vector<ToneStep>& steps, int rate) {
    std::size_t samples = 0;
    for (const auto& step : steps) samples += static_cast<std::size_t>(tone_samples(step, rate));
    const std::size_t data = 2 * samples;
    std::string out(WAV_HEADER_BYTES + data, '\0');
    out.replace(0, 4, "RIFF");
    put_le(out, 4, static_cast<std::uint32_t>(36 + data), 4);
    out.replace(8, 8, "WAVEfmt ");
    put_le(out, 16, 16, 4);                                    // size of the format chunk
    put_le(out, 20, 1, 2);                                     // PCM
    put_le(out, 22, 1, 2);                                     // one channel
    put_le(out, 24, static_cast<std::uint32_t>(rate), 4);      // samples per second
    put_le(out, 28, static_cast<std::uint32_t>(rate * 2), 4);  // bytes per second
    put_le(out, 32, 2, 2);                                     // bytes per sample frame
    put_le(out, 34, 16, 2);                                    // bits per sample
    out.replace(36, 4, "data");
    put_le(out, 40, static_cast<std::uint32_t>(data), 4);

    std::size_t at = WAV_HEADER_BYTES;
    for (const auto& step : steps) {
        const int n = tone_samples(step, rate);
        for (int i = 0; i < n; ++i, at += 2) {
            if (step.hz <= 0) continue;  // silence: the zeros already there
            // Each step starts at phase 0 and level 0; its last sample keeps 1/ALERT_FADE.
            const double fade = std::min({1.0, static_cast<double>(i) / ALERT_FADE,
                                          static_cast<double>(n - i) / ALERT_FADE});
            const double v =
                ALERT_PEAK * fade * std::sin(2.0 * std::numbers::pi * step.hz * i / rate);
            const auto s = static_cast<std::int16_t>(v);  // cut toward zero; |v| <= ALERT_PEAK
            put_le(out, at, static_cast<std::uint16_t>(s), 2);
        }
    }
    return out;
}

const std::string& _alert_wav(std::string_view kind) {
    const auto* steps = lookup(ALERT_TONES(), kind);
    std::string key(kind);
    if (!steps) {
        key = "1";
        steps = lookup(ALERT_TONES(), key);
    }
    auto& cache = alert_wavs();
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, tone_wav(*steps)).first;
    return it->second;
}

std::size_t alert_wavs_cached() { return alert_wavs().size(); }

}  // namespace varokan::app
