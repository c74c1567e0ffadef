#include "engine/content/part_kind_rows.hpp"
#include "host/render.hpp"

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
}

}  // namespace tarmac::part_rows
