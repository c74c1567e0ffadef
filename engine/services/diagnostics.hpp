#pragma once
/// Host diagnostics: the lines the engine writes about its own trouble (bad files, failed writes, refused
/// requests). They are kept apart from the game log, which carries only the lines the rules write.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    /// Something went wrong that the player may lose by, such as progress not being saved.
    virtual void error(std::string_view line) = 0;
    /// Something odd that the engine worked around.
    virtual void warning(std::string_view line) = 0;
};

enum class DiagnosticSeverity { Error, Warning };

struct DiagnosticLine {
    DiagnosticSeverity severity;
    std::string text;
};

/// `text` with bytes outside printable ASCII written as `\xNN`, cut to `maxShown` bytes with "..." after: for
/// quoting outside input (a key from a foreign file, an address) in a diagnostics line.
std::string printable(std::string_view text, std::size_t maxShown = 80);

/// Keeps every line in order, for tests and scenarios, and passes each on to `echo` when one is set.
class RecordingDiagnostics : public Diagnostics {
public:
    void error(std::string_view line) override {
        lines.push_back({DiagnosticSeverity::Error, std::string(line)});
        if (echo) echo->error(line);
    }
    void warning(std::string_view line) override {
        lines.push_back({DiagnosticSeverity::Warning, std::string(line)});
        if (echo) echo->warning(line);
    }

    std::vector<DiagnosticLine> lines;
    Diagnostics* echo = nullptr;
};

/// Writes each line to standard error, prefixed with "error: " or "warning: ".
class StderrDiagnostics : public Diagnostics {
public:
    void error(std::string_view line) override;
    void warning(std::string_view line) override;
};

/// Writes to standard error only the saved store's lines ("prefs: ..."): every command shows the player when
/// progress is not being saved, or a damaged store went aside, whatever else it keeps to itself.
class StoreLinesToStderr final : public Diagnostics {
public:
    void error(std::string_view line) override {
        if (line.starts_with(kPrefix)) all_.error(line);
    }
    void warning(std::string_view line) override {
        if (line.starts_with(kPrefix)) all_.warning(line);
    }

private:
    static constexpr std::string_view kPrefix = "prefs: ";
    StderrDiagnostics all_;
};

}  // namespace tarmac
