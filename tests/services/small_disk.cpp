#include "small_disk.hpp"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarmac::test {
namespace {
/// Room for a store and its journals with some to spare, small enough to fill at once.
constexpr const char* kMountOptions = "size=2m";
}  // namespace

SmallDisk::SmallDisk() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-disk-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        unavailable_ = "cannot make a mount point: " + std::string(std::strerror(errno));
        return;
    }
    folder_ = pattern;
    if (geteuid() != 0) {
        unavailable_ = "a full disk needs a tmpfs of its own, which only root can mount";
        return;
    }
    if (mount("tarmac-test", folder_.c_str(), "tmpfs", 0, kMountOptions) != 0) {
        unavailable_ = "cannot mount a tmpfs: " + std::string(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void SmallDisk::fill() {
    const int fd = ::open(file("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    // Large blocks first, then single bytes for the last partial page.
    std::array<char, 4096> block{};
    for (std::size_t size : {block.size(), std::size_t{1}}) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(fd);
}

void SmallDisk::freeUp() {
    std::error_code ignored;
    std::filesystem::remove(file("filler"), ignored);
}

}  // namespace tarmac::test
