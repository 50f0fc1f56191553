// check_jobs_in_process RUNS JOBS FILE...: kez-check's run over the files
// with -j 1 and with -j JOBS, alternated RUNS times inside this one process,
// their output thrown away; prints each one's median time in milliseconds
// and the ratio. The same checks as a kez-check command, without the start
// and end of a process around them (compare_jobs.sh times whole commands).

#include "bench/median.h"
#include "cli/kez_check.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: check_jobs_in_process RUNS JOBS FILE...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string jobs = argv[2];
    const std::vector<std::string> files(argv + 3, argv + argc);
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (runs < 1 || !sink) {
        std::fprintf(stderr, "check_jobs_in_process: RUNS must be 1 or more, and /dev/null writable\n");
        return 2;
    }
    const auto runMs = [&](const std::string& j) {
        std::vector<std::string> args{"-j", j};
        args.insert(args.end(), files.begin(), files.end());
        const auto start = std::chrono::steady_clock::now();
        kez::cli::run(args, stdin, sink, sink);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    runMs("1");
    runMs(jobs);
    std::vector<double> one;
    std::vector<double> many;
    for (int i = 0; i < runs; ++i) {
        one.push_back(runMs("1"));
        many.push_back(runMs(jobs));
    }
    const double a = kez::bench::median(one);
    const double b = kez::bench::median(many);
    std::printf("in one process, started again and again: -j 1 %.3f ms, -j %s %.3f ms, %.2f times\n", a, jobs.c_str(),
                b, a / b);
    return 0;
}
