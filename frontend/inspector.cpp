/*
 * Draws the developer window with ImGui: frame times, scene facts, handling buttons, the object
 * tree and the fields of the selected object. Clicking a tree row sets the selection, and the
 * details are drawn after the tree, so they follow a click within the same frame. Frame times
 * arrive separately through frameTime and wait in a ring until draw reads them.
 */
#include "frontend/inspector.hpp"

#include <imgui.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "host/reflect.hpp"

namespace tarmac::frontend {

void Inspector::frameTime(double seconds) {
    times_[next_] = static_cast<float>(seconds * 1000.0);
    // Wraps round, so next_ is always the slot to be written next and, once the ring is full, the
    // oldest sample.
    next_ = (next_ + 1) % times_.size();
}

void Inspector::node(SceneObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // Objects that are not live are listed greyed, so a hidden panel can still be found.
    if (!object.live()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address serves as the row's ID, so siblings with the same name open and close
    // independently.
    bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.name().c_str());
    if (!object.live()) ImGui::PopStyleColor();
    // This asks about the item drawn last, so it must come before the children add rows of their
    // own.
    if (ImGui::IsItemClicked()) selected_ = &object;
    if (open) {
        for (const auto& child : object.children())
            node(*child);
        // Only an open node has pushed a tree level. Popping after a closed one would unbalance
        // ImGui's stack.
        ImGui::TreePop();
    }
}

void Inspector::details(SceneObject& object) {
    Vec3 p = object.position(), e = object.eulerAngles();
    ImGui::Text("%s  %s", object.path().c_str(), object.live() ? "live" : "not live");
    ImGui::Text("position %.2f %.2f %.2f  rotation %.1f %.1f %.1f", p.x, p.y, p.z, e.x, e.y, e.z);
    for (const auto& c : object.components()) {
        // Parts show only their kind. Behaviours go on to list their fields, and a component that
        // is neither is passed over.
        if (auto* part = dynamic_cast<Part*>(c.get())) {
            ImGui::BulletText("part %s", part->kind());
            continue;
        }
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        const ClassInfo& cls = b->classInfo();
        if (!ImGui::TreeNodeEx(static_cast<void*>(b), ImGuiTreeNodeFlags_DefaultOpen, "%s", cls.name.c_str()))
            continue;
        for (const FieldInfo& f : cls.fields) {
            // A field without a getter cannot be read here, so it gets no row.
            if (!f.get) continue;
            if (f.dims == 0) {
                ImGui::Text("%s = %s", f.name.c_str(), f.get(*b, {}).c_str());
                continue;
            }
            // A numbered family shows one line per member.
            for (int i = 0; i < f.count[0]; ++i)
                for (int k = 0; k < (f.dims > 1 ? f.count[1] : 1); ++k) {
                    // Members are numbered from the field's own first index: a first of 1 and a
                    // count of 4 give 1 to 4. With one dimension the inner loop runs once and its
                    // number goes unused.
                    std::array<int, 2> n{f.first[0] + i, f.first[1] + k};
                    std::string name = f.name;
                    auto put = [&](const char* key, int v) {
                        // Both placeholders are three characters long, hence the 3. Only the first
                        // occurrence is replaced, and a name without the placeholder stays as it
                        // is.
                        if (auto at = name.find(key); at != std::string::npos)
                            name.replace(at, 3, std::to_string(v));
                    };
                    put("{n}", n[0]);
                    put("{k}", n[1]);
                    // The getter receives exactly as many indices as the field has dimensions, so
                    // a one-dimensional field never sees the second number.
                    ImGui::Text(
                        "%s = %s", name.c_str(),
                        f.get(*b, std::span<const int>(n.data(), static_cast<std::size_t>(f.dims))).c_str());
                }
        }
        ImGui::TreePop();
    }
}

void Inspector::handling(Engine& engine) {
    if (!engine.physics()) return;
    // The open-world car on show can be tuned apart from the global preset, to feel each row of the table.
    static constexpr std::pair<HandlingPreset, const char*> kPresets[] = {
        {HandlingPreset::Simulator, "Simulator"},
        {HandlingPreset::Racing, "Racing"},
        {HandlingPreset::SemiArcade, "SemiArcade"},
        {HandlingPreset::Drift, "Drift"},
        {HandlingPreset::Fun, "Fun"},
    };
    ImGui::TextUnformatted("tune the selected car:");
    for (const auto& [preset, name] : kPresets) {
        ImGui::SameLine();
        // Through the engine, so that the launch's recording keeps it.
        if (ImGui::SmallButton(name)) engine.tuneHandling(preset);
    }
    ImGui::SameLine();
    // An empty preset stands for no separate tuning, unlike the buttons above, which each pass
    // one.
    if (ImGui::SmallButton("reset")) engine.tuneHandling(std::nullopt);
}

void Inspector::draw(Engine& engine, const WindowFacts& window) {
    if (!shown_) return;
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({460, 600}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Developer view (F3)");
    float sum = std::accumulate(times_.begin(), times_.end(), 0.0f);
    float worst = *std::max_element(times_.begin(), times_.end());
    ImGui::Text("frame %.2f ms average, %.2f ms worst of %zu", sum / static_cast<float>(times_.size()), worst,
                times_.size());
    // Starting at next_ draws the ring from oldest to newest, on a fixed scale of 0 to 40 ms so
    // that the graph's height means the same in every frame.
    ImGui::PlotLines("##times", times_.data(), static_cast<int>(times_.size()), static_cast<int>(next_),
                     nullptr, 0, 40, {0, 40});
    ImGui::Text("scene %s (%d)  objects %zu  volume %.0f%%", engine.scene().name.c_str(),
                engine.scene().index, engine.world().objectCount(), window.masterVolume * 100);
    ImGui::Text("render scale %.2f%s", window.renderScale, window.autoScale ? " (auto)" : "");
    handling(engine);
    ImGui::Separator();
    // A width of 0 takes the space left in the window. The fixed height makes a long tree scroll
    // by itself instead of pushing the details down.
    ImGui::BeginChild("tree", {0, 260}, true);
    for (const auto& root : engine.world().roots())
        node(*root);
    ImGui::EndChild();
    // The selection is looked up through its handle in every frame, and nothing is drawn when that
    // gives null.
    if (SceneObject* s = selected_.get()) details(*s);
    ImGui::End();
}

}  // namespace tarmac::frontend
