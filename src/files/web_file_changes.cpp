// The page's files live in emscripten's in-memory file system; every call
// that can change a file or folder goes through one of these FS functions.
#include <emscripten.h>

#include "files/file_changes.h"

// The count moves on before the call, so a call that fails half-way counts too.
// clang-format off
EM_JS(double, qm_file_system_changes, (), {
  if (Module.qmFileSystemChanges === undefined) {
    Module.qmFileSystemChanges = 0;
    ['write', 'truncate', 'ftruncate', 'allocate', 'msync', 'mknod', 'symlink', 'rename', 'unlink', 'rmdir',
     'chmod', 'lchmod', 'fchmod', 'chown', 'lchown', 'fchown', 'utime', 'mount', 'unmount'].forEach(function(name) {
      const change = FS[name];
      FS[name] = function() {
        ++Module.qmFileSystemChanges;
        return change.apply(this, arguments);
      };
    });
  }
  return Module.qmFileSystemChanges;
});
// clang-format on

namespace qm {

std::optional<uint64_t> fileSystemChangeCount() { return static_cast<uint64_t>(qm_file_system_changes()); }

}  // namespace qm
