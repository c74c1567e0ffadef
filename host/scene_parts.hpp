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

class Camera final : public Part {
public:
    static constexpr const char* kKind = "camera";
    const char* kind() const override { return kKind; }

    /// Vertical field of view in degrees.
    float fieldOfView = 60;
};

}  // namespace tarmac
