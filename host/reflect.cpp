/*
 * Looks up registered behaviour classes, resolves scene-file names to their fields and operations,
 * and turns field values into text. ClassRegistry owns the class tables in registration order and
 * keeps two indexes into them, by name and by type. A ClassInfo then resolves a concrete name such
 * as "Car12" to a field plus the numbers in it, which the field's setter and getter use to pick
 * the array element.
 */
#include "host/reflect.hpp"

#include <charconv>
#include <cstdio>

#include "host/float_chars.hpp"

namespace tarmac {

namespace {
/// Reads a decimal number at `s[i]`, advancing `i`; false when there is none.
bool readNumber(std::string_view s, std::size_t& i, int& out) {
    std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    // Nine digits at most always fit an int, so the conversion below cannot overflow. Leading
    // zeros count towards the nine.
    if (i == start || i - start > 9) return false;
    std::from_chars(s.data() + start, s.data() + i, out);
    return true;
}
}  // namespace

bool FieldInfo::match(std::string_view concrete, std::array<int, 2>& numbers) const {
    if (dims == 0) return concrete == name;
    std::string_view pattern = name;
    std::size_t p = 0, c = 0;
    int dim = 0;
    while (p < pattern.size()) {
        if (pattern.compare(p, 3, "{n}") == 0 || pattern.compare(p, 3, "{k}") == 0) {
            int value = 0;
            if (dim >= dims || !readNumber(concrete, c, value)) return false;
            // With first 1 and count 37, "Car37" passes and "Car38" is refused, so the setters can
            // index their arrays without a check of their own.
            if (value < first[dim] || value >= first[dim] + count[dim]) return false;
            numbers[dim++] = value;
            p += 3;
        } else {
            if (c >= concrete.size() || concrete[c] != pattern[p]) return false;
            ++p;
            ++c;
        }
    }
    // Leftover characters fail the match: "Car12x" does not fit "Car{n}".
    return c == concrete.size() && dim == dims;
}

const FieldInfo* ClassInfo::field(std::string_view concrete, std::array<int, 2>& numbers) const {
    // Exact names go first, so a field with its own name wins over a family whose pattern also
    // fits it.
    for (const FieldInfo& f : fields)
        if (f.name == concrete) return &f;
    for (const FieldInfo& f : fields)
        if (f.dims > 0 && f.match(concrete, numbers)) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(std::string_view opName) const {
    for (const OperationInfo& op : operations)
        if (op.name == opName) return &op;
    return nullptr;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::string ClassRegistry::nameOf(std::type_index type) const {
    const ClassInfo* info = find(type);
    return info ? info->name : type.name();
}

void ClassRegistry::insert(std::unique_ptr<ClassInfo> info) {
    // Both keys are checked before either map changes, so a rejected duplicate leaves no half-made
    // entry.
    if (byName_.contains(info->name) || byType_.contains(info->type))
        throw std::logic_error("behaviour class registered twice: " + info->name);
    byName_[info->name] = info.get();
    byType_[info->type] = info.get();
    // The maps' raw pointers stay valid as the vector grows, because only the unique_ptrs move.
    classes_.push_back(std::move(info));
}

namespace detail {

std::string formatValue(std::int64_t v) {
    return std::to_string(v);
}

std::string formatValue(double v) {
    char buf[32];
    auto [end, ec] = floatToChars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("nan");
}

std::string formatValue(bool v) {
    return v ? "true" : "false";
}

std::string formatValue(const std::string& v) {
    return v;
}

std::string formatValue(Vec3 v) {
    return formatValue(double{v.x}) + " " + formatValue(double{v.y}) + " " + formatValue(double{v.z});
}

std::string formatValue(Color v) {
    return formatValue(double{v.r}) + " " + formatValue(double{v.g}) + " " + formatValue(double{v.b}) + " " +
           formatValue(double{v.a});
}

std::string formatValue(const Tracked* target, const SceneObject* object) {
    if (!target || !object) return "null";
    return object->path();
}

}  // namespace detail
}  // namespace tarmac
