#include "frontend/sound_synth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace tarmac::frontend {

namespace {

// Words that name a role, tried in this order so that the specific ones win ("checkpost" before "check").
constexpr struct {
    std::string_view word;
    SoundRole role;
} kRoleWords[] = {
    {"horn", SoundRole::Horn},
    {"checkpost", SoundRole::Checkpost},
    {"checkpoint", SoundRole::Checkpost},
    {"coin", SoundRole::Coin},
    {"purchase", SoundRole::Purchase},
    {"buy", SoundRole::Purchase},
    {"door", SoundRole::Door},
    {"clock", SoundRole::Clock},
    {"tick", SoundRole::Clock},
    {"timer", SoundRole::Clock},
    {"win", SoundRole::Win},
    {"complete", SoundRole::Win},
    {"fail", SoundRole::Failure},
    {"lose", SoundRole::Lose},
    {"gameover", SoundRole::Lose},
    {"crash", SoundRole::Damage},
    {"damage", SoundRole::Damage},
    {"hit", SoundRole::Damage},
    {"click", SoundRole::Click},
    {"next", SoundRole::Click},
    {"button", SoundRole::Click},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool lookup(std::string_view name, SoundRole& out) {
    std::string low = lower(name);
    for (const auto& w : kRoleWords)
        if (low.find(w.word) != std::string::npos) return out = w.role, true;
    return false;
}

constexpr float kPi = 3.14159265358979f;

/// A clip as a few tones in a row: frequency, length in seconds and wave shape.
struct Tone {
    float hz;
    float seconds;
    /// 0 sine, 1 square-ish, 2 noise.
    int wave;
};

// Each role's tones, laid out as they sound.
struct Recipe {
    SoundRole role;
    std::vector<Tone> tones;
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> table = {
        {SoundRole::Horn, {{416, 0.5f, 1}}},
        {SoundRole::Click, {{1800, 0.03f, 0}}},
        {SoundRole::Coin, {{988, 0.08f, 1}, {1319, 0.25f, 1}}},
        {SoundRole::Door, {{90, 0.12f, 2}, {60, 0.1f, 0}}},
        {SoundRole::Clock, {{2200, 0.02f, 0}}},
        {SoundRole::Win, {{523, 0.12f, 0}, {659, 0.12f, 0}, {784, 0.12f, 0}, {1047, 0.35f, 0}}},
        {SoundRole::Lose, {{392, 0.2f, 1}, {330, 0.2f, 1}, {262, 0.45f, 1}}},
        {SoundRole::Damage, {{0, 0.3f, 2}}},
        {SoundRole::Checkpost, {{880, 0.1f, 0}, {1175, 0.18f, 0}}},
        {SoundRole::Purchase, {{660, 0.06f, 0}, {880, 0.06f, 0}, {1320, 0.2f, 1}}},
        {SoundRole::Failure, {{180, 0.18f, 1}, {150, 0.3f, 1}}},
    };
    return table;
}

}  // namespace

SoundRole soundRole(std::string_view clip, std::string_view objectName) {
    SoundRole role = SoundRole::Click;
    if (!lookup(clip, role)) lookup(objectName, role);
    return role;
}

std::vector<float> synthesize(SoundRole role, int sampleRate) {
    const Recipe* recipe = &recipes().front();
    for (const Recipe& r : recipes())
        if (r.role == role) recipe = &r;
    std::vector<float> out;
    std::uint32_t noise = 0x9e3779b9u;
    bool loops = role == SoundRole::Horn;
    for (const Tone& tone : recipe->tones) {
        int n = static_cast<int>(tone.seconds * static_cast<float>(sampleRate));
        for (int i = 0; i < n; ++i) {
            // From the sample number, so long clips do not drift off pitch.
            auto phase = static_cast<float>(std::fmod(2.0 * kPi * tone.hz * i / sampleRate, 2.0 * kPi));
            float t = static_cast<float>(i) / static_cast<float>(n);
            // Short fades keep the edges free of clicks; a looping horn keeps a flat level.
            float envelope = loops ? 1.0f : std::min({1.0f, t * 40.0f, (1.0f - t) * 6.0f});
            float v;
            if (tone.wave == 2) {
                noise = noise * 1664525u + 1013904223u;
                v = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
                if (tone.hz > 0) v = 0.5f * v + 0.5f * std::sin(phase);
            } else {
                float s = std::sin(phase);
                v = tone.wave == 1 ? std::tanh(3.0f * s) : s;
            }
            out.push_back(0.5f * envelope * v);
        }
    }
    return out;
}

}  // namespace tarmac::frontend
