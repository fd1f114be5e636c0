// Every test process runs in a throw-away folder of its own, made by the test main before any test:
//
//   <temp>/worbel-test-<pid>-XXXXXX/data   the persistent data folder (WORBEL_DATA_DIR)
//   <temp>/worbel-test-<pid>-XXXXXX/home   HOME and the XDG folders, for whatever a library writes there
//   <temp>/worbel-test-<pid>-XXXXXX/tmp    TMPDIR, so the temporary files of tests are the process's own
//
// so that a parent running the suite never has the child's settings, saves or photos touched, and two runs
// at once never share a settings store or a temporary file. The main sets these whatever started it
// (ctest, a script, a debugger), overriding anything inherited, and removes the folder when the tests
// end; when a test failed the folder is kept for inspection and its path printed.
#pragma once

#include <filesystem>

namespace TestSupport {

// The process's own folder; empty before the test main made it.
const std::filesystem::path& ProcessFolder();

}  // namespace TestSupport
