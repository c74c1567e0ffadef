#pragma once
/// Materials and the renderers that draw objects with them.
///
/// A material is shared: every renderer given the same material shows a change to it. A renderer hands out a
/// private copy of its material only when asked for its own (`material()`), the first time.
#include <map>
#include <memory>
#include <string>

#include "host/component.hpp"
#include "host/math.hpp"

namespace tarmac {

/// How a surface takes light. Paint shines and mirrors the sky, glass is a tinted mirror that hides what lies
/// behind it, rubber is dull, metal mirrors its surroundings in its own colour.
enum class Finish { Matte, Paint, Glass, Rubber, Metal };

/// A procedural print laid over a surface in world space, so it tiles the same at every size of shape.
enum class Pattern { None, Asphalt, Kerb, Grass, Pavement, Facade };

class Material {
public:
    /// The main colour's property name.
    static constexpr const char* kMainColor = "_Color";

    explicit Material(std::string name, Color main = {1, 1, 1, 1}) : name_(std::move(name)) {
        colors_[kMainColor] = main;
    }

    const std::string& name() const { return name_; }
    Color color() const { return getColor(kMainColor); }
    void setColor(Color c) { setColor(kMainColor, c); }
    /// A colour property; one never set reads as opaque black.
    Color getColor(const std::string& property) const {
        auto i = colors_.find(property);
        return i == colors_.end() ? Color{0, 0, 0, 1} : i->second;
    }
    void setColor(const std::string& property, Color c) { colors_[property] = c; }

    Finish finish = Finish::Matte;
    Pattern pattern = Pattern::None;
    /// The surface gives this much light of its own colour, lit or not: 0 for none, 1 shows the colour
    /// itself.
    float emission = 0;
    /// Share of the scene mirrored in the surface when it lies flat, as a showroom floor does (0 to 1).
    float reflection = 0;

private:
    std::string name_;
    std::map<std::string, Color> colors_;
};

/// The primitive a renderer draws, scaled by `size`.
enum class MeshShape { Box, Cylinder, Plane, Sphere };

class Renderer final : public Part {
public:
    static constexpr const char* kKind = "renderer";
    const char* kind() const override { return kKind; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    /// The material as assigned, shared with every other renderer that has it.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    /// Uses `m` itself, without a copy; a private copy made earlier is dropped. Giving the material already
    /// in use touches nothing, so a per-frame assignment costs one comparison.
    void setSharedMaterial(const std::shared_ptr<Material>& m) {
        if (shared_ == m) return;
        shared_ = m;
        privateCopy_ = false;
    }
    /// This object's own material: the first call replaces the shared one with a private copy.
    Material& material() {
        if (!privateCopy_) {
            shared_ = std::make_shared<Material>(shared_ ? *shared_ : Material("default"));
            privateCopy_ = true;
        }
        return *shared_;
    }
    bool hasPrivateCopy() const { return privateCopy_; }

    MeshShape shape = MeshShape::Box;
    /// A generated model's part ("7/Body": the part Body of car model 7), drawn instead of `shape` when set.
    std::string mesh;
    Vec3 size{1, 1, 1};

private:
    bool enabled_ = true;
    bool privateCopy_ = false;
    std::shared_ptr<Material> shared_;
};

}  // namespace tarmac
