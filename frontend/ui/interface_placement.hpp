#pragma once
/// Where each live label, button and input of a scene lands in a window. A part whose object sits in a group
/// with a `layout` takes the cell the group gives it (or its own anchors inside the group's rect); groups
/// sit by their anchors in the safe area, and so do parts outside any group: nothing lands under the banner
/// strip or on the window's very edge.
#include <span>
#include <unordered_map>

#include "frontend/ui/layout.hpp"
#include "host/ui.hpp"

namespace tarmac::frontend {

/// The placement rect of an on-screen part (label, button or input), or null for any other part.
const UiRect* uiRectOf(const Part& part);

class InterfacePlacement {
public:
    /// Places `parts`, the live interface parts in tree order, for a window of `screen` pixels.
    void update(std::span<Part* const> parts, Vec2 screen);

    /// The drawn rect of a part seen by the last update; any other part is placed by its own anchors in the
    /// safe area.
    ScreenRect rectOf(const Part& part) const;

private:
    const ScreenRect& groupRect(const SceneObject& group, const UiLayout& layout);
    void arrange(const SceneObject& group, const UiLayout& layout, const ScreenRect& area);
    /// The nearest group above `object` and its layout, or null when there is none.
    const UiLayout* enclosing(const SceneObject& object, const SceneObject*& group) const;

    Vec2 screen_;
    float scale_ = 1;
    std::unordered_map<const SceneObject*, ScreenRect> groups_;
    std::unordered_map<const SceneObject*, ScreenRect> cells_;
    std::unordered_map<const Part*, ScreenRect> parts_;
};

}  // namespace tarmac::frontend
