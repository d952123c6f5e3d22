// Playing short sounds held in memory as WAV file images (the till's alerts).
//
// Threads: any thread; each play opens the sound device for itself and waits on the calling
// thread until the sound has played.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varokan::platform {

// What a WAV image holds: uncompressed PCM of `channels` interleaved channels, `rate`
// frames a second and `bits` bits a sample, and its sample bytes (a view into the image).
struct WavPcm {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::string_view samples;
};

// Reads the RIFF header and the "fmt " and "data" chunks of `wav`. None when the image is
// no WAV file, is not PCM of 8 or 16 bits, or is cut short before its data chunk; a data
// chunk that claims more bytes than the image holds gives what the image holds.
std::optional<WavPcm> read_wav(std::string_view wav);

class Sound {
  public:
    virtual ~Sound() = default;
    // Plays the WAV image `wav` from start to end and returns once it has been played;
    // false when it could not be played (no sound device, an image read_wav refuses).
    // Any thread may call it, several at once: each call plays on its own.
    virtual bool play_wav(const std::string& wav) = 0;
};

}  // namespace varokan::platform
