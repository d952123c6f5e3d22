// Sounds through ALSA's default device: every Linux machine has it, and the desktop's
// sound server (PulseAudio, PipeWire) answers it where one runs. Each play opens the
// device for itself, so that several threads can play at once.
#include <alsa/asoundlib.h>

#include <mutex>

#include "platform/sound.h"
#include "platform/unix/unix_facilities.h"

namespace varokan::platform::unix_os {

namespace {

// ALSA writes its own complaints (no sound card, a missing plug-in) to stderr; the caller
// learns of a failure from the answer instead.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

class PcmDevice {
  public:
    PcmDevice() {
        // Opened without waiting, so that a device another program holds makes the play
        // fail at once instead of holding the thread; then blocking writes.
        if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            pcm_ = nullptr;
        if (pcm_ && snd_pcm_nonblock(pcm_, 0) < 0) close();
    }
    ~PcmDevice() { close(); }
    PcmDevice(const PcmDevice&) = delete;
    PcmDevice& operator=(const PcmDevice&) = delete;

    bool play(const WavPcm& w) {
        if (!pcm_) return false;
        const snd_pcm_format_t format = w.bits == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_U8;
        if (snd_pcm_set_params(pcm_, format, SND_PCM_ACCESS_RW_INTERLEAVED, w.channels, w.rate,
                               1 /* resample */, 100000 /* µs of latency */) < 0)
            return false;
        const std::size_t frame = static_cast<std::size_t>(w.channels) * (w.bits / 8);
        snd_pcm_uframes_t left = w.samples.size() / frame;
        const char* at = w.samples.data();
        while (left > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, at, left);
            if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
            if (n < 0) return false;
            at += static_cast<std::size_t>(n) * frame;
            left -= static_cast<snd_pcm_uframes_t>(n);
        }
        return snd_pcm_drain(pcm_) >= 0;
    }

  private:
    void close() {
        if (pcm_) snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
    snd_pcm_t* pcm_ = nullptr;
};

class AlsaSound : public Sound {
  public:
    bool play_wav(const std::string& wav) override {
        static std::once_flag quiet;
        std::call_once(quiet, [] { snd_lib_error_set_handler(quiet_alsa); });
        const std::optional<WavPcm> pcm = read_wav(wav);
        if (!pcm) return false;
        PcmDevice device;
        return device.play(*pcm);
    }
};

}  // namespace

Sound& sound() {
    static AlsaSound alsa;
    return alsa;
}

}  // namespace varokan::platform::unix_os
