#pragma once
/// The on-screen interface kit: labels, buttons and text entry fields.
#include <memory>
#include <string>

#include "host/component.hpp"
#include "host/math.hpp"

namespace tarmac {

struct OperationInfo;
class Material;

/// Where an on-screen element sits: an anchor on the screen (0..1 from the bottom left), an offset from it
/// and a size, both in pixels at 720p.
struct UiRect {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset;
    Vec2 size{160, 48};
};

/// Arranges the interface of an object's live children, the way a container does: the group's rect sits by
/// anchors in the window's safe area (or in the cell its parent group gives it), and the children are placed
/// in it one after the other. Children that are not live take no room, so a panel closes up.
class UiLayout final : public Part {
public:
    static constexpr const char* kKind = "layout";
    const char* kind() const override { return kKind; }

    /// How the children line up: a column from the top, a row, a wrapping grid of equal cells, a flow
    /// (left to right, wrapping like words, a label starting a line as the caption of what follows), or
    /// `Free`: each child keeps its own anchors, inside the group's rect instead of the window.
    enum class Arrange { Column, Row, Grid, Flow, Free };
    /// Where a column or row runs in the group (a grid: End hugs the bottom edge).
    enum class Align { Start, Center, End };

    Arrange arrange = Arrange::Column;
    Align align = Align::Start;
    /// The group's anchors, fractions of its parent from the bottom left; equal ones pivot a rect of `size`.
    Vec2 from{0.5f, 0.5f};
    Vec2 to{0.5f, 0.5f};
    /// Pixels at 720p. In a column, a row or a flow, a size of 0 on an axis fits the group to its children.
    Vec2 size;
    Vec2 offset;
    /// Every child's size at 720p; zero takes each child's own size.
    Vec2 item;
    /// Between children, pixels at 720p.
    float gap = 8;
};

class TextLabel final : public Part {
public:
    static constexpr const char* kKind = "label";
    const char* kind() const override { return kKind; }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    UiRect rect;
    float fontSize = 24;
    /// What the value is, drawn small above it ("Coins", "Time"), so that no number stands bare.
    std::string caption;
    /// How the text is shown: as it is, or a whole number as a place ("1" reads "1st").
    enum class Format { Plain, Ordinal };
    Format format = Format::Plain;

private:
    std::string text_;
};

/// A button calls one operation of one behaviour when pressed, unless it is not interactable.
class MenuButton final : public Part {
public:
    static constexpr const char* kKind = "button";
    const char* kind() const override { return kKind; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    UiRect rect;
    std::string caption;
    /// The colour this button picks, shown as its fill (a material of content/materials.json), or none.
    std::shared_ptr<Material> swatch;
    /// Drawn to stand out from its neighbours: the next thing to play.
    bool highlight = false;
    /// A short second line under the caption: what the choice does ("Easy to steer").
    std::string hint;
    /// The second line while the button is not interactable: what unlocks it ("45000 points").
    std::string lockedHint;
    Handle<Behaviour> target;
    const OperationInfo* operation = nullptr;

private:
    bool interactable_ = true;
};

/// A text entry field; confirming it may call an operation.
class TextInput final : public Part {
public:
    static constexpr const char* kKind = "input";
    const char* kind() const override { return kKind; }

    const std::string& text() const { return text_; }
    /// Keeps the first `maxLength()` characters (UTF-8 code points), whoever writes: the on-screen field, a
    /// scene file, a script or a rule.
    void setText(std::string text);

    /// The most characters the field holds; 0 holds any number.
    int maxLength() const { return maxLength_; }
    /// Cuts the text already there to the new length too, so the order in which a scene file sets the two
    /// does not matter.
    void setMaxLength(int characters);

    UiRect rect;
    std::string placeholder;
    Handle<Behaviour> target;
    const OperationInfo* onSubmit = nullptr;

private:
    std::string text_;
    int maxLength_ = 16;
};

}  // namespace tarmac
