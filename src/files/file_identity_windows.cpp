#include "files/file_identity.h"

#include <windows.h>
#include <winternl.h>

namespace qm {

namespace {

// The file index through ntdll: GetFileInformationByHandle would ask for the
// volume's serial number too, which costs a thousand times more under wine.
using QueryInformationFile = LONG(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
constexpr ULONG kFileInternalInformation = 6;

QueryInformationFile queryInformationFile() {
  static const auto query = reinterpret_cast<QueryInformationFile>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
  return query;
}

// 100 ns steps since 1601 into nanoseconds since 1970.
int64_t nanoseconds(LARGE_INTEGER time) { return (time.QuadPart - 116444736000000000LL) * 100; }

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  IO_STATUS_BLOCK status{};
  LARGE_INTEGER index{};
  const QueryInformationFile query = queryInformationFile();
  const bool known = ::GetFileType(handle) == FILE_TYPE_DISK &&
                     ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
                     ::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) && query &&
                     query(handle, &status, &index, sizeof index, kFileInternalInformation) >= 0;
  ::CloseHandle(handle);
  if (!known || (basic.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) return std::nullopt;
  return FileIdentity{0, static_cast<uint64_t>(index.QuadPart), standard.EndOfFile.QuadPart,
                      nanoseconds(basic.LastWriteTime), nanoseconds(basic.ChangeTime)};
}

}  // namespace qm
