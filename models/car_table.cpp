/*
 * Turns JSON text into checked car parameters. loadCarTable reads the file and hands its text to
 * parseCarTable, which gives each row its own RowReader; readRow then lays the row's values over
 * the defaults of its kind and reports faults through that reader. Checks on single fields come
 * first, and checks between fields run only when those have passed. Faults are appended to the
 * caller's list, which is not cleared first, and a row enters the table only when its reader has
 * recorded none.
 */
#include "models/car_table.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tarmac::models {

namespace {

using nlohmann::json;

// Escapes a key for a JSON pointer, where '/' separates steps and '~' begins an escape: "a/b"
// becomes "a~1b". Going through the key once, character by character, keeps the '~' of a new
// escape from being escaped again.
std::string pointerKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Stream formatting gives up to six significant digits and no trailing zeros, so 2.6f reads as
// "2.6" in a message.
std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

/// One row of the table, read into `params`; false when anything in it is at fault.
class RowReader {
public:
    // `file` and `errors` are held by reference and must outlive the reader. `row` is a finished
    // pointer such as "/7", and faults below the row add their own part to it.
    RowReader(const std::string& file, std::string row, std::vector<TableError>& errors)
        : file_(file), row_(std::move(row)), errors_(errors) {}

    /// A fault at the row's key `key`, or at the row itself when `key` is empty.
    void fail(const std::string& key, std::string message) {
        // The key is escaped here, whereas failAt takes a pointer that is already escaped.
        failAt(key.empty() ? "" : "/" + pointerKey(key), std::move(message));
    }
    /// A fault at a JSON pointer below the row.
    void failAt(const std::string& pointer, std::string message) {
        errors_.push_back({file_, row_ + pointer, std::move(message)});
        ok_ = false;
    }
    bool ok() const { return ok_; }

