/*
 * Exercises `ContentLibrary` from loading a scene file to building template copies in a running
 * world. The tests on good files load a fixture, look objects up by path and compare parts, fields
 * and references with what the fixture should give. The tests on bad input compare the file, place
 * and message in the `LoadReport`, using either the "bad" fixtures or bytes written to a temporary
 * folder. The host's log gains an "awake" line with the object's path when a behaviour wakes, so
 * it shows what ran and in which order. Expected values mirror the fixture files, so the two have
 * to change together.
 */
#include "engine/content/content_library.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/template.hpp"
#include "host/render.hpp"
#include "models/car_generator.hpp"
#include "tests/content/fixture_registry.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac::test {
namespace {

const std::filesystem::path kFixtures = TARMAC_CONTENT_FIXTURES;

// GoogleTest builds a new fixture for each test, so the world, the log and the library's cached
// templates start afresh every time.
class ContentLibraryTest : public ::testing::Test {
protected:
    // Only the report is cleared here, so after the call it speaks of this load alone. The world
    // and the heading go in as they stand.
    bool load(const std::filesystem::path& file) {
        report = {};
        return library.loadScene(file, fw.world, report, &heading);
    }
    // Throws on a missing object, so the test fails with the path in its message and not on a null
    // pointer. GoogleTest's ASSERT macros are no choice here, since they work only in functions
    // that return void.
    SceneObject& object(std::string_view path) {
        SceneObject* o = fw.world.find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T>
    T& component(std::string_view path) {
        // The lookup can fail in two ways: `object` throws when the path leads nowhere, and the
        // check below throws when the object is there but lacks this component.
        T* c = object(path).get<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }

    FixtureWorld fw;
    ContentLibrary library{kFixtures, fixtureRegistry()};
    LoadReport report;
    SceneHeading heading;
};

// One single error has to match in all three respects, so the file of one and the message of
// another do not add up to a match. File and place must be equal, while the message only has to
// contain the text, which leaves room for wording around it.
bool hasError(const LoadReport& report, std::string_view file, std::string_view where,
              std::string_view text) {
    for (const LoadError& e : report.errors)
        if (e.file == file && e.where == where && e.message.find(text) != std::string::npos) return true;
    return false;
}

// Counts the object itself and everything below it, active or not; an object without children
// gives 1.
std::size_t countTree(const SceneObject& o) {
    std::size_t n = 1;
    for (const auto& c : o.children())
        n += countTree(*c);
    return n;
}

// --- Bad input
// -----------------------------------------------------------------------------------------------

struct BadCase {
    const char* scene;
    /// The file the error names: the scene itself unless a template is at fault.
    const char* file;
    const char* where;
    const char* message;
};

// Scene names are relative to the "bad" folder, but a file named in the second column is relative
// to the content root. When a template is at fault, the error is filed under the template, and for
// "error_in_template.json" and "template_scene_path_missing.json" the message also says which
// instance led there. The template cycle is filed under loop_b, whose child closes the circle.
const BadCase kBadCases[] = {
    {"malformed.json", nullptr, "line 3, column 20", "malformed JSON"},
    {"missing.json", nullptr, "file", "no such file"},
    {"not_a_scene.json", nullptr, "/", "a scene file is an object"},
    {"unknown_key.json", nullptr, "/objects/0/chidren", "unknown key 'chidren'"},
    {"daily_not_a_flag.json", nullptr, "/daily", "expected true or false"},
    {"no_name.json", nullptr, "/objects/0", "needs a \"name\""},
    {"duplicate_key.json", nullptr, "/objects/0/name", "given twice"},
    {"slash_in_name.json", nullptr, "/objects/0/name", "cannot hold '/'"},
    {"unknown_class.json", nullptr, "/objects/0/behaviours/0/class", "unknown class 'Gauges'"},
    {"unknown_field.json", nullptr, "/objects/0/behaviours/0/fields/Nope", "class Gauge has no field 'Nope'"},
    {"family_out_of_range.json", nullptr, "/objects/0/behaviours/0/fields/Car9", "no field 'Car9'"},
    {"unknown_operation.json", nullptr, "/objects/1/parts/button/op", "class Gauge has no operation 'Pick9'"},
    {"incomplete_button.json", nullptr, "/objects/0/parts/button",
     "\"target\", \"class\" and \"op\" together"},
    {"button_target_lacks_class.json", nullptr, "/objects/1/parts/button/target",
     "'Menu' has no behaviour Gauge"},
    {"unknown_part_kind.json", nullptr, "/objects/0/parts/lable", "unknown part kind 'lable'"},
    {"unknown_part_property.json", nullptr, "/objects/0/parts/label/colour", "has no property 'colour'"},
    {"unknown_material.json", nullptr, "/objects/0/parts/renderer/material", "unknown material 'Nope'"},
    {"unknown_material_in_list.json", nullptr, "/objects/0/behaviours/0/fields/Paints/1",
     "unknown material 'Nope'"},
    {"bad_material_table.json", nullptr, "/materials/Red/colour", "a material takes \"color\""},
    {"bad_choice.json", nullptr, "/objects/0/parts/light/type", "'laser' is not one of point, spot, sun"},
    {"unresolved_reference.json", nullptr, "/objects/0/behaviours/0/fields/Target",
     "'B/C' of Target resolves to nothing"},
    {"unresolved_pattern.json", nullptr, "/objects/1/behaviours/0/fields/Car{n}",
     "'Cars/Car4' of Car4 resolves"},
    {"wrong_part_kind.json", nullptr, "/objects/1/behaviours/0/fields/Label",
     "Label needs a label, but 'Go' has none (it has button)"},
    {"wrong_behaviour_kind.json", nullptr, "/objects/0/behaviours/0/fields/Peer",
     "Peer needs a Switch, but 'A' has none (it has Gauge)"},
    {"wrong_type.json", nullptr, "/objects/0/behaviours/0/fields/Count", "expected an integer"},
    {"fraction_for_int.json", nullptr, "/objects/0/behaviours/0/fields/Count", "expected an integer"},
    {"out_of_range.json", nullptr, "/objects/0/behaviours/0/fields/Level",
     "out of range: expected from 0 to 10"},
    {"int_overflow.json", nullptr, "/objects/0/behaviours/0/fields/Count", "out of range"},
    {"colour_out_of_range.json", nullptr, "/objects/0/behaviours/0/fields/Tint/3", "out of range"},
    {"vec3_wrong_size.json", nullptr, "/objects/0/position", "expected an array of 3 numbers"},
    {"collider_size_zero.json", nullptr, "/objects/0/parts/collider/size/0", "out of range"},
    {"list_not_array.json", nullptr, "/objects/0/behaviours/0/fields/Steps", "is a list"},
    {"refused_value.json", nullptr, "/objects/0/behaviours/0/fields/Code",
     "refused: a code is three letters"},
    {"unknown_template.json", nullptr, "/objects/0/template", "unknown template 'nothere'"},
    {"bad_template_name.json", nullptr, "/objects/0/template", "inside the templates folder"},
    {"unfilled_template_var.json", "templates/picked.json", "/template", "not 'models/{model}'"},
    {"template_cycle.json", "templates/loop_b.json", "/children/0/template",
     "includes itself: loop_a -> loop_b -> loop_a"},
    {"error_in_template.json", "templates/broken.json", "/behaviours/0/fields/Nope",
     "no field 'Nope'; in the instance at bad/error_in_template.json /objects/0"},
    {"template_scene_path_missing.json", "templates/car.json", "/behaviours/0/fields/Label",
     "'/UI/Coins' resolves to nothing in this scene; in the instance at bad/template_scene_path_missing.json "
     "/objects/0"},
    {"bad_override_path.json", nullptr, "/objects/1/overrides/Nope", "names no object under 'A'"},
    {"vars_without_template.json", nullptr, "/objects/0/vars", "only a template instance"},
    // A row of the car table that failed its own checks is no model to place.
    {"unknown_car_model.json", nullptr, "/objects/0/carModel", "unknown car model 'broken'"},
    {"car_model_without_template.json", nullptr, "/objects/0/carModel", "only a template instance"},
    {"defaults_off_root.json", nullptr, "/objects/0/defaults", "only a template's root"},
    {"repeat_too_long.json", nullptr, "/objects/0/repeat/n", "at most 10000 times"},
    {"repeat_blowup.json", nullptr, "/objects/0/children/0", "more than 100000 objects"},
};

TEST(ContentLibraryBadInput, EachErrorNamesTheFileAndThePlaceAndNothingIsAttached) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.scene);
        // World, library and report are made anew for each row, so nothing left by one bad file
        // can hide or cause a fault in the next.
        FixtureWorld fw;
        ContentLibrary library(kFixtures, fixtureRegistry());
        LoadReport report;
        const std::string file = std::string("bad/") + c.scene;
        EXPECT_FALSE(library.loadScene(file, fw.world, report, nullptr));
        // Without a file of its own a row expects the scene: "no_name.json" becomes
        // "bad/no_name.json". Other errors may stand beside the expected one, since only its
        // presence is tested.
        EXPECT_TRUE(hasError(report, c.file ? c.file : file, c.where, c.message)) << report.format();
        // Loading is all or nothing: after an error no root is in the world, and by the next line
        // no behaviour has woken either.
        EXPECT_TRUE(fw.world.roots().empty());
        EXPECT_TRUE(fw.host.lines.empty());
    }
}

