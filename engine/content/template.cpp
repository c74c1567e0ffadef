/*
 * Fills in a family field's name: {n} takes the first number and {k} the second, so "Slot{n}{k}"
 * with 2 and 7 becomes "Slot27".
 */
#include "engine/content/template.hpp"

namespace tarmac {

std::string fieldElementName(const FieldInfo& field, std::array<int, 2> numbers) {
    std::string out = field.name;
    const char* marks[2] = {"{n}", "{k}"};
    for (int d = 0; d < field.dims && d < 2; ++d) {
        auto at = out.find(marks[d]);
        if (at != std::string::npos) out.replace(at, 3, std::to_string(numbers[d]));
    }
    return out;
}

}  // namespace tarmac
