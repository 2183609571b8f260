#pragma once
// Permission bits do not stop root, which the tests may run as. A case that needs an
// unreadable file or a folder that cannot be written therefore runs the game as the user
// nobody when the tests run as root, and as the test's own user otherwise.

#include <string>

#include "Harness.h"

namespace orvanta::test {

bool RunningAsRoot();
// Whether a game can run where permission bits count: not root, or root allowed to become nobody.
bool PermissionsCanBeTested();
// The wrapper for RunGame that runs the game where permission bits count.
std::string WherePermissionsCount();
// In a forked test process: becomes nobody when root. False if that failed.
bool DropRootInThisProcess();
// Lets that user into the scratch folder: into it, its data/ and its files, to read and write.
void OpenToOtherUsers(const DataDir& dir);

}  // namespace orvanta::test