TEST(ContentLibraryBadInput, ListsEveryErrorOfAFile) {
    FixtureWorld fw;
    ContentLibrary library(kFixtures, fixtureRegistry());
    LoadReport report;
    EXPECT_FALSE(library.loadScene("bad/several_errors.json", fw.world, report, nullptr));
    // Three faults lie in the first object and one in the second, so the loader must carry on past
    // a bad field and past a bad object. The exact count also catches a fault that is reported
    // twice.
    EXPECT_EQ(report.errors.size(), 4u) << report.format();
    const std::string file = "bad/several_errors.json";
    EXPECT_TRUE(hasError(report, file, "/objects/0/behaviours/0/fields/Count", "expected an integer"));
    EXPECT_TRUE(hasError(report, file, "/objects/0/behaviours/0/fields/Nope", "no field"));
    EXPECT_TRUE(hasError(report, file, "/objects/0/behaviours/0/fields/Target", "resolves to nothing"));
    EXPECT_TRUE(hasError(report, file, "/objects/1/parts/camera/fieldOfView", "out of range"));
    // Pins the layout of a printed line: file, colon, place, colon, then the message.
    EXPECT_NE(report.format().find(file + ": /objects/1/parts/camera/fieldOfView: "), std::string::npos);
}

TEST(ContentLibraryBadInput, HostileBytesGiveErrorsNotCrashes) {
    TempDir dir;
    std::string deepArrays = "{\"objects\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
    std::string deepObjects = "{\"objects\": [";
    // Each round opens an object and an array, so 60 rounds add 120 levels of JSON to the outer
    // two. At 122 the text stays under the limit of 128, and it is the limit of 48 nested scene
    // objects that must stop it.
    for (int i = 0; i < 60; ++i)
        deepObjects += "{\"name\": \"x\", \"children\": [";
    for (int i = 0; i < 60; ++i)
        deepObjects += "]}";
    deepObjects += "]}";
    // The second input gives its length of 4 because it begins with a zero byte, at which a plain
    // C string would end. The number 1e400 is beyond the range of a double, and the parser is
    // expected to turn it down as malformed rather than pass on infinity.
    const std::pair<std::string, std::string> inputs[] = {
        {"", "malformed JSON"},
        {std::string("\x00\xff\xfe{", 4), "malformed JSON"},
        {deepArrays, "nested deeper than 128"},
        {deepObjects, "objects nested deeper than 48"},
        {"{\"objects\": [{\"name\": \"\\u0000\\n\"}], \"objects\": 1}", "/objects: 'objects' is given twice"},
        {"{\"objects\": [{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}", "malformed JSON"},
    };
    for (const auto& [bytes, expected] : inputs) {
        SCOPED_TRACE(expected);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the library reads the file. Opening it also empties what the previous input left,
        // and binary mode keeps the bytes as they are.
        std::ofstream(dir.file("hostile.json"), std::ios::binary) << bytes;
        FixtureWorld fw;
        ContentLibrary library(dir.path(), fixtureRegistry());
        LoadReport report;
        EXPECT_FALSE(library.loadScene("hostile.json", fw.world, report, nullptr));
        EXPECT_NE(report.format().find(expected), std::string::npos) << report.format();
        EXPECT_TRUE(fw.world.roots().empty());
    }
}

