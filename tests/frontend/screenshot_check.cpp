// Checks facts about screenshots saved by `tarmac play --script`, for the window tests:
//
//   screenshot_check FILE CHECK...
//     --not-uniform                     the picture is not one flat colour
//     --colour R,G,B                    that colour shows (0..1 each, any shade of it)
//     --busy AX,AY,OX,OY,W,H            the region of that interface rect is not empty
//     --dominant R,G,B AX,AY,OX,OY,W,H  most of the region's colour (not its greys) is that colour
//     --dominant-changes OTHER AX,AY,OX,OY,W,H
//                                       the region's main colour differs from the same region of OTHER
//     --darker-than OTHER SHARE         the picture's mean brightness is under SHARE times OTHER's
//     --differs OTHER AX,AY,OX,OY,W,H   the region looks different from the same region of OTHER (the view
//     moved)
//
// Prints one line per fact that does not hold, naming the file; exits 1 then, 2 on bad arguments.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_facts.hpp"

using namespace tarmac;
using namespace tarmac::test;

namespace {

bool numbers(const std::string& text, std::vector<float>& out, std::size_t count) {
    std::stringstream in(text);
    std::string item;
    out.clear();
    while (std::getline(in, item, ',')) {
        try {
            std::size_t used = 0;
            out.push_back(std::stof(item, &used));
            if (used != item.size()) return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return out.size() == count;
}

std::string describe(Color c) {
    std::ostringstream s;
    s << c.r << "," << c.g << "," << c.b;
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "usage: screenshot_check FILE [--not-uniform] [--colour R,G,B] [--busy AX,AY,OX,OY,W,H] "
                     "[--dominant R,G,B AX,AY,OX,OY,W,H] [--dominant-changes OTHER AX,AY,OX,OY,W,H] "
                     "[--darker-than OTHER SHARE]\n";
        return 2;
    }
    std::string error;
    auto picture = Picture::load(args[0], error);
    if (!picture) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::string& file = args[0];
    int failed = 0;
    auto fail = [&](const std::string& what) {
        std::cout << file << ": " << what << "\n";
        ++failed;
    };
    auto rectArg = [&](const std::string& text, UiRect& rect) {
        std::vector<float> v;
        if (!numbers(text, v, 6)) return false;
        rect = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}};
        return true;
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        std::vector<float> v;
        UiRect rect;
        if (a == "--not-uniform") {
            if (distinctColours(*picture, whole(*picture)) < 8) fail("the picture is nearly one flat colour");
        } else if (a == "--colour") {
            const std::string* value = next();
            if (!value || !numbers(*value, v, 3)) return std::cerr << "--colour takes R,G,B\n", 2;
            Color c{v[0], v[1], v[2], 1};
            // A car body seen whole covers far more than this many pixels.
            if (pixelsOfColour(*picture, c, whole(*picture)) < 200)
                fail("the colour " + describe(c) + " does not show");
        } else if (a == "--busy") {
            const std::string* value = next();
            if (!value || !rectArg(*value, rect)) return std::cerr << "--busy takes AX,AY,OX,OY,W,H\n", 2;
            if (distinctColours(*picture, partRegion(*picture, rect)) < 3)
                fail("the region " + *value + " is empty");
        } else if (a == "--dominant") {
            const std::string* colour = next();
            const std::string* value = next();
            if (!colour || !numbers(*colour, v, 3) || !value || !rectArg(*value, rect))
                return std::cerr << "--dominant takes R,G,B AX,AY,OX,OY,W,H\n", 2;
            Color wanted{v[0], v[1], v[2], 1};
            float share = shareOfColour(*picture, wanted, uiRegion(*picture, rect));
            if (share < 0.5f)
                fail("only " + std::to_string(static_cast<int>(share * 100)) + "% of the colour in " +
                     *value + " is " + describe(wanted));
        } else if (a == "--dominant-changes") {
            const std::string* other = next();
            const std::string* value = next();
            if (!other || !value || !rectArg(*value, rect))
                return std::cerr << "--dominant-changes takes OTHER AX,AY,OX,OY,W,H\n", 2;
            auto before = Picture::load(*other, error);
            if (!before) return std::cerr << error << "\n", 1;
            auto was = dominantColour(*before, uiRegion(*before, rect));
            auto now = dominantColour(*picture, uiRegion(*picture, rect));
            if (!was || !now)
                fail("the region " + *value + " has no clear colour in " + (!was ? *other : file));
            else if (*was == *now)
                fail("the main colour of " + *value + " stays " + describe(*now) + " after " + *other);
        } else if (a == "--darker-than") {
            const std::string* other = next();
            const std::string* share = next();
            if (!other || !share || !numbers(*share, v, 1))
                return std::cerr << "--darker-than takes OTHER SHARE\n", 2;
            auto brighter = Picture::load(*other, error);
            if (!brighter) return std::cerr << error << "\n", 1;
            float mean = brightness(*picture, whole(*picture));
            float theirs = brightness(*brighter, whole(*brighter));
            if (mean >= v[0] * theirs)
                fail("the mean brightness " + std::to_string(mean) + " is not under " + *share + " times " +
                     std::to_string(theirs) + " of " + *other);
        } else if (a == "--differs") {
            const std::string* other = next();
            const std::string* value = next();
            if (!other || !value || !rectArg(*value, rect))
                return std::cerr << "--differs takes OTHER AX,AY,OX,OY,W,H\n", 2;
            auto before = Picture::load(*other, error);
            if (!before) return std::cerr << error << "\n", 1;
            if (difference(*picture, *before, uiRegion(*picture, rect)) < 0.04f)
                fail("the region " + *value + " looks as it did in " + *other);
        } else {
            std::cerr << "unknown check " << a << "\n";
            return 2;
        }
    }
    return failed ? 1 : 0;
}
