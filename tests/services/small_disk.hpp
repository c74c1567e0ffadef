#pragma once
/// A small tmpfs of its own for one test, which the test can fill to the last byte and free again: the only
/// honest full disk. Mounting needs root; elsewhere `unavailable` says why and the test skips.
#include <filesystem>
#include <optional>
#include <string>

namespace tarmac::test {

class SmallDisk {
public:
    SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk();

    /// Why no disk could be mounted, or nothing when it is there.
    const std::optional<std::string>& unavailable() const { return unavailable_; }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }
    /// Takes every free byte with a filler file.
    void fill();
    /// Gives the filler's bytes back.
    void freeUp();

private:
    std::filesystem::path folder_;
    std::optional<std::string> unavailable_;
    bool mounted_ = false;
};

}  // namespace tarmac::test