TEST(ContentLibraryBadInput, EachFaultIsOneClearLineAtItsPointer) {
    // 200 nested arrays are well past the limit of 128, but they sit under a key of an object, so
    // the error has a long pointer to get right.
    const std::string deep =
        "{\"objects\": [{\"name\": \"A\", \"tags\": " + std::string(200, '[') + std::string(200, ']') + "}]}";
    const std::string digits =
        "{\"objects\": [{\"name\": \"A\", \"position\": [" + std::string(100000, '1') + ", 0, 0]}]}";
    struct Case {
        std::string bytes;
        std::string where;
        std::string message;
    };
    // The key "x~/y" comes back as "x~0~1y" because JSON Pointer writes "~" as "~0" and "/" as
    // "~1". 1e10 is a whole number, so the complaint has to be about its range and not about a
    // fraction. The space at the end of the deep case's place is a mark for the loop below; no
    // other place in the table holds one.
    const Case cases[] = {
        {R"({"scene": "a", "scene": "b", "objects": []})", "/scene", "'scene' is given twice"},
        {R"({"objects": [{"name": "A", "behaviours": [{"class": "Gauge", "fields": {"Count": 1, "Count": 2}}]}]})",
         "/objects/0/behaviours/0/fields/Count", "'Count' is given twice"},
        {R"({"objects": [{"name": "A", "parts": {"label": {"text": "a"}, "label": {"text": "b"}}}]})",
         "/objects/0/parts/label", "'label' is given twice"},
        {R"({"objects": [{"name": "A", "parts": {"label": {"text": "a", "text": "b"}}}]})",
         "/objects/0/parts/label/text", "'text' is given twice"},
        {R"({"objects": [{"name": "A", "tags": [{}, {"x~/y": 1, "x~/y": 2}]}]})", "/objects/0/tags/1/x~0~1y",
         "is given twice"},
        {deep, "/objects/0/tags ", "nested deeper than 128"},
        {R"({"objects": [{"name": "T{n}", "repeat": {"n": [1, 1e10]}}]})", "/objects/0/repeat/n",
         "the integer is out of range"},
    };
    for (const Case& c : cases) {
        // Cut to 120 characters, or the deep case would print hundreds of brackets with each
        // failure.
        SCOPED_TRACE(c.bytes.substr(0, 120));
        TempDir dir;
        std::ofstream(dir.file("scene.json"), std::ios::binary) << c.bytes;
        FixtureWorld fw;
        ContentLibrary library(dir.path(), fixtureRegistry());
        LoadReport report;
        EXPECT_FALSE(library.loadScene("scene.json", fw.world, report, nullptr));
        // Exactly one error: a key given twice must not bring further complaints about its values.
        // It is an ASSERT because the lines below read `errors[0]`.
        ASSERT_EQ(report.errors.size(), 1u) << report.format();
        std::string where = c.where;
        // The deep case: a "/0" for each array past "tags".
        if (where.find(' ') != std::string::npos) {
            where = "/objects/0/tags";
            // The outer object, the "objects" array and object 0 take levels 1 to 3, so the first
            // array of "tags" is level 4 and the 125th is level 128. The 126th is the first one
            // too deep, and its pointer has 125 steps below "tags".
            for (int i = 0; i < 125; ++i)
                where += "/0";
        }
        EXPECT_EQ(report.errors[0].where, where) << report.format();
        EXPECT_NE(report.errors[0].message.find(c.message), std::string::npos) << report.format();
    }

    // A huge number is echoed cut short; a byte order mark is skipped.
    TempDir dir;
    std::ofstream(dir.file("digits.json"), std::ios::binary) << digits;
    std::ofstream(dir.file("marked.json"), std::ios::binary)
        << "\xef\xbb\xbf{\"objects\": [{\"name\": \"A\"}]}";
    FixtureWorld fw;
    ContentLibrary library(dir.path(), fixtureRegistry());
    LoadReport report;
    EXPECT_FALSE(library.loadScene("digits.json", fw.world, report, nullptr));
    // The number alone has 100000 digits, so a report under 300 characters can only hold a
    // shortened piece of it.
    EXPECT_LT(report.format().size(), 300u) << report.format().substr(0, 400);
    EXPECT_NE(report.format().find("..."), std::string::npos);
    // A report of its own, so that the errors of the digits file do not show up in this one's
    // failure text.
    LoadReport marked;
    EXPECT_TRUE(library.loadScene("marked.json", fw.world, marked, nullptr)) << marked.format();
}

