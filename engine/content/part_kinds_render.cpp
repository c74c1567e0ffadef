/*
 * Adds the table rows for drawn objects and for the look of a scene. The renderer's row spells out
 * its setters, while the look's row, with many values of the same two types, makes most of them
 * from two small helpers that take a pointer to the member.
 */
#include "engine/content/part_kind_rows.hpp"
#include "host/render.hpp"
#include "host/scene_parts.hpp"

namespace tarmac::part_rows {

void addRenderRows(std::vector<PartKind>& table) {
    table.push_back(kind<Renderer>({
        property<Renderer, bool>("enabled", [](Renderer& p, bool v) { p.setEnabled(v); }),
        choice("shape", {"box", "cylinder", "plane", "sphere"}, &Renderer::shape),
        property<Renderer, std::string>("mesh", [](Renderer& p, std::string v) { p.mesh = std::move(v); }),
        property<Renderer, Vec3>(
            "size", [](Renderer& p, Vec3 v) { p.size = v; }, 0, 1e6),
        property<Renderer, std::shared_ptr<Material>>(
            "material", [](Renderer& p, std::shared_ptr<Material> m) { p.setSharedMaterial(m); }),
    }));
    // The inner lambda copies the member pointer, since it is kept in the table long after this
    // call returns.
    auto colour = [](const char* name, Color Look::*member) {
        return property<Look, Color>(name, [member](Look& p, Color v) { p.*member = v; });
    };
    // The lower bound is 0 for every number; only the upper one varies, such as 1 for glow and 100
    // for sunIntensity.
    auto number = [](const char* name, float Look::*member, double max) {
        return property<Look, float>(
            name, [member](Look& p, float v) { p.*member = v; }, 0, max);
    };
    table.push_back(kind<Look>({
        colour("zenith", &Look::zenith),
        colour("horizon", &Look::horizon),
        colour("sun", &Look::sun),
        number("sunIntensity", &Look::sunIntensity, 100),
        colour("ambient", &Look::ambient),
        number("fogDistance", &Look::fogDistance, 1e6),
        number("glow", &Look::glow, 1),
        number("litWindows", &Look::litWindows, 1),
        property<Look, bool>("sunDisc", [](Look& p, bool v) { p.sunDisc = v; }),
    }));
}

}  // namespace tarmac::part_rows