    /// A number in [low, high].
    void number(const json& row, const char* key, float low, float high, float& out, bool required) {
        auto it = row.find(key);
        if (it == row.end()) {
            // A missing key has no value to point at, so the fault goes to the row itself.
            if (required) fail("", std::string("missing \"") + key + "\"");
            return;
        }
        if (!it->is_number()) return fail(key, std::string("expected a number, found ") + it->type_name());
        // The range is checked on the double, before narrowing, so a value too large for a float
        // is refused rather than converted. `out` changes only on success: a missing optional key
        // keeps the default of the kind.
        auto v = it->get<double>();
        if (!std::isfinite(v) || v < low || v > high)
            return fail(key, "expected " + models::number(low) + " to " + models::number(high) + ", found " +
                                 it->dump());
        out = static_cast<float>(v);
    }

private:
    const std::string& file_;
    std::string row_;
    std::vector<TableError>& errors_;
    bool ok_ = true;
};

/// The proportions a kind starts from before its row's own values.
CarParams kindDefaults(BodyKind kind) {
    CarParams p;
    p.kind = kind;
    switch (kind) {
        case BodyKind::Hatchback:
        case BodyKind::Estate:
        case BodyKind::Suv:
        case BodyKind::Van:
            p.boot = 0;
            p.bootSlope = 0;
            p.roofRear = -0.85f;
            break;
        case BodyKind::Coupe:
        case BodyKind::Sports:
        case BodyKind::Roadster:
            p.roofFront = -0.05f;
            p.roofRear = -0.45f;
            p.bonnet = 0.36f;
            break;
        case BodyKind::Pickup:
            p.roofRear = -0.15f;
            p.boot = 0.42f;
            p.bootSlope = 0;
            break;
        // The roof begins just behind the windscreen's foot: a bonnet of 0.02 puts the foot at 1 -
        // 2 * 0.02 = 0.96, and the roof starts at 0.95. A bus row that sets only a longer bonnet,
        // say 0.03, moves the foot to 0.94 and fails the roof check in readRow.
        case BodyKind::Bus:
            p.bonnet = 0.02f;
            p.bonnetSlope = 0;
            p.boot = 0;
            p.bootSlope = 0;
            p.roofFront = 0.95f;
            p.roofRear = -0.97f;
            break;
        default:
            break;
    }
    return p;
}

// Each key that readRow looks up must stand here too, or a row that uses it is refused as having
// an unknown key.
const char* const kKeys[] = {"kind",   "length",      "width", "height",    "wheelbase", "roof",
                             "bonnet", "bonnetSlope", "boot",  "bootSlope", "wheel",     "rims"};

bool readRow(const json& row, RowReader& read, CarParams& out) {
    if (!row.is_object()) {
        read.fail("", std::string("expected an object of car proportions, found ") + row.type_name());
        return false;
    }
    for (const auto& [key, value] : row.items()) {
        bool known = false;
        for (const char* k : kKeys)
            known = known || key == k;
        if (!known) read.fail(key, "unknown key \"" + key + "\"");
    }
    auto kind = row.find("kind");
    // With a missing or unknown kind, Saloon stands in so that the other fields are still checked
    // and their faults reported in the same pass. The row is refused in any case.
    BodyKind k = BodyKind::Saloon;
    if (kind == row.end())
        read.fail("", "missing \"kind\"");
    else if (!kind->is_string() || !kindByName(kind->get<std::string>(), k))
        read.fail("kind", "unknown body kind " + kind->dump());
    CarParams p = kindDefaults(k);
    read.number(row, "length", 2.5f, 14, p.length, true);
    read.number(row, "width", 1.3f, 2.6f, p.width, true);
    read.number(row, "height", 0.9f, 3.8f, p.height, true);
    read.number(row, "wheelbase", 1.5f, 9, p.wheelbase, true);
    read.number(row, "wheel", 0.4f, 1.3f, p.wheel, true);
    read.number(row, "bonnet", 0, 0.6f, p.bonnet, false);
    read.number(row, "boot", 0, 0.5f, p.boot, false);
    read.number(row, "bonnetSlope", 0, 0.5f, p.bonnetSlope, false);
    read.number(row, "bootSlope", 0, 0.5f, p.bootSlope, false);
    if (auto roof = row.find("roof"); roof != row.end()) {
        if (!roof->is_array() || roof->size() != 2 || !(*roof)[0].is_number() || !(*roof)[1].is_number())
            read.fail("roof", "expected [front, rear], two numbers from -1 (tail) to 1 (nose)");
        else {
            p.roofFront = (*roof)[0].get<float>();
            p.roofRear = (*roof)[1].get<float>();
            // The front needs no lower bound of its own: it must exceed a rear that is at least
            // -1.
            if (!(p.roofFront <= 1 && p.roofRear >= -1 && p.roofRear < p.roofFront))
                read.fail("roof",
                          "expected a front ahead of the rear, both from -1 to 1, found " + roof->dump());
        }
    }
    // Each unknown style is reported at its own index, such as "/7/rims/1". The message spells out
    // the known styles, so it has to change along with the table of rim names.
    if (auto rims = row.find("rims"); rims != row.end()) {
        if (!rims->is_array() || rims->size() != 3)
            read.fail("rims", "expected the rim styles of the three wheel sets");
        else
            for (std::size_t i = 0; i < 3; ++i)
                if (!(*rims)[i].is_string() || !rimByName((*rims)[i].get<std::string>(), p.rims[i]))
                    read.failAt("/rims/" + std::to_string(i), "unknown rim style " + (*rims)[i].dump() +
                                                                  " (star5, spoke10, dish, split6, turbine)");
    }
    // A faulty field still holds its default here, so comparing it with the others would report
    // clashes the row does not contain.
    if (!read.ok()) return false;
    // Proportions that each pass alone but cannot make a car together.
    if (p.wheelbase + p.wheel > p.length)
        read.fail("wheelbase", "a wheelbase of " + number(p.wheelbase) + " leaves no room for wheels of " +
                                   number(p.wheel) + " in a length of " + number(p.length));
    if (p.wheel > 0.75f * p.height)
        read.fail("wheel",
                  "wheels of " + number(p.wheel) + " stand too tall for a height of " + number(p.height));
    if (p.bonnet + p.boot > 0.8f) read.fail("boot", "the bonnet and the boot leave no room for the cabin");
    // The bonnet is a share of the length, but roof positions run from 1 to -1, a span of 2, so
    // shares count double: a bonnet of 0.3 puts the windscreen's foot at 1 - 0.6 = 0.4. The values
    // compared may be the row's own or the kind's defaults.
    if (p.roofFront > 1 - 2 * p.bonnet)
        read.fail("roof", "the roof begins ahead of the windscreen's foot, at the end of the bonnet");
    // The same measure from the tail: a boot of 0.2 puts the rear window's foot at -0.6, so a roof
    // ending at -0.55 passes.
    if (p.roofRear < -1 + 2 * p.boot)
        read.fail("roof", "the roof ends behind the rear window's foot, above the boot");
    // `out` is filled even when a check between fields has failed, so the caller must go by the
    // result.
    out = p;
    return read.ok();
}

}  // namespace

CarTable parseCarTable(std::string_view text, const std::string& file, std::vector<TableError>& errors) {
    CarTable table;
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        errors.push_back({file, "", "not valid JSON"});
        return table;
    }
    if (!root.is_object()) {
        errors.push_back(
            {file, "", std::string("expected an object of car models by name, found ") + root.type_name()});
        return table;
    }
    for (const auto& [name, row] : root.items()) {
        // A fresh reader for each row keeps one row's fault from refusing the rows after it.
        RowReader read(file, "/" + pointerKey(name), errors);
        CarParams p;
        if (readRow(row, read, p)) table.models.emplace(name, p);
    }
    return table;
}

CarTable loadCarTable(const std::filesystem::path& path, const std::string& file,
                      std::vector<TableError>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({file, "", "cannot read the car table"});
        return {};
    }
    std::stringstream text;
    // An empty file leaves the text empty, which parseCarTable then reports as invalid JSON.
    text << in.rdbuf();
    return parseCarTable(text.str(), file, errors);
}

}  // namespace tarmac::models
