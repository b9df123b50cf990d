// A preload library for bench_rest: counts the frames a program presents (its calls of
// SDL_GL_SwapWindow) into the file named by BENCH_PRESENT_FILE, which the benchmark reads while
// the program runs: three 64-bit words, the presents, the presents that came within 100 ms of
// the one before (frames of something moving), and the nanoseconds between those (so that the
// frame rate while something moves is the second over the third). Nothing else changes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef void (*SwapFunction)(SDL_Window*);

static volatile uint64_t* counter(void) {
    static volatile uint64_t* shared = NULL;
    static int tried = 0;
    if (!tried) {
        tried = 1;
        const char* path = getenv("BENCH_PRESENT_FILE");
        int fd = path != NULL ? open(path, O_RDWR) : -1;
        if (fd >= 0) {
            void* map = mmap(NULL, 3 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (map != MAP_FAILED) {
                shared = (volatile uint64_t*)map;
            }
            close(fd);
        }
    }
    return shared;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static SwapFunction next = NULL;
    if (next == NULL) {
        next = (SwapFunction)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    }
    volatile uint64_t* count = counter();
    if (count != NULL) {
        static uint64_t last = 0;
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t ns = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
        count[0] += 1;
        if (last != 0 && ns - last < 100000000u) {
            count[1] += 1;
            count[2] += ns - last;
        }
        last = ns;
    }
    if (next != NULL) {
        next(window);
    }
}
