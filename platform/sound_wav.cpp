#include <cstdint>

#include "platform/sound.h"

namespace varokan::platform {

namespace {

std::uint32_t le(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

}  // namespace

std::optional<WavPcm> read_wav(std::string_view wav) {
    if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<WavPcm> pcm;
    bool have_format = false;
    std::size_t at = 12;
    while (at + 8 <= wav.size()) {
        const std::string_view id = wav.substr(at, 4);
        const std::size_t size = le(wav, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= wav.size()) {
            if (le(wav, body, 2) != 1) return std::nullopt;  // only plain PCM
            pcm = WavPcm{static_cast<int>(le(wav, body + 2, 2)),
                         static_cast<int>(le(wav, body + 4, 4)),
                         static_cast<int>(le(wav, body + 14, 2)),
                         {}};
            have_format = pcm->channels > 0 && pcm->rate > 0 && (pcm->bits == 8 || pcm->bits == 16);
            if (!have_format) return std::nullopt;
        } else if (id == "data") {
            if (!have_format) return std::nullopt;
            pcm->samples = wav.substr(body, std::min(size, wav.size() - body));
            return pcm;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return std::nullopt;
}

}  // namespace varokan::platform
