// Fixture folders: each test gets its own folder under the system's temporary folder, removed
// when the test ends; folders made outside a test go when the test program ends.
#pragma once
#include <string>

// A fresh empty folder (ending with '/') inside the running test's own folder.
std::string MakeTempFolder(const std::string& name);
// The running test's own folder (ending with '/'), created on first use.
std::string TestTempRoot();
