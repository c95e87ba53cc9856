/*
 * Checks whether an address has an accepted form and, separately, hands one to the desktop's
 * opener as a child process. The list of started children lives in a function-local static guarded
 * by a mutex, so calls from several threads share it.
 */
#include "engine/core/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace tw {

bool acceptedUrl(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool knownScheme = scheme == "http" || scheme == "https" || scheme == "market";
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c)) != 0;
    });
    // A leading '-' could read as an option to the opener.
    return knownScheme && clean && colon + 1 < url.size() && url.front() != '-';
}

Status openOnDesktop(std::string_view url) {
    // Openers are reaped on the next call rather than waited for: xdg-open may run a while.
    static std::mutex mutex;
    static std::vector<pid_t> children;
    std::lock_guard lock(mutex);
    // waitpid gives 0 while a child still runs; its pid (now reaped) or -1 both drop it from the
    // list.
    std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    std::string program = "xdg-open";
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error code directly rather than through errno.
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        return Status::failure("could not start xdg-open: " + std::string(std::strerror(error)));
    }
    children.push_back(pid);
    return Status::success();
}

} // namespace tw
