// kez-lsp: the KEZ language server on standard input and output.

#include "lsp/connection.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <poll.h>
#include <unistd.h>

#ifndef KEZ_VERSION
#define KEZ_VERSION "unknown"
#endif

namespace {

constexpr std::string_view kUsage =
    "Usage: kez-lsp [--debounce MS]\n"
    "The KEZ language server: speaks the Language Server Protocol on standard\n"
    "input and output. Start it from an editor's language client.\n"
    "\n"
    "  --debounce MS  wait MS milliseconds after the last change before checking\n"
    "                 (default 200)\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n";

// Writes all of bytes to standard output; false when it cannot.
bool writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    kez::lsp::Server::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage.data(), stdout);
            return 0;
        }
        if (a == "--version") {
            std::puts("kez-lsp (KEZ Editor) " KEZ_VERSION);
            return 0;
        }
        if (a == "--debounce" && i + 1 < argc) {
            char* end = nullptr;
            const long ms = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || ms < 0 || ms > 60000) {
                std::fprintf(stderr, "kez-lsp: --debounce needs milliseconds from 0 to 60000\n");
                return 2;
            }
            options.debounce = std::chrono::milliseconds(ms);
            continue;
        }
        if (a == "--stdio")
            continue;  // what some clients add; standard input and output is all there is
        std::fprintf(stderr, "kez-lsp: unknown option '%s'\nTry 'kez-lsp --help' for more information.\n", argv[i]);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);

    bool broken = false;
    kez::lsp::Connection connection([&](std::string_view bytes) { broken = broken || !writeAll(bytes); }, options);
    kez::lsp::Server& server = connection.server();
    static char buffer[1 << 16];
    while (!server.exited() && !broken) {
        int timeout = -1;
        if (const auto due = server.nextDue()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*due - kez::lsp::Clock::now()).count();
            timeout = left < 0 ? 0 : static_cast<int>(left) + 1;
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, timeout);
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "kez-lsp: cannot wait for input: %s\n", std::strerror(errno));
            return 1;
        }
        if (ready > 0) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n == 0)
                return server.exitCode();  // the client went away
            if (n < 0 && errno != EINTR && errno != EAGAIN) {
                std::fprintf(stderr, "kez-lsp: cannot read standard input: %s\n", std::strerror(errno));
                return 1;
            }
            if (n > 0)
                connection.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
        server.publishDue();
    }
    if (broken) {
        std::fprintf(stderr, "kez-lsp: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return server.exitCode();
}
