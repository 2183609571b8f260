/*
 * Asks whether the process has effective user id 0 and, if so, offers two ways out of it: a
 * setpriv command prefix for a child process and a direct change of ids in the calling one. Both
 * end at the same numeric id. The scratch folder has to be opened before that id can work in it.
 */
#include "Unprivileged.h"

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace orvanta::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* Nobody = "65534";
constexpr uid_t NobodyId = 65534;

}  // namespace

bool RunningAsRoot() { return geteuid() == 0; }

std::string WherePermissionsCount() {
    return RunningAsRoot() ? std::string("setpriv --reuid=") + Nobody + " --regid=" + Nobody + " --clear-groups" : "";
}

bool PermissionsCanBeTested() {
    if (!RunningAsRoot()) return true;
    return std::system((WherePermissionsCount() + " true 2>/dev/null").c_str()) == 0;
}

bool DropRootInThisProcess() {
    if (!RunningAsRoot()) return true;
    // Groups go first: once the user id has left 0, the process may no longer change them.
    return setgroups(0, nullptr) == 0 && setresgid(NobodyId, NobodyId, NobodyId) == 0 &&
           setresuid(NobodyId, NobodyId, NobodyId) == 0;
}

void OpenToOtherUsers(const DataDir& dir) {
    const auto all = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
    fs::permissions(dir.Path(), all, fs::perm_options::add);
    fs::permissions(dir.Path() / "data", all, fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(dir.Path() / "data"))
        if (entry.is_regular_file())
            fs::permissions(entry.path(),
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write,
                            fs::perm_options::add);
}

}  // namespace orvanta::test
