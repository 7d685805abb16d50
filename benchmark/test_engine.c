/* A native engine for the benchmark: the first thing it does is note when it
 * started (CLOCK_MONOTONIC, in nanoseconds) in the file named by
 * BOLTRIG_BENCH_STAMP, then it exits. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = getenv("BOLTRIG_BENCH_STAMP");
    if (!path)
        return 1;
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.tmp", path);
    FILE* out = fopen(temporary, "w");
    if (!out)
        return 1;
    fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (fclose(out) != 0)
        return 1;
    return rename(temporary, path) == 0 ? 0 : 1;
}
