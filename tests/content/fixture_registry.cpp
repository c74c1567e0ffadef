/*
 * Describes the two fixture classes to the reflection layer and gathers them in one shared
 * registry. The describe functions tie text names to members, and fixtureRegistry passes them to
 * add under the class names Gauge and Switch. The awake hooks write the object's path to the host
 * log, which lets a test see from the log that they ran.
 */
#include "tests/content/fixture_registry.hpp"

#include <stdexcept>

namespace tarmac::test {

void Gauge::awake() {
    host().log("awake " + object().path());
}

void Gauge::describe(ClassBuilder<Gauge>& c) {
    c.field("Count", &Gauge::Count);
    FieldInfo& level = c.field("Level", &Gauge::Level);
    level.min = 0;
    level.max = 10;
    c.field("Speed", &Gauge::Speed);
    c.field("Enabled", &Gauge::Enabled);
    c.field("Title", &Gauge::Title);
    FieldInfo& code = c.field("Code", &Gauge::Code);
    // Checks the length before storing: "AB" has size 2, so it throws before the assignment and
    // Code keeps its old value.
    code.set = [](Behaviour& b, std::span<const int>, std::span<const FieldValue> v) {
        const auto& text = std::get<std::string>(v[0]);
        if (text.size() != 3) throw FieldError("a code is three letters");
        static_cast<Gauge&>(b).Code = text;
    };
    c.field("Offset", &Gauge::Offset);
    c.field("Tint", &Gauge::Tint);
    c.field("Target", &Gauge::Target);
    c.field("Label", &Gauge::Label);
    c.field("Sound", &Gauge::Sound);
    c.field("Peer", &Gauge::Peer);
    c.family("Car{n}", &Gauge::Car, 1);
    // The trailing ones are the first values of n and k, while the arrays count from zero: C1HL1
    // is Lamp[0][0] and C3HL2 is Lamp[2][1].
    c.family("C{n}HL{k}", &Gauge::Lamp, 1, 1);
    c.family("Score{n}", &Gauge::Score, 1);
    c.list("Items", &Gauge::Items);
    c.list("Steps", &Gauge::Steps);
    c.list("Paints", &Gauge::Paints);
    c.field("Prefab", &Gauge::Prefab);
    c.operation("Reset", &Gauge::Reset);
    // Pick1 to Pick4 share one method that takes the number, so Pick3 leaves 3 in picked.
    c.operations("Pick{n}", 1, 4, &Gauge::pick);
}

void Switch::awake() {
    host().log("awake " + object().path());
}

void Switch::describe(ClassBuilder<Switch>& c) {
    c.field("On", &Switch::On);
    c.field("Owner", &Switch::Owner);
    c.operation("Toggle", &Switch::Toggle);
}

const ClassRegistry& fixtureRegistry() {
    // Built on the first call and kept for the life of the program, so references handed out
    // earlier stay valid.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.add<Gauge>("Gauge", [](ClassBuilder<Gauge>& c) { Gauge::describe(c); });
        r.add<Switch>("Switch", [](ClassBuilder<Switch>& c) { Switch::describe(c); });
        return r;
    }();
    return registry;
}

}  // namespace tarmac::test
