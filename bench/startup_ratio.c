/* How close the game's start-up comes to the floor: runs the game on a
 * scripted whole game and a floor program that only writes the same
 * transcript, one after the other, many times, and reports the median of the
 * ratios of their wall times and the peak memory of each.
 *
 *   startup_ratio GAME FLOOR ANSWERS [RUNS [MAX_RATIO [MAX_KB]]]
 *
 * With MAX_RATIO or MAX_KB above 0 it fails (status 1) when the median ratio
 * or the game's peak memory is above the limit.
 *
 * It is written in C and linked statically on purpose: a child's peak memory
 * as the kernel reports it is at least what its parent had when it started,
 * so the measuring program must be smaller than what it measures. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

struct run {
    double seconds;
    long peak_kb;
};

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Runs `program` with standard input from `input` and standard error into
 * `error_path`; standard output goes nowhere. */
static struct run run_once(const char* program, const char* input, const char* error_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_path,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {(char*)program, NULL};
    const double start = now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, NULL, argv, environ) != 0) {
        perror(program);
        exit(2);
    }
    int status = 0;
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    wait4(pid, &status, 0, &usage);
    struct run result = {now() - start, usage.ru_maxrss};
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s did not exit with status 0\n", program);
        exit(2);
    }
    return result;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, int count) {
    qsort(values, (size_t)count, sizeof *values, by_value);
    return values[count / 2];
}

static int same_file(const char* a, const char* b) {
    FILE* fa = fopen(a, "rb");
    FILE* fb = fopen(b, "rb");
    int same = fa != NULL && fb != NULL;
    while (same) {
        const int ca = getc(fa);
        const int cb = getc(fb);
        same = ca == cb;
        if (ca == EOF) {
            break;
        }
    }
    if (fa != NULL) {
        fclose(fa);
    }
    if (fb != NULL) {
        fclose(fb);
    }
    return same;
}

/* Both programs must write the same transcript, or the comparison means nothing. */
static void check_same_output(const char* game, const char* floor_program, const char* answers) {
    char game_out[] = "/tmp/startup_ratio_game_XXXXXX";
    char floor_out[] = "/tmp/startup_ratio_floor_XXXXXX";
    const int g = mkstemp(game_out);
    const int f = mkstemp(floor_out);
    if (g < 0 || f < 0) {
        perror("mkstemp");
        exit(2);
    }
    close(g);
    close(f);
    run_once(game, answers, game_out);
    run_once(floor_program, answers, floor_out);
    const int same = same_file(game_out, floor_out);
    remove(game_out);
    remove(floor_out);
    if (!same) {
        fprintf(stderr, "the game and the floor write different transcripts\n");
        exit(2);
    }
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s GAME FLOOR ANSWERS [RUNS [MAX_RATIO [MAX_KB]]]\n", argv[0]);
        return 2;
    }
    const char* game = argv[1];
    const char* floor_program = argv[2];
    const char* answers = argv[3];
    const int runs = argc > 4 && atoi(argv[4]) > 0 ? atoi(argv[4]) : 2000;
    const double max_ratio = argc > 5 ? atof(argv[5]) : 0;
    const long max_kb = argc > 6 ? atol(argv[6]) : 0;
    check_same_output(game, floor_program, answers);

    double* ratios = calloc((size_t)runs, sizeof(double));
    double* game_times = calloc((size_t)runs, sizeof(double));
    double* floor_times = calloc((size_t)runs, sizeof(double));
    if (ratios == NULL || game_times == NULL || floor_times == NULL) {
        return 2;
    }
    long game_kb = 0;
    long floor_kb = 0;
    for (int i = 0; i < runs; ++i) {
        /* Alternate which goes first, so that neither always finds the caches warm. */
        struct run g;
        struct run f;
        if (i % 2 == 0) {
            g = run_once(game, answers, "/dev/null");
            f = run_once(floor_program, answers, "/dev/null");
        } else {
            f = run_once(floor_program, answers, "/dev/null");
            g = run_once(game, answers, "/dev/null");
        }
        ratios[i] = g.seconds / f.seconds;
        game_times[i] = g.seconds;
        floor_times[i] = f.seconds;
        game_kb = g.peak_kb > game_kb ? g.peak_kb : game_kb;
        floor_kb = f.peak_kb > floor_kb ? f.peak_kb : floor_kb;
    }
    const double ratio = median(ratios, runs);
    printf("runs: %d pairs\n", runs);
    printf("game:  median %.1f us, peak memory %ld kB\n", median(game_times, runs) * 1e6, game_kb);
    printf("floor: median %.1f us, peak memory %ld kB\n", median(floor_times, runs) * 1e6,
           floor_kb);
    printf("median ratio game/floor: %.3f\n", ratio);
    int within = 1;
    if (max_ratio > 0 && ratio > max_ratio) {
        printf("over the limit: ratio %.3f > %.3f\n", ratio, max_ratio);
        within = 0;
    }
    if (max_kb > 0 && game_kb > max_kb) {
        printf("over the limit: peak memory %ld kB > %ld kB\n", game_kb, max_kb);
        within = 0;
    }
    free(ratios);
    free(game_times);
    free(floor_times);
    return within ? 0 : 1;
}
