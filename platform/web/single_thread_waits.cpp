// The web build runs on one thread: emscripten's C library without threads has no sem_timedwait, which
// libc++'s semaphores call (the store's checkpointer waits on one). With one thread nobody can post while a
// wait lasts, so a timed wait takes what is there now or times out at once.
#include <semaphore.h>

#include <cerrno>
#include <ctime>

extern "C" int sem_timedwait(sem_t* semaphore, const struct timespec*) {
    if (sem_trywait(semaphore) == 0) return 0;
    errno = ETIMEDOUT;
    return -1;
}
