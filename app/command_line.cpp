/*
 * Turns the argument list into a CommandLine in one pass from left to right, and works out the
 * content folder to use when none is named. The parser is not told which command is running, so it
 * accepts any known option and leaves it to the command to refuse those that do not suit it. A
 * single-valued option given twice keeps the last value, while screenshots, settings and file
 * names add up. After a false return the output may be half filled, so callers should use only the
 * message.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "engine/scenario/scenario.hpp"
#include "host/float_chars.hpp"

namespace tarmac {

namespace {
// The parse must end exactly at the end of the text: "12" is accepted, but "12x" stops at the x
// and is refused.
template <class T>
bool number(const std::string& text, T& out) {
    auto [end, ec] = numberFromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}
}  // namespace

std::filesystem::path defaultContentRoot() {
    // A variable that is set but empty counts as unset. Any other value is returned as it stands,
    // without a look at the disk.
    if (const char* env = std::getenv("TARMAC_CONTENT"); env && *env) return env;
    // An installed game finds its content at the same place relative to its own folder, wherever it was
    // installed (/usr/games and /usr/share/games/tarmac); a build that was not installed reads its sources'.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = (self.parent_path() / TARMAC_INSTALLED_CONTENT).lexically_normal();
        // The presence of scenes.json marks a real content folder. Without it, as for a program
        // run from a build folder, the compiled-in path below is used.
        if (std::filesystem::is_regular_file(installed / "scenes.json", ec)) return installed;
    }
    return TARMAC_DEFAULT_CONTENT;
}

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out.contentRoot = defaultContentRoot();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index on, so the value is not read again as an option. The next
        // argument is taken whatever it looks like: in "--prefs --hash", "--hash" becomes the
        // path.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--demo") {
            out.demo = true;
        } else if (a == "--dump") {
            out.dump = true;
        } else if (a == "--hash") {
            out.hash = true;
        } else if (a == "--unbound") {
            out.unbound = true;
        } else if (a == "--content") {
            if (!value(v)) return false;
            out.contentRoot = v;
        } else if (a == "--prefs") {
            if (!value(v)) return false;
            out.prefs = v;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return false;
            if (!number(v, seed)) return error = "--seed takes a whole number, not '" + v + "'", false;
            out.seed = seed;
        } else if (a == "--delta") {
            double delta = 0;
            if (!value(v)) return false;
            // The range test is negated as a whole so that a NaN, which fails both comparisons, is
            // refused too. Testing for delta <= 0 or delta > kMaxDelta instead would let it
            // through.
            if (!number(v, delta) || !(delta > 0 && delta <= kMaxDelta))
                return error = "--delta takes seconds in (0, 1], not '" + v + "'", false;
            out.delta = delta;
        } else if (a == "--export" || a == "--import") {
            if (!value(v)) return false;
            (a == "--export" ? out.exportTo : out.importFrom) = v;
        } else if (a == "--script") {
            if (!value(v)) return false;
            out.script = v;
        } else if (a == "--ghosts") {
            if (!value(v)) return false;
            out.ghosts = v;
        } else if (a == "--window") {
            if (!value(v)) return false;
            // "1280x720" splits at index 4 into 1280 and 720. A second x, as in "1280x720x2",
            // leaves "720x2" for the height, which number() refuses.
            auto x = v.find('x');
            int w = 0, h = 0;
            // From 320x200 up to the 8K screens.
            if (x == std::string::npos || !number(v.substr(0, x), w) || !number(v.substr(x + 1), h) ||
                w < 320 || h < 200 || w > 7680 || h > 4320)
                return error = "--window takes WIDTHxHEIGHT in pixels, 320x200 to 7680x4320, not '" + v + "'",
                       false;
            out.window = {w, h};
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.screenshots.push_back(v);
        } else if (a == "--set") {
            if (!value(v)) return false;
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0)
                return error = "--set takes KEY=VALUE, not '" + v + "'", false;
            // Only the first equals sign splits, so "A=b=c" gives the key "A" and the value "b=c",
            // and "A=" gives an empty value.
            out.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a.starts_with("--")) {
            error = "unknown option " + a;
            return false;
        } else {
            out.files.push_back(a);
        }
    }
    return true;
}

}  // namespace tarmac
