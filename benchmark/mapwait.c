/* Starts a program and measures, as an X client of its own, the time from
 * the start until a new top-level window is mapped on the X server (the
 * first MapNotify among the root window's children: the program's window,
 * or the frame a window manager maps around it). One second later it reads
 * the program's resident memory, then ends the program.
 *   mapwait PROGRAM [ARG...]
 * prints: <milliseconds to mapped> <VmRSS in KiB> */
#include <X11/Xlib.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static long rss_kib(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    long kib = -1;
    if (!status)
        return -1;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    fclose(status);
    return kib;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: mapwait PROGRAM [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwait: cannot open the display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (pid < 0)
        return 1;

    double mapped = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root) {
                mapped = now_ms() - start;
                break;
            }
        }
        if (mapped >= 0)
            break;
        if (now_ms() - start > 30000 || waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "mapwait: %s mapped no window\n", argv[1]);
            kill(pid, SIGKILL);
            return 1;
        }
        struct pollfd wait = {fd, POLLIN, 0};
        poll(&wait, 1, 50);
    }
    usleep(1000 * 1000);
    const long kib = rss_kib(pid);
    kill(pid, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid, NULL, WNOHANG) == 0; ++i)
        usleep(20 * 1000);
    if (waitpid(pid, NULL, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    printf("%.3f %ld\n", mapped, kib);
    XCloseDisplay(display);
    return 0;
}
