// SPDX-License-Identifier: MIT
// Runs one command and prints what it cost as one line: wall milliseconds (monotonic clock around
// the child's start and reaping), CPU milliseconds (user + system, the kernel's accounting of the
// finished child) and peak resident memory in KiB. The command's output is discarded.
//
//   measure COMMAND [ARG ...]      prints "WALL_MS CPU_MS PEAK_KB", exits with the command's status
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double milliseconds(struct timespec t) {
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s COMMAND [ARG ...]\n", argv[0]);
        return 2;
    }
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return 2;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) < 0) {
        perror("wait4");
        return 2;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double cpu = milliseconds((struct timespec){usage.ru_utime.tv_sec, usage.ru_utime.tv_usec * 1000}) +
                       milliseconds((struct timespec){usage.ru_stime.tv_sec, usage.ru_stime.tv_usec * 1000});
    printf("%.1f %.1f %ld\n", milliseconds(end) - milliseconds(start), cpu, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
