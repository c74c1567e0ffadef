// The web build's C library has no mount(2): under node these say so, and the full-disk tests skip with
// "cannot mount a tmpfs".
#include <sys/mount.h>

#include <cerrno>

extern "C" int mount(const char*, const char*, const char*, unsigned long, const void*) {
    errno = ENOSYS;
    return -1;
}

extern "C" int umount2(const char*, int) {
    errno = ENOSYS;
    return -1;
}