TEST(ContentLibraryBadInput, ATemplateCycleIsNamedOnce) {
    FixtureWorld fw;
    ContentLibrary library(kFixtures, fixtureRegistry());
    LoadReport report;
    EXPECT_FALSE(library.loadScene("bad/template_cycle.json", fw.world, report, nullptr));
    EXPECT_NE(report.format().find("template 'loop_a' includes itself: loop_a -> loop_b -> loop_a"),
              std::string::npos)
        << report.format();
    // Guards against a second cycle message wrapped into the first, which would say the same thing
    // twice in one line.
    EXPECT_EQ(report.format().find("itself: it includes"), std::string::npos) << report.format();
}

TEST(ContentLibraryBadInput, AFaultyMaterialsFileFailsTheFilesThatNameAMaterial) {
    // The place shows how far the check got. Two numbers for a colour are a fault of the whole
    // "/Red/color", while three numbers with a 2 among them are a fault of the element
    // "/Red/color/0". The last text breaks off, and its empty second entry means that its place is
    // not compared.
    const std::pair<std::string, std::string> files[] = {
        {"{\"Red\": {\"color\": [1, 0]}}", "/Red/color"},
        {"{\"Red\": {\"color\": [2, 0, 0]}}", "/Red/color/0"},
        {"{\"Red\": {\"finish\": \"velvet\"}}", "/Red/finish"},
        {"{\"Red\": {\"pattern\": 3}}", "/Red/pattern"},
        {"{\"Red\": {\"emission\": -1}}", "/Red/emission"},
        {"{\"Red\": {\"reflection\": 2}}", "/Red/reflection"},
        {"[1, 2]", "/"},
        {"{\"Red\": ", ""},
    };
    for (const auto& [bytes, where] : files) {
        SCOPED_TRACE(bytes);
        TempDir dir;
        std::ofstream(dir.file("materials.json"), std::ios::binary) << bytes;
        // The scene has no fault of its own. It names "Red", which makes the load depend on the
        // materials file, and the first error must point there and not at the scene.
        std::ofstream(dir.file("scene.json"))
            << R"({"objects": [{"name": "A", "parts": {"renderer": {"material": "Red"}}}]})";
        FixtureWorld fw;
        ContentLibrary library(dir.path(), fixtureRegistry());
        LoadReport report;
        EXPECT_FALSE(library.loadScene("scene.json", fw.world, report, nullptr));
        // Must hold before `front()` is called, which is undefined on an empty vector.
        ASSERT_FALSE(report.errors.empty());
        EXPECT_EQ(report.errors.front().file, "materials.json") << report.format();
        if (!where.empty()) {
            EXPECT_EQ(report.errors.front().where, where);
        }
        EXPECT_TRUE(fw.world.roots().empty());
        LoadReport checked;
        // The same fault must come up when the materials are checked directly, with no scene
        // involved.
        EXPECT_FALSE(library.checkMaterials(checked));
    }
}

