#include "frontend/ui/interface_placement.hpp"

namespace tarmac::frontend {

namespace {

Vec2 scaled(Vec2 v, float s) {
    return {v.x * s, v.y * s};
}

bool arranges(const UiLayout* layout) {
    return layout && layout->arrange != UiLayout::Arrange::Free;
}

/// The room a child takes in its group's run, at 720p, or nothing when it shows no interface.
bool itemSize(const SceneObject& child, Vec2& size) {
    if (const auto* layout = child.get<UiLayout>()) {
        size = layout->size;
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
    std::vector<const SceneObject*> children;
    for (const auto& child : group.children()) {
        Vec2 size;
        if (!child->live() || !itemSize(*child, size)) continue;
        sizes.push_back(scaled(layout.item.x > 0 && layout.item.y > 0 ? layout.item : size, scale_));
        children.push_back(child.get());
    }
    float gap = layout.gap * scale_;
    std::vector<ScreenRect> cells;
    switch (layout.arrange) {
        case UiLayout::Arrange::Grid:
            cells = grid(area, scaled(layout.item, scale_), gap, static_cast<int>(sizes.size()),
                         layout.align == UiLayout::Align::End ? Side::Bottom : Side::Top);
            break;
        case UiLayout::Arrange::Flow:
            cells = flow(area, sizes, gap, static_cast<Align>(layout.align));
            break;
        case UiLayout::Arrange::Row:
        case UiLayout::Arrange::Column:
            cells = stack(area, layout.arrange == UiLayout::Arrange::Row ? Axis::Row : Axis::Column, sizes,
                          gap, static_cast<Align>(layout.align));
            break;
        case UiLayout::Arrange::Free:
            return;
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        cells_[children[i]] = cells[i];
}

const ScreenRect& InterfacePlacement::groupRect(const SceneObject& group, const UiLayout& layout) {
    if (auto found = groups_.find(&group); found != groups_.end()) return found->second;
    ScreenRect rect;
    const SceneObject* above = nullptr;
    const UiLayout* outer = enclosing(group, above);
    if (outer && above == group.parent() && arranges(outer)) {
        groupRect(*above, *outer);
        rect = cells_[&group];
    } else {
        ScreenRect area = outer ? groupRect(*above, *outer) : safeArea(screen_);
        rect = anchored(area, {layout.from, layout.to, layout.size, layout.offset}, scale_);
    }
    ScreenRect& stored = groups_[&group] = rect;
    if (arranges(&layout)) arrange(group, layout, rect);
    return stored;
}

void InterfacePlacement::update(std::span<Part* const> parts, Vec2 screen) {
    screen_ = screen;
    scale_ = uiScale(screen);
    groups_.clear();
    cells_.clear();
    parts_.clear();
    for (const Part* part : parts) {
        const UiRect* rect = uiRectOf(*part);
        if (!rect) continue;
        const SceneObject& object = part->object();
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
        auto cell = group == object.parent() ? cells_.find(&object) : cells_.end();
        parts_[part] = cell != cells_.end() ? cell->second : placeIn(area, *rect, scale_);
    }
}

ScreenRect InterfacePlacement::rectOf(const Part& part) const {
    if (auto found = parts_.find(&part); found != parts_.end()) return found->second;
    const UiRect* rect = uiRectOf(part);
    return rect ? placeIn(safeArea(screen_), *rect, uiScale(screen_)) : ScreenRect{};
}

}  // namespace tarmac::frontend
