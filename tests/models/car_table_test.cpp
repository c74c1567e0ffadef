// The car table's checks: each fault names the file and the JSON path, and the rows without one still load.
#include <gtest/gtest.h>

#include "models/car_table.hpp"

namespace tarmac::models {
namespace {

// The inside of a row without its braces, so a test can append further keys before closing it.
constexpr const char* kGood =
    R"("kind": "hatchback", "length": 3.9, "width": 1.7, "height": 1.45, "wheelbase": 2.45, "wheel": 0.62)";

// Row "a" adds rims alone and so shows the hatchback's own proportions; row "b" overrides roof and
// boot, and shows that a given value wins over the kind's.
TEST(CarTable, ReadsARowOverItsKindsProportions) {
    std::vector<TableError> errors;
    CarTable t = parseCarTable(std::string(R"({"a": {)") + kGood + R"(, "rims": ["dish", "turbine", "star5"]},
                                              "b": {)" +
                                   kGood + R"(, "roof": [0.3, -0.4], "boot": 0.2}})",
                               "cars.json", errors);
    // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().where << ": " << errors.front().message;
    const CarParams& a = t.models.at("a");
    EXPECT_EQ(a.kind, BodyKind::Hatchback);
    EXPECT_FLOAT_EQ(a.wheelbase, 2.45f);
    EXPECT_EQ(a.boot, 0);  // A hatchback's rear window runs down to its tail.
    // The three styles differ, so a list read in the wrong order or filled with one style would
    // show here.
    EXPECT_EQ(a.rims[1], RimStyle::Turbine);
    // The second number of "roof" is its rear edge, measured with forward positive: 0.3 is the
    // front and -0.4 the rear.
    EXPECT_FLOAT_EQ(t.models.at("b").roofRear, -0.4f);
    EXPECT_FLOAT_EQ(t.models.at("b").boot, 0.2f);
}

// Each bad row breaks one rule and is sound otherwise, because the test demands exactly one error.
// A row that broke two would fail at the count, before its place is compared.
TEST(CarTable, EachFaultNamesItsPlaceAndLeavesTheOtherRows) {
    struct Case {
        const char* row;
        // Compared whole, unlike `says`, which need only occur somewhere in the message. A fault
        // in a value points at that value, an array entry by its zero-based index ("wire" is
        // /bad/rims/1), while a missing key points at the row, as there is no value to point to.
        const char* where;
        const char* says;
    };
    // The limits are partly relative: a wheelbase of 3.5 is refused in a car 3.9 long, as 0.4 is
    // left beyond the axles in total, while 2.45 passes at the same length.
    const Case cases[] = {
        {R"("kind": "tractor", "length": 3.9, "width": 1.7, "height": 1.45, "wheelbase": 2.45, "wheel": 0.6)",
         "/bad/kind", "unknown body kind"},
        {R"("kind": "van", "width": 1.7, "height": 1.45, "wheelbase": 2.45, "wheel": 0.6)", "/bad",
         "missing \"length\""},
        {R"("kind": "van", "length": "long", "width": 1.7, "height": 1.45, "wheelbase": 2.45, "wheel": 0.6)",
         "/bad/length", "expected a number"},
        {R"("kind": "van", "length": 3.9, "width": 9, "height": 1.45, "wheelbase": 2.45, "wheel": 0.6)",
         "/bad/width", "expected 1.3 to 2.6"},
        {R"("kind": "van", "length": 3.9, "width": 1.7, "height": 1.45, "wheelbase": 3.5, "wheel": 0.6)",
         "/bad/wheelbase", "leaves no room for wheels"},
        {R"("kind": "van", "length": 3.9, "width": 1.7, "height": 1.0, "wheelbase": 2.45, "wheel": 0.9)",
         "/bad/wheel", "too tall"},
        {R"("kind": "saloon", "length": 3.9, "width": 1.7, "height": 1.4, "wheelbase": 2.4, "wheel": 0.6, "roof": [-0.5, 0.2])",
         "/bad/roof", "front ahead of the rear"},
        {R"("kind": "saloon", "length": 3.9, "width": 1.7, "height": 1.4, "wheelbase": 2.4, "wheel": 0.6, "roof": [0.9, -0.2])",
         "/bad/roof", "ahead of the windscreen"},
        {R"("kind": "saloon", "length": 3.9, "width": 1.7, "height": 1.4, "wheelbase": 2.4, "wheel": 0.6, "rims": ["star5", "wire", "dish"])",
         "/bad/rims/1", "unknown rim style"},
        {R"("kind": "saloon", "length": 3.9, "width": 1.7, "height": 1.4, "wheelbase": 2.4, "wheel": 0.6, "colour": 1)",
         "/bad/colour", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        std::vector<TableError> errors;
        // The sound row shares the file with the bad one, so the counts at the end show that one
        // fault drops its own row and nothing else.
        CarTable t = parseCarTable(std::string(R"({"good": {)") + kGood + R"(}, "bad": {)" + c.row + "}}",
                                   "content/car-models.json", errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "content/car-models.json");
        EXPECT_EQ(errors[0].where, c.where);
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
        EXPECT_EQ(t.models.count("good"), 1u);
        EXPECT_EQ(t.models.count("bad"), 0u);
    }
}

// Covers text that breaks off and valid JSON whose top level is an array; both give an empty table
// and one error, with no exception.
TEST(CarTable, AFileThatIsNoTableIsOneError) {
    for (const char* text : {"{\"a\": ", "[1, 2]"}) {
        std::vector<TableError> errors;
        EXPECT_TRUE(parseCarTable(text, "cars.json", errors).models.empty());
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_EQ(errors[0].where, "");
    }
    std::vector<TableError> errors;
    // The first argument is the path to open, the second the name used in errors. The returned
    // table is dropped because the error count is what matters here.
    loadCarTable("/nonexistent/cars.json", "cars.json", errors);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace tarmac::models