// --- A scene with everything
// ---------------------------------------------------------------------------------

TEST_F(ContentLibraryTest, LoadsPartsPlainValuesAndReferences) {
    ASSERT_TRUE(load("scenes/garage.json")) << report.format();
    EXPECT_EQ(heading.name, "garage");
    EXPECT_FALSE(heading.daily);
    ASSERT_EQ(fw.world.roots().size(), 4u);

    const auto& coins = component<TextLabel>("UI/Coins");
    EXPECT_EQ(coins.text(), "0");
    EXPECT_EQ(coins.rect.anchor, (Vec2{0, 1}));
    EXPECT_EQ(coins.rect.offset, (Vec2{20, -20}));
    EXPECT_EQ(coins.rect.size, (Vec2{200, 48}));
    EXPECT_EQ(coins.fontSize, 28);
    const auto& sound = component<SoundSource>("Menu");
    EXPECT_EQ(sound.clip, "click");
    EXPECT_TRUE(sound.loop);
    EXPECT_FLOAT_EQ(sound.volume, 0.5f);
    const auto& sun = component<Light>("Sun");
    EXPECT_EQ(sun.type, Light::Type::Sun);
    EXPECT_FLOAT_EQ(sun.intensity, 0.8f);
    EXPECT_EQ(sun.color, (Color{1, 1, 0.9f, 1}));
    EXPECT_FLOAT_EQ(component<Camera>("Sun").fieldOfView, 50);
    EXPECT_EQ(object("Sun").localEulerAngles(), (Vec3{50, -30, 0}));

    const auto& g = component<Gauge>("Menu");
    EXPECT_EQ(g.Count, 7);
    EXPECT_FLOAT_EQ(g.Speed, 2);
    EXPECT_TRUE(g.Enabled);
    EXPECT_EQ(g.Title, "menu");
    EXPECT_EQ(g.Code, "ABC");
    EXPECT_EQ(g.Offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(g.Tint, (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(g.Steps, (std::vector<int>{1, 2, 3}));
    // Family names count from 1 and array slots from 0, so the 5 in slot 1 is Score2.
    EXPECT_EQ(g.Score, (std::array<int, 3>{0, 5, 0}));
    // Addresses are compared, not contents: the field has to point at the very label in the world,
    // not at an equal one.
    EXPECT_EQ(g.Label.get(), &coins);
    EXPECT_EQ(g.Sound.get(), &sound);
    // The cars start inactive, so this also shows that a reference can lead to an object that is
    // not live.
    EXPECT_EQ(g.Peer.get(), object("Cars/Car3/Brain").get<Switch>());
    ASSERT_EQ(g.Items.size(), 2u);
    EXPECT_EQ(g.Items[0].get(), &object("UI"));
    EXPECT_EQ(g.Items[1].get(), &object("Cars/Car2/Body"));
    ASSERT_NE(g.Prefab, nullptr);
    EXPECT_EQ(g.Prefab->name(), "crate");
}

TEST_F(ContentLibraryTest, MaterialsAreSharedByNameAndASceneMaterialComesFirst) {
    ASSERT_TRUE(load("scenes/paint_shop.json")) << report.format();
    const auto& paints = component<Gauge>("Shelf").Paints;
    ASSERT_EQ(paints.size(), 3u);
    EXPECT_EQ(paints[0]->name(), "Chrome");
    EXPECT_EQ(paints[1]->name(), "Red");
    EXPECT_EQ(paints[2]->name(), "Chrome");
    // One object per name: the list and the renderer hold the same material.
    EXPECT_EQ(paints[0], paints[2]);
    auto& rack = component<Renderer>("Rack");
    EXPECT_EQ(rack.sharedMaterial(), paints[0]);
    EXPECT_FALSE(rack.enabled());
    EXPECT_EQ(rack.shape, MeshShape::Cylinder);
    EXPECT_EQ(rack.size, (Vec3{1, 2, 3}));
    // The scene's own "Red" hides nothing of the shared file and carries its own colour and surface.
    EXPECT_EQ(paints[1]->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(paints[1]->finish, Finish::Paint);
    EXPECT_EQ(paints[1]->pattern, Pattern::Kerb);
    EXPECT_FLOAT_EQ(paints[1]->emission, 0.5f);
    EXPECT_FLOAT_EQ(paints[1]->reflection, 0.25f);
    EXPECT_EQ(paints[0]->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(paints[0]->finish, Finish::Matte);
    EXPECT_EQ(paints[0]->pattern, Pattern::None);
}

TEST_F(ContentLibraryTest, PatternKeysBindEveryElementOfAFamily) {
    ASSERT_TRUE(load("scenes/garage.json")) << report.format();
    const auto& g = component<Gauge>("Menu");
    // Car1 to Car4 must land in slots 0 to 3, one car for each element of the family.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(g.Car[n - 1].get(), &object("Cars/Car" + std::to_string(n)));
    for (int n = 1; n <= 3; ++n) {
        // A family with two numbers fills a table: for n = 2 and k = 1 the path is
        // "Cars/Car2/Lights/HL1" and the slot is `Lamp[1][0]`. Swapping the two numbers would show
        // up as a wrong lamp.
        for (int k = 1; k <= 2; ++k) {
            std::string path = "Cars/Car" + std::to_string(n) + "/Lights/HL" + std::to_string(k);
            EXPECT_EQ(g.Lamp[n - 1][k - 1].get(), object(path).get<Light>()) << path;
        }
    }
}

TEST_F(ContentLibraryTest, ButtonsAndInputsCallTheirTargetsOperation) {
    ASSERT_TRUE(load("scenes/garage.json")) << report.format();
    auto& g = component<Gauge>("Menu");
    const auto& button = component<MenuButton>("UI/Car2Button");
    EXPECT_EQ(button.caption, "2");
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(button.rect.size, (Vec2{64, 64}));
    ASSERT_EQ(button.target.get(), &g);
    ASSERT_NE(button.operation, nullptr);
    // The operation is called directly on the target, so it does not matter here that the button
    // itself is not interactable. The 2 it leaves in `picked` is that of the Car2 button.
    button.operation->call(*button.target);
    EXPECT_EQ(g.picked, 2);

    const auto& input = component<TextInput>("UI/Name");
    EXPECT_EQ(input.placeholder, "name");
    EXPECT_EQ(input.maxLength(), 8);
    ASSERT_EQ(input.target.get(), &g);
    ASSERT_NE(input.onSubmit, nullptr);
    input.onSubmit->call(*input.target);
    // The button left a 2 here, so the 0 proves that the input's operation ran, and on the same
    // Gauge.
    EXPECT_EQ(g.picked, 0);
}

TEST_F(ContentLibraryTest, RepeatedTemplateInstancesTakeVarsAndOverrides) {
    ASSERT_TRUE(load("scenes/garage.json")) << report.format();
    ASSERT_EQ(object("Cars").childCount(), 4u);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::string car = "Cars/Car" + std::to_string(n);
        SceneObject& root = object(car);
        // The instance's name, flag and placement replace the template root's.
        EXPECT_FALSE(root.activeSelf());
        EXPECT_EQ(root.localEulerAngles(), (Vec3{0, 90, 0}));
        const auto& g = *root.get<Gauge>();
        // The repeat's number reaches the template as a var and fills both text and number fields:
        // the third car is titled "car 3" and has 3 as its first score.
        EXPECT_EQ(g.Title, "car " + std::to_string(n));
        EXPECT_EQ(g.Score[0], n);
        // Paths written in the template: "" is the instance root, "Brain" is inside it, "/UI/Coins" is the
        // scene's.
        EXPECT_EQ(g.Target.get(), &root);
        EXPECT_EQ(g.Sound.get(), root.get<SoundSource>());
        EXPECT_EQ(g.Peer.get(), object(car + "/Brain").get<Switch>());
        EXPECT_EQ(g.Label.get(), &component<TextLabel>("UI/Coins"));
        EXPECT_EQ(object(car + "/Brain").get<Switch>()->Owner.get(), &g);

        // Overrides: a flag, a part merged with the template's, a field merged into the first behaviour of
        // its class, and a child added after the template's own.
        SceneObject& body = object(car + "/Body");
        EXPECT_TRUE(body.activeSelf());
        EXPECT_EQ(body.get<SceneText>()->text(), "plate " + std::to_string(n));
        EXPECT_FLOAT_EQ(body.get<SceneText>()->size, 0.5f);
        EXPECT_EQ(body.get<SceneText>()->color, (Color{1, 0, 0, 1}));
        // The text is the body's only component, so the override was merged into the template's
        // part; adding a second one would give 2. The Brain's Switch is held to the same rule
        // below.
        EXPECT_EQ(body.components().size(), 1u);
        EXPECT_TRUE(object(car + "/Brain").get<Switch>()->On);
        EXPECT_EQ(object(car + "/Brain").components().size(), 1u);
        const SceneObject& lights = object(car + "/Lights");
        ASSERT_EQ(lights.childCount(), 3u);
        EXPECT_EQ(lights.child(0).name(), "HL1");
        EXPECT_EQ(lights.child(1).name(), "HL2");
        EXPECT_EQ(lights.child(2).name(), "Extra" + std::to_string(n));
        EXPECT_EQ(lights.child(0).get<Light>()->type, Light::Type::Spot);
    }
}

TEST_F(ContentLibraryTest, AttachesEveryObjectOnceAndWakesTheLiveOnes) {
    ASSERT_TRUE(load("scenes/garage.json")) << report.format();
    std::size_t total = 0;
    for (const auto& r : fw.world.roots())
        total += countTree(*r);
    // The roots in numbers: "Cars" itself and four cars of 7 objects each (root, Body, Brain,
    // Lights and three lamps), "UI" with its three children, the menu and the sun. That makes 35.
    EXPECT_EQ(total, 1 + 4 * 7 + 4 + 1 + 1);
    // The world keeps its own count. If it differs from the walk through the tree, an object was
    // attached twice or not at all.
    EXPECT_EQ(fw.world.objectCount(), total);
    // The cars start inactive, so only the menu's behaviour has woken.
    EXPECT_EQ(fw.host.lines, std::vector<std::string>{"awake Menu"});
    // Only the last line of the log is compared, so this holds that the car's Brain wakes last,
    // and says nothing of what was logged before it.
    object("Cars/Car2").setActive(true);
    EXPECT_EQ(fw.host.lines.back(), "awake Cars/Car2/Brain");
}

TEST_F(ContentLibraryTest, ACarModelPlacesItsTemplatesObjectsFromItsLayout) {
    ASSERT_TRUE(load("scenes/showroom.json")) << report.format();
    // Expected places are computed from the same table row the scene uses, so reshaping the car
    // does not break the test. Only a template that stops following the layout does.
    models::CarLayout layout = models::layoutOf(library.carModels().models.at("runabout"));
    EXPECT_EQ(component<Renderer>("Car/Body").mesh, "runabout/Body");
    Vec3 lamp = object("Car/Lamp").localPosition(), wheel = object("Car/RearWheel").localPosition();
    EXPECT_NEAR(lamp.y, layout.lamp.y, 1e-4f);
    EXPECT_NEAR(lamp.z, layout.lamp.z, 1e-4f);
    EXPECT_NEAR(wheel.x, layout.wheels[3].x, 1e-4f);
    EXPECT_NEAR(wheel.y, layout.wheels[3].y, 1e-4f);
    EXPECT_NEAR(wheel.z, layout.wheels[3].z, 1e-4f);
    // The table's own fault is reported by its check, with the file and the row.
    LoadReport checked;
    // The table fails its check although the scene above loaded from it: a faulty row spoils only
    // itself, and "runabout" stays usable.
    EXPECT_FALSE(library.checkCarModels(checked));
    ASSERT_EQ(checked.errors.size(), 1u);
    EXPECT_EQ(checked.errors[0].file, "car-models.json");
    EXPECT_EQ(checked.errors[0].where, "/broken/wheelbase");
}

// The engine reseeds for the daily run between building its scene and running it: the flag must be known
// before any object of the scene is live.
TEST_F(ContentLibraryTest, TheDailyFlagIsSeenBeforeTheSceneRuns) {
    // Starts as false, so it can only end up true if the callback ran and the heading it got
    // already held the flag.
    bool seen = false;
    const auto beforeAwake = [&](const SceneHeading& h) {
        seen = h.daily;
        EXPECT_TRUE(fw.world.roots().empty());
    };
    ASSERT_TRUE(library.loadScene("scenes/daily.json", fw.world, report, &heading, beforeAwake))
        << report.format();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(heading.daily);
    EXPECT_EQ(heading.name, "daily-road");
}

TEST_F(ContentLibraryTest, TemplatesNestWithTheirOwnVarsAndOverrides) {
    ASSERT_TRUE(load("scenes/depot.json")) << report.format();
    EXPECT_EQ(heading.name, "depot");
    SceneObject& big = object("Big");
    EXPECT_EQ(big.localPosition(), (Vec3{10, 0, 0}));
    const auto& g = *big.get<Gauge>();
    // One var given to the outer template has to reach the car nested in it: 12 appears in the
    // title, in the first score and on the trailer.
    EXPECT_EQ(g.Title, "car 12");
    EXPECT_EQ(g.Score[0], 12);
    EXPECT_EQ(g.Target.get(), &big);
    EXPECT_EQ(g.Label.get(), &component<TextLabel>("UI/Coins"));
    EXPECT_EQ(object("Big/Body").localPosition(), (Vec3{0, 2, 0}));
    EXPECT_EQ(component<TextLabel>("Big/Trailer").text(), "12 tonnes");
    // The car template's own three children come first, and the outer template's "Trailer" is
    // added after them.
    ASSERT_EQ(big.childCount(), 4u);
    EXPECT_EQ(big.child(3).name(), "Trailer");
}

TEST_F(ContentLibraryTest, ATemplatesDefaultsFillTheVarsItsInstanceLeavesOut) {
    ASSERT_TRUE(load("scenes/stack.json")) << report.format();
    EXPECT_EQ(object("Plain").localPosition(), (Vec3{0, 3, 0}));
    EXPECT_EQ(component<TextLabel>("Plain").text(), "plain pallet");
    // "Tall" sets its height and leaves out its label, and still gets the default label: defaults
    // fill each var singly, not only when all are missing.
    EXPECT_EQ(object("Tall").localPosition(), (Vec3{0, 7, 0}));
    EXPECT_EQ(component<TextLabel>("Tall").text(), "plain pallet");
    // Vars may be numbers, fractions included.
    EXPECT_EQ(object("Half").localPosition(), (Vec3{0, 2.5f, 0}));
    EXPECT_EQ(component<TextLabel>("Half").text(), "4 pallet");
}

TEST_F(ContentLibraryTest, AnOverrideThatBindsAReferenceAgainReplacesTheTemplatesPath) {
    // The template's "/UI/Coins" is not in this scene; the override's path is all that counts.
    ASSERT_TRUE(load("scenes/rebound.json")) << report.format();
    EXPECT_EQ(object("A").get<Gauge>()->Label.get(), &component<TextLabel>("Hud"));
}

TEST_F(ContentLibraryTest, AVarPicksTheTemplateOfAnInstance) {
    ASSERT_TRUE(load("scenes/picked.json")) << report.format();
    // The template's name is itself built from a var here. The same file is an error when nothing
    // fills that var, as the table of bad cases and the template lookup below expect.
    EXPECT_EQ(component<TextLabel>("A/Trailer").text(), "40 tonnes");
}

// --- Templates at run time
// -----------------------------------------------------------------------------------

TEST_F(ContentLibraryTest, FindTemplateCachesAndReportsUnknownNames) {
    const Template* crate = library.findTemplate("crate", report);
    ASSERT_NE(crate, nullptr) << report.format();
    // The same pointer must come back, so the second call neither reads nor builds the template
    // again.
    EXPECT_EQ(library.findTemplate("crate", report), crate);
    EXPECT_TRUE(report.ok());

    EXPECT_EQ(library.findTemplate("nothere", report), nullptr);
    EXPECT_TRUE(hasError(report, "templates/nothere.json", "file", "unknown template"));
    report = {};
    EXPECT_EQ(library.findTemplate("broken", report), nullptr);
    EXPECT_TRUE(hasError(report, "templates/broken.json", "/behaviours/0/fields/Nope", "no field"));
    report = {};
    // Looked up by itself, the template has no instance to supply its var, so the name of its own
    // template stays unfilled.
    EXPECT_EQ(library.findTemplate("picked", report), nullptr);
    EXPECT_TRUE(hasError(report, "templates/picked.json", "/template", "not 'models/{model}'"));
    report = {};
    // A scene file does exist at that path, but a template name may not lead out of the templates
    // folder, so the lookup has to fail.
    EXPECT_EQ(library.findTemplate("../scenes/garage", report), nullptr);
    EXPECT_FALSE(report.ok());
}

TEST_F(ContentLibraryTest, InstantiateBuildsAFreshCopyAtAWorldPlacement) {
    ASSERT_TRUE(load("scenes/yard.json")) << report.format();
    const Template* crate = library.findTemplate("crate", report);
    ASSERT_NE(crate, nullptr) << report.format();
    SceneObject& menu = object("Menu");

    // The position and rotation are meant in world space even though a parent is given. The second
    // copy gets no parent and becomes a root.
    SceneObject& a = library.instantiate(*crate, fw.world, &menu, {3, 0, 0}, Quat::euler({0, 90, 0}));
    SceneObject& b = library.instantiate(*crate, fw.world, nullptr, {0, 0, 7}, Quat{});
    EXPECT_EQ(a.parent(), &menu);
    EXPECT_EQ(b.parent(), nullptr);
    // The world placement is kept under the parent.
    EXPECT_NEAR(a.position().x, 3, 1e-5);
    EXPECT_NEAR(a.position().z, 0, 1e-5);
    EXPECT_NEAR(a.eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(b.position(), (Vec3{0, 0, 7}));
    // A child keeps the offset written in the template; only the copy's root takes the placement.
    EXPECT_EQ(a.child(0).localPosition(), (Vec3{0, 1, 0}));

    // References inside each copy point into that copy; "/Menu" is found in the running scene.
    for (SceneObject* copy : {&a, &b}) {
        const auto& g = *copy->get<Gauge>();
        EXPECT_EQ(g.Target.get(), &copy->child(0));
        EXPECT_EQ(g.Sound.get(), copy->child(0).get<SoundSource>());
        // The path begins with "/", so both copies share the scene's one menu, while the fields
        // before it differ from copy to copy.
        EXPECT_EQ(g.Peer.get(), menu.get<Switch>());
        EXPECT_EQ(g.Prefab, crate);
        ASSERT_EQ(g.Items.size(), 3u);
        EXPECT_EQ(g.Items[0].get(), copy);
        EXPECT_EQ(g.Items[2].get(), &menu);
    }
    // The menu is one object, and each crate brings two, its root and one child.
    EXPECT_EQ(fw.world.objectCount(), 1u + 2 + 2);
    // Each copy wakes within its own `instantiate` call, so the log follows the order of the
    // calls. The logged path shows the parent: "Menu/Crate" for the first copy, plain "Crate" for
    // the root.
    EXPECT_EQ(fw.host.lines, (std::vector<std::string>{"awake Menu", "awake Menu/Crate", "awake Crate"}));
}

}  // namespace
}  // namespace tarmac::test
