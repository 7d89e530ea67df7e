// The leftover sweep over POSIX calls: kill with signal 0 asks whether a process exists, and lstat
// and unlink never follow a symbolic link.
#include "platform/leftover_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>

#include "text/decimal_digits.h"

namespace platform::leftovers {
namespace {

// The process id that `name` carries after `prefix`; nullopt when the name is not such a leftover.
std::optional<long> ProcessIdIn(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    std::string_view rest = name.substr(prefix.size());
    const text::DigitRun id = text::ReadDigits(rest, std::string_view::npos, std::uint64_t{INT_MAX} + 1);
    if (id.Length == 0 || id.Value > INT_MAX) {
        return std::nullopt;
    }
    rest.remove_prefix(id.Length);
    // A counter may follow the id after a "-".
    if (!rest.empty()) {
        const std::string_view counter = rest.substr(1);
        if (rest.front() != '-' || counter.empty() || text::ReadDigits(counter).Length != counter.size()) {
            return std::nullopt;
        }
    }
    return static_cast<long>(id.Value);
}

bool IsOwnRegularFile(const std::filesystem::path& file) {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

}  // namespace

bool ProcessHasEnded(long processId) {
    // 0 and negative ids name process groups: they never end in this sense.
    if (processId <= 0 || processId > INT_MAX) {
        return false;
    }
    return ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

void RemoveLeftovers(const std::filesystem::path& folder, std::initializer_list<std::string_view> prefixes) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        for (std::string_view prefix : prefixes) {
            const std::optional<long> processId = ProcessIdIn(name, prefix);
            if (processId && ProcessHasEnded(*processId) && IsOwnRegularFile(entry.path())) {
                ::unlink(entry.path().c_str());
                break;
            }
        }
    }
}

}  // namespace platform::leftovers
