/*
 * Works out the screen rectangle of each interface part. update visits the parts, groupRect places
 * a layout group after the groups around it, and arrange gives the group's children their cells,
 * which parts and nested groups then read from cells_. Sizes are measured at 720p and scaled when
 * they are placed. The three maps hold the results of one update, keyed by object or part address.
 */
#include "frontend/ui/interface_placement.hpp"

#include <algorithm>

namespace tarmac::frontend {

namespace {

Vec2 scaled(Vec2 v, float s) {
    return {v.x * s, v.y * s};
}

// A null layout and a Free one both answer false: neither hands out cells.
bool arranges(const UiLayout* layout) {
    return layout && layout->arrange != UiLayout::Arrange::Free;
}

// Declared ahead because measuring is recursive: itemSize calls fittedSize for a nested group,
// which calls childSizes, which calls itemSize again.
bool itemSize(const SceneObject& child, Vec2& size);

/// The sizes of the live children a group lines up, at 720p, and which of them are labels (in a flow, a
/// label starts a line: it is the caption of what follows). A child of no size takes no room (a mark that
/// the rules show and hide but that draws nothing).
void childSizes(const SceneObject& group, const UiLayout& layout, ItemSizes& sizes, std::vector<bool>& labels,
                std::vector<const SceneObject*>* children) {
    // The lists grow together, so the same index means the same child in each of them; arrange
    // relies on this.
    for (const auto& child : group.children()) {
        Vec2 size;
        if (!child->live() || !itemSize(*child, size) || size.x <= 0 || size.y <= 0) continue;
        // A full item size on the layout overrides the child's own, but the child must still have
        // a size to get this far.
        sizes.push_back(layout.item.x > 0 && layout.item.y > 0 ? layout.item : size);
        // A label that also carries a layout is a group with a backing text, not a caption.
        labels.push_back(child->get<TextLabel>() && !child->get<UiLayout>());
        if (children) children->push_back(child.get());
    }
}

/// The group's size at 720p, with an axis given as 0 fitted to what its live children need.
Vec2 fittedSize(const SceneObject& group, const UiLayout& layout) {
    Vec2 size = layout.size;
    // A Free group is returned as it stands, so an axis of 0 stays 0 there.
    if ((size.x > 0 && size.y > 0) || layout.arrange == UiLayout::Arrange::Free) return size;
    ItemSizes sizes;
    std::vector<bool> labels;
    childSizes(group, layout, sizes, labels, nullptr);
    // The floor of 1 keeps the unsigned subtraction from wrapping when there are no children.
    // Three children 100 wide with a gap of 10 give two gaps, so sumX ends at 320.
    float gaps = layout.gap * static_cast<float>(std::max<std::size_t>(sizes.size(), 1) - 1);
    float sumX = gaps, sumY = gaps, maxX = 0, maxY = 0;
    for (Vec2 s : sizes) {
        sumX += s.x;
        sumY += s.y;
        maxX = std::max(maxX, s.x);
        maxY = std::max(maxY, s.y);
    }
    Vec2 natural;
    switch (layout.arrange) {
        case UiLayout::Arrange::Column:
            natural = {maxX, sumY};
            break;
        case UiLayout::Arrange::Row:
            natural = {sumX, maxY};
            break;
        case UiLayout::Arrange::Grid:
        case UiLayout::Arrange::Flow: {
            // Both wrap at the width given, and grow downwards as far as their cells need.
            ScreenRect area{0, 0, size.x > 0 ? size.x : sumX, 0};
            // The area starts at y 0 with no height, so the largest bottom edge among the cells is
            // the height needed. With no width given, it is as wide as the children in one row.
            std::vector<ScreenRect> cells =
                layout.arrange == UiLayout::Arrange::Grid
                    ? grid(area, layout.item, layout.gap, static_cast<int>(sizes.size()), Side::Top)
                    : flow(area, sizes, layout.gap, Align::Start, labels);
            natural = {area.w, 0};
            for (const ScreenRect& c : cells)
                natural.y = std::max(natural.y, c.y + c.h);
            break;
        }
        case UiLayout::Arrange::Free:
            break;
    }
    return {size.x > 0 ? size.x : natural.x, size.y > 0 ? size.y : natural.y};
}

/// The room a child takes in its group's run, at 720p, or nothing when it shows no interface.
bool itemSize(const SceneObject& child, Vec2& size) {
    // The layout is asked first, so an object with both a layout and a part is measured as a
    // group.
    if (const auto* layout = child.get<UiLayout>()) {
        size = fittedSize(child, *layout);
        return true;
    }
    for (const auto& c : child.components())
        if (const auto* p = dynamic_cast<const Part*>(c.get()))
            if (const UiRect* r = uiRectOf(*p)) {
                size = r->size;
                return true;
            }
    return false;
}

}  // namespace

const UiRect* uiRectOf(const Part& part) {
    if (const auto* l = dynamic_cast<const TextLabel*>(&part)) return &l->rect;
    if (const auto* b = dynamic_cast<const MenuButton*>(&part)) return &b->rect;
    if (const auto* i = dynamic_cast<const TextInput*>(&part)) return &i->rect;
    return nullptr;
}

// Finds the nearest layout above the object, leaving out one on the object itself. `group`
// receives its owner, which need not be the direct parent, or null.
const UiLayout* InterfacePlacement::enclosing(const SceneObject& object, const SceneObject*& group) const {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (const auto* layout = o->get<UiLayout>()) {
            group = o;
            return layout;
        }
    group = nullptr;
    return nullptr;
}

void InterfacePlacement::arrange(const SceneObject& group, const UiLayout& layout, const ScreenRect& area) {
    ItemSizes sizes;
    std::vector<bool> labels;
    std::vector<const SceneObject*> children;
    childSizes(group, layout, sizes, labels, &children);
    for (Vec2& size : sizes)
        size = scaled(size, scale_);
    float gap = layout.gap * scale_;
    std::vector<ScreenRect> cells;
    switch (layout.arrange) {
        case UiLayout::Arrange::Grid:
            cells = grid(area, scaled(layout.item, scale_), gap, static_cast<int>(sizes.size()),
                         layout.align == UiLayout::Align::End ? Side::Bottom : Side::Top);
            break;
        case UiLayout::Arrange::Flow:
            // The cast needs both Align enums to keep their values in the same order.
            cells = flow(area, sizes, gap, static_cast<Align>(layout.align), labels);
            break;
        case UiLayout::Arrange::Row:
        case UiLayout::Arrange::Column:
            cells = stack(area, layout.arrange == UiLayout::Arrange::Row ? Axis::Row : Axis::Column, sizes,
                          gap, static_cast<Align>(layout.align));
            break;
        case UiLayout::Arrange::Free:
            return;
    }
    // Needs one cell per child in the order given. Children that childSizes skipped get no entry.
    for (std::size_t i = 0; i < children.size(); ++i)
        cells_[children[i]] = cells[i];
}

// Computed once per update and then served from groups_. Outer groups are resolved first by
// recursion up the tree, which ends at a group with no layout above it.
const ScreenRect& InterfacePlacement::groupRect(const SceneObject& group, const UiLayout& layout) {
    if (auto found = groups_.find(&group); found != groups_.end()) return found->second;
    ScreenRect rect;
    const SceneObject* above = nullptr;
    const UiLayout* outer = enclosing(group, above);
    if (outer && above == group.parent() && arranges(outer)) {
        // Called for its effect: arranging the outer group fills in this group's cell. A group
        // that was skipped for having no size gets a default rectangle from the lookup.
        groupRect(*above, *outer);
        rect = cells_[&group];
    } else {
        ScreenRect area = outer ? groupRect(*above, *outer) : safeArea(screen_);
        rect = anchored(area, {layout.from, layout.to, fittedSize(group, layout), layout.offset}, scale_);
    }
    // Stored before the children are arranged. arrange writes to cells_ and not to groups_, so the
    // reference stays valid for the return.
    ScreenRect& stored = groups_[&group] = rect;
    if (arranges(&layout)) arrange(group, layout, rect);
    return stored;
}

void InterfacePlacement::update(std::span<Part* const> parts, Vec2 screen) {
    screen_ = screen;
    scale_ = uiScale(screen);
    // Old entries must go: they depend on the previous screen size and layout, and their keys may
    // belong to objects that no longer exist.
    groups_.clear();
    cells_.clear();
    parts_.clear();
    for (const Part* part : parts) {
        const UiRect* rect = uiRectOf(*part);
        if (!rect) continue;
        const SceneObject& object = part->object();
        // A part on the group's own object covers the whole group, as a backing does.
        if (const auto* own = object.get<UiLayout>()) {
            parts_[part] = groupRect(object, *own);
            continue;
        }
        const SceneObject* group = nullptr;
        const UiLayout* layout = enclosing(object, group);
        if (!layout) {
            parts_[part] = placeIn(safeArea(screen), *rect, scale_);
            continue;
        }
        const ScreenRect& area = groupRect(*group, *layout);
        // Only a direct child can own a cell. A deeper part, or one in a Free group, is placed by
        // its own rect inside the group's area.
        auto cell = group == object.parent() ? cells_.find(&object) : cells_.end();
        parts_[part] = cell != cells_.end() ? cell->second : placeIn(area, *rect, scale_);
    }
}

// A part absent from the last update is placed by its own rect in the safe area, without regard to
// any group. A part with no interface rect gets an empty result.
ScreenRect InterfacePlacement::rectOf(const Part& part) const {
    if (auto found = parts_.find(&part); found != parts_.end()) return found->second;
    const UiRect* rect = uiRectOf(part);
    return rect ? placeIn(safeArea(screen_), *rect, uiScale(screen_)) : ScreenRect{};
}

}  // namespace tarmac::frontend
