#pragma once
/// SDL audio: the synthesised clips of sound sources, mixed with the driven car's engine and tyres, under a
/// master volume and the game's global pause. Without a sound card it opens SDL's dummy driver and plays into
/// nothing.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/audio/car_voices.hpp"
#include "frontend/sound_synth.hpp"

namespace tarmac::frontend {

class AudioOutput {
public:
    static constexpr int kSampleRate = 44100;

    /// Without `openDevice` nothing plays by itself: `mix` is called by hand (tests).
    explicit AudioOutput(bool openDevice = true);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// The name of the driver in use, or empty when no device could be opened at all.
    const std::string& driver() const { return driver_; }

    /// Starts a clip for a source (a looping one runs until stopped); a source plays one clip at a time.
    void play(std::uint64_t source, SoundRole role, bool loop, float volume);
    void stop(std::uint64_t source);
    bool playing(std::uint64_t source);
    /// Sources with a looping clip, for the caller to check that they still play.
    std::vector<std::uint64_t> looping();
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// The levels (0..1) of the sound effects and of the driven car (engine and tyres), under the master
    /// volume.
    void setGroupVolumes(float effects, float engine);
    /// The driven car's engine and tyres; silent without `engineOn` and a squeal.
    void setCar(const CarSound& sound);

    /// Mixes the next `frames` samples of every voice and the hum into `out`; the device's thread calls it.
    void mix(float* out, int frames);

private:
    struct Voice {
        std::uint64_t source;
        const std::vector<float>* clip;
        std::size_t at;
        bool loop;
        float volume;
    };
    static void callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::string driver_;
    std::array<std::vector<float>, 11> clips_;
    std::mutex mutex_;
    std::vector<Voice> voices_;
    bool paused_ = false;
    float master_ = 1, effects_ = 1, engine_ = 1;
    CarVoices car_{kSampleRate};
};

}  // namespace tarmac::frontend
