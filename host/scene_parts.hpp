#pragma once
/// Parts drawn or heard in the 3D scene: sounds, scene texts, lights and cameras.
#include <string>

#include "host/component.hpp"
#include "host/math.hpp"

namespace tarmac {

class SoundSource final : public Part {
public:
    static constexpr const char* kKind = "sound";
    const char* kind() const override { return kKind; }

    void play();
    void stop();
    bool playing() const { return playing_; }

    /// Name of the synthesised clip.
    std::string clip;
    bool loop = false;
    float volume = 1;

private:
    bool playing_ = false;
};

/// A text drawn on an object: a number plate, a rear-window name, floating points.
class SceneText final : public Part {
public:
    static constexpr const char* kKind = "text";
    const char* kind() const override { return kKind; }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    Color color{1, 1, 1, 1};
    /// Letter height in metres.
    float size = 0.2f;
    /// The widest the text is drawn, in metres (a plate's width), shrinking longer texts to fit; 0 for any.
    float maxWidth = 0;

private:
    std::string text_;
};

class Light final : public Part {
public:
    static constexpr const char* kKind = "light";
    const char* kind() const override { return kKind; }

    enum class Type { Point, Spot, Sun };
    Type type = Type::Point;
    float intensity = 1;
    float range = 10;
    Color color{1, 1, 1, 1};
};

/// The time of day a scene is drawn at: its sky, sun, ambient light and fog. The object's forward axis is the
/// way the sun shines. A live look replaces every sun light of the scene; without one the scene is drawn in a
/// plain daylight of the renderer's own.
class Look final : public Part {
public:
    static constexpr const char* kKind = "look";
    const char* kind() const override { return kKind; }

    /// The sky straight up and at the horizon; fog fades to the horizon colour.
    Color zenith{0.25f, 0.45f, 0.8f, 1};
    Color horizon{0.7f, 0.8f, 0.9f, 1};
    /// The sun's colour times its intensity, and the light that fills every shadow.
    Color sun{1, 0.96f, 0.88f, 1};
    float sunIntensity = 0.9f;
    Color ambient{0.32f, 0.35f, 0.4f, 1};
    /// Metres at which fog hides a little under two thirds of what lies there, growing with the square of
    /// the distance, so near things keep their colour; 0 for no fog.
    float fogDistance = 600;
    /// How much lamps stand out (0 to 1): darkness makes them bloom and light what they reach in full,
    /// daylight all but hides their halos and pools of light.
    float glow = 0.15f;
    /// How many lit windows building fronts show (0 to 1).
    float litWindows = 0;
    /// The sun's disc shows in the sky; a room's look has none.
    bool sunDisc = true;
};

class Camera final : public Part {
public:
    static constexpr const char* kKind = "camera";
    const char* kind() const override { return kKind; }

    /// Vertical field of view in degrees.
    float fieldOfView = 60;
};

}  // namespace tarmac
