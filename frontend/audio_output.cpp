/*
 * Mixes one mono float stream from clips synthesised up front and car voices computed sample by
 * sample. Callers change the voice list, levels and car target under one mutex, which `mix` holds
 * for a whole buffer, so a change takes effect between buffers. Voices point into `clips_`, which
 * is filled once in the constructor and then left alone.
 */
#include "frontend/audio_output.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

AudioOutput::AudioOutput(bool openDevice) {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        clips_[i] = synthesize(static_cast<SoundRole>(i), kSampleRate);
    if (!openDevice) return;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    // With no obtained spec and no allowed changes, SDL converts to the device's own format, so
    // `mix` can rely on mono floats at `kSampleRate`.
    auto open = [&] { return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0); };
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_) device_ = open();
    if (!device_) {
        // No sound card: the dummy driver keeps the same code path running.
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (subsystem_) device_ = open();
    }
    if (device_) {
        driver_ = SDL_GetCurrentAudioDriver();
        // SDL opens devices paused; the callback starts running from here.
        SDL_PauseAudioDevice(device_, 0);
    }
}

AudioOutput::~AudioOutput() {
    // Closing the device ends the callback before the voices, clips and mutex it uses are
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::play(std::uint64_t source, SoundRole role, bool loop, float volume) {
    std::lock_guard lock(mutex_);
    // Dropping the source's old voice first keeps one voice per source, so playing again restarts
    // from sample 0.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
    voices_.push_back(
        {source, &clips_[static_cast<std::size_t>(role)], 0, loop, std::clamp(volume, 0.0f, 1.0f)});
}

void AudioOutput::stop(std::uint64_t source) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

bool AudioOutput::playing(std::uint64_t source) {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
}

std::vector<std::uint64_t> AudioOutput::looping() {
    std::lock_guard lock(mutex_);
    std::vector<std::uint64_t> out;
    for (const Voice& v : voices_)
        if (v.loop) out.push_back(v.source);
    return out;
}

void AudioOutput::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void AudioOutput::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioOutput::setGroupVolumes(float effects, float engine) {
    std::lock_guard lock(mutex_);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
    engine_ = std::clamp(engine, 0.0f, 1.0f);
}

void AudioOutput::setCar(const CarSound& sound) {
    std::lock_guard lock(mutex_);
    car_.set(sound);
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOutput*>(self)->mix(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    std::fill(out, out + frames, 0.0f);
    // The global pause silences everything and holds each clip where it was.
    if (paused_) return;
    for (Voice& v : voices_) {
        for (int i = 0; i < frames && v.at < v.clip->size(); ++i) {
            out[i] += (*v.clip)[v.at++] * v.volume * effects_;
            // Wrapping inside the buffer leaves no gap: a 1000-sample loop fills 1024 frames with
            // its first 24 samples again.
            if (v.loop && v.at == v.clip->size()) v.at = 0;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.at >= v.clip->size(); });
    // `next()` runs even when `engine_` is 0, so the glides and phases keep advancing.
    for (int i = 0; i < frames; ++i)
        out[i] += car_.next() * engine_;
    // Clamping comes after the master level: a sum of 1.5 at master 0.5 leaves as 0.75, unclipped.
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i] * master_, -1.0f, 1.0f);
}

}  // namespace tarmac::frontend
