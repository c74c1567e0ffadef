/*
 * Walks the live object tree depth first and streams it out as indented JSON, and also holds the
 * hash and hex helpers. The scene header is written first, then each root goes to the object
 * writer, which emits its parts, its behaviours and then its children by calling itself. All of
 * them share one writer, whose bracket stack and pending-key flag decide where commas and line
 * breaks go. Callers must therefore close what they open and follow each key with exactly one
 * value.
 */
#include "engine/scenario/scene_dump.hpp"

#include <cstdio>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/scenario/scenario.hpp"
#include "engine/scenario/value_match.hpp"
#include "host/render.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"
#include "host/vehicle.hpp"

namespace tarmac {

namespace {

/// A pretty-printing JSON writer: one member or element per line, placements inline.
class Json {
public:
    // The separator is written before the push, so the comma and line break belong to the
    // enclosing level; the new entry starts as true, meaning nothing has been written inside it
    // yet.
    void open(char bracket) {
        separate();
        out_ += bracket;
        first_.push_back(true);
    }
    // Popping before the line break puts the closing bracket at the parent's indentation. An empty
    // container gets no line break and stays as "[]" or "{}". Needs an open bracket, since back()
    // on an empty vector is undefined.
    void close(char bracket) {
        bool empty = first_.back();
        first_.pop_back();
        if (!empty) newline();
        out_ += bracket;
    }
    void key(std::string_view name) {
        separate();
        string(name);
        out_ += ": ";
        // Makes the next separate() do nothing but clear the flag, which keeps the value on its
        // key's line without a comma.
        pendingKey_ = true;
    }
    void text(std::string_view value) {
        separate();
        string(value);
    }
    void boolean(bool value) {
        separate();
        out_ += value ? "true" : "false";
    }
    // Narrows to float before formatting, so a double of one third is written as 0.33333334 and
    // finer differences do not show.
    void number(double value) {
        separate();
        out_ += formatFloat(static_cast<float>(value));
    }
    void integer(long long value) {
        separate();
        out_ += std::to_string(value);
    }
    // Calls separate() once for the whole triple and writes the inner commas itself, which keeps a
    // placement on one line.
    void vec3(Vec3 v) {
        separate();
        out_ += "[" + formatFloat(v.x) + ", " + formatFloat(v.y) + ", " + formatFloat(v.z) + "]";
    }
    void color(Color c) {
        separate();
        out_ += "[" + formatFloat(c.r) + ", " + formatFloat(c.g) + ", " + formatFloat(c.b) + ", " +
                formatFloat(c.a) + "]";
    }
    // Moves the buffer out, so this must be the last call, after every bracket is closed.
    std::string take() { return std::move(out_) + "\n"; }

private:
    void separate() {
        if (pendingKey_) {
            pendingKey_ = false;
            return;
        }
        // With no bracket open this is the outermost value, which needs neither comma nor line
        // break.
        if (first_.empty()) return;
        if (!first_.back()) out_ += ',';
        first_.back() = false;
        newline();
    }
    void newline() {
        out_ += '\n';
        // Two spaces per open bracket: at depth three a member is indented by six.
        out_.append(first_.size() * 2, ' ');
    }
    void string(std::string_view s) {
        out_ += '"';
        for (char c : s) {
            // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the
            // control-character test below; as unsigned it is copied through unchanged.
            auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out_ += buf;
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }

    std::string out_;
    // One entry per open bracket, innermost last: true until that bracket gets its first item. Its
    // size is the nesting depth.
    std::vector<bool> first_;
    bool pendingKey_ = false;
};

/// Replaces `{n}` and `{k}` in a family pattern.
std::string familyName(std::string pattern, int n, int k) {
    // Replaces the first occurrence of each marker; 3 is the marker's length. "Car{n}_{k}" with 2
    // and 5 becomes "Car2_5", and a pattern lacking a marker is left as it is there.
    for (auto [marker, value] : {std::pair{"{n}", n}, std::pair{"{k}", k}}) {
        auto at = pattern.find(marker);
        if (at != std::string::npos) pattern.replace(at, 3, std::to_string(value));
    }
    return pattern;
}

// The casts are tried in order and the first match decides which members follow the kind, so a
// type derived from another one tested here would have to come before it.
void writePart(Json& json, const Part& part) {
    json.open('{');
    json.key("kind");
    json.text(part.kind());
    if (auto* label = dynamic_cast<const TextLabel*>(&part)) {
        json.key("text");
        json.text(label->text());
    } else if (auto* button = dynamic_cast<const MenuButton*>(&part)) {
        json.key("interactable");
        json.boolean(button->interactable());
        json.key("caption");
        json.text(button->caption);
        json.key("target");
        Behaviour* target = button->target.get();
        // A missing target is written as the text "null", in quotes, so the member is a string in
        // both cases.
        json.text(target ? target->object().path() + " " + target->classInfo().name : "null");
        json.key("operation");
        json.text(button->operation ? button->operation->name : "");
    } else if (auto* input = dynamic_cast<const TextInput*>(&part)) {
        json.key("text");
        json.text(input->text());
    } else if (auto* sound = dynamic_cast<const SoundSource*>(&part)) {
        json.key("clip");
        json.text(sound->clip);
        json.key("playing");
        json.boolean(sound->playing());
    } else if (auto* sceneText = dynamic_cast<const SceneText*>(&part)) {
        json.key("text");
        json.text(sceneText->text());
    } else if (auto* light = dynamic_cast<const Light*>(&part)) {
        json.key("intensity");
        json.number(light->intensity);
        json.key("color");
        json.color(light->color);
    } else if (auto* renderer = dynamic_cast<const Renderer*>(&part)) {
        json.key("enabled");
        json.boolean(renderer->enabled());
        const auto& material = renderer->sharedMaterial();
        json.key("material");
        json.text(material ? material->name() : "null");
        json.key("privateCopy");
        json.boolean(renderer->hasPrivateCopy());
        // Without a material the color member is left out altogether.
        if (material) {
            json.key("color");
            json.color(material->color());
        }
    } else if (auto* rig = dynamic_cast<const CarRig*>(&part)) {
        json.key("canBeControlled");
        json.boolean(rig->canBeControlled);
        json.key("speedKmh");
        json.number(rig->speedKmh());
        json.key("drifting");
        json.boolean(rig->drifting());
    }
    // Colliders and the rest show their kind until they have state worth comparing.
    json.close('}');
}

void writeBehaviour(Json& json, const Behaviour& b) {
    const ClassInfo& cls = b.classInfo();
    json.open('{');
    json.key("class");
    json.text(cls.name);
    json.key("fields");
    json.open('{');
    for (const FieldInfo& f : cls.fields) {
        // A field without a getter has no text to show and is skipped.
        if (!f.get) continue;
        // Every member of a numbered family, by its concrete name.
        int countN = f.dims >= 1 ? f.count[0] : 1;
        int countK = f.dims >= 2 ? f.count[1] : 1;
        for (int i = 0; i < countN; ++i) {
            for (int j = 0; j < countK; ++j) {
                int numbers[2] = {f.first[0] + i, f.first[1] + j};
                json.key(f.dims == 0 ? f.name : familyName(f.name, numbers[0], numbers[1]));
                // The getter sees only as many numbers as the field has dimensions: an empty span
                // for a plain field.
                json.text(f.get(b, std::span<const int>(numbers, static_cast<std::size_t>(f.dims))));
            }
        }
    }
    json.close('}');
    json.close('}');
}

void writeObject(Json& json, const SceneObject& o) {
    json.open('{');
    json.key("name");
    json.text(o.name());
    json.key("active");
    json.boolean(o.activeSelf());
    json.key("live");
    json.boolean(o.live());
    json.key("position");
    json.vec3(o.position());
    json.key("rotation");
    json.vec3(o.eulerAngles());
    json.key("parts");
    json.open('[');
    // The component list is walked twice, here for parts and below for behaviours, so each group
    // keeps component order however the two are mixed.
    for (const auto& c : o.components())
        if (auto* part = dynamic_cast<const Part*>(c.get()); part && part->alive()) writePart(json, *part);
    json.close(']');
    json.key("behaviours");
    json.open('[');
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && b->alive()) writeBehaviour(json, *b);
    json.close(']');
    json.key("children");
    json.open('[');
    for (const auto& child : o.children())
        if (child->alive()) writeObject(json, *child);
    json.close(']');
    json.close('}');
}

}  // namespace

std::string dumpScene(Engine& engine) {
    Json json;
    json.open('{');
    json.key("scene");
    json.open('{');
    json.key("set");
    json.text(sceneSetName(engine.scene().set));
    json.key("index");
    json.integer(engine.scene().index);
    json.key("name");
    json.text(engine.scene().name);
    json.close('}');
    json.key("time");
    json.number(engine.time());
    json.key("timeScale");
    json.number(engine.timeScale());
    json.key("preset");
    json.text(handlingPresetName(engine.handlingPreset()));
    json.key("objects");
    json.open('[');
    for (const auto& root : engine.world().roots())
        if (root->alive()) writeObject(json, *root);
    json.close(']');
    json.close('}');
    return json.take();
}

std::string hex64(std::uint64_t v) {
    char buf[17];
    // Zero padding keeps the width fixed: 255 gives fourteen zeros and then "ff", which with the
    // terminator fills the 17 bytes.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Passing an earlier result as the seed continues that hash, so hashing two pieces in turn equals
// hashing them joined. Empty input returns the seed.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t hash = seed;
    for (char c : bytes) {
        // The unsigned cast keeps a byte of 0x80 or more from being sign-extended and flipping the
        // upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace tarmac
