/*
 * Starts a program with CreateProcessW and waits for it to end. The start joins the quoted
 * arguments into one command line, lays the given variables over this process's own environment
 * and passes the child three inheritable file handles. The process handle it returns belongs to
 * the caller: the wait uses it but does not close it.
 */
#include "support/windows_process.h"

#include <windows.h>

#include <stdexcept>

#include "files/windows_text.h"

namespace qm::test {

namespace {

// Quoted as CommandLineToArgvW and the C runtime split it again.
std::wstring quotedArgument(const std::wstring& arg) {
  // An empty argument needs its quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote. There each is doubled and one more escapes the
    // quote, so two of them and a quote become five and a quote; before other characters they stay
    // as they are.
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  // Backslashes at the end come to stand before the closing quote, so they are doubled, or the
  // last would escape it.
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

std::wstring environmentBlock(const std::map<std::string, std::string>& extra) {
  std::map<std::wstring, std::wstring> vars;
  if (wchar_t* block = ::GetEnvironmentStringsW()) {
    for (const wchar_t* e = block; *e; e += wcslen(e) + 1) {
      const std::wstring entry(e);
      // Windows keeps entries whose names begin with '=', such as =C:=C:\work. Searching from 1
      // finds the second '=' and keeps =C: as the name.
      const size_t eq = entry.find(L'=', 1);
      if (eq != std::wstring::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    ::FreeEnvironmentStringsW(block);
  }
  // Set after the inherited ones, so that a given value replaces an inherited one of the same
  // name.
  for (const auto& [k, v] : extra) vars[wideText(k)] = wideText(v);
  std::wstring out;
  for (const auto& [k, v] : vars) out += k + L"=" + v + L'\0';
  // Each entry ends in a null, and one more null ends the block.
  return out + L'\0';
}

HANDLE inheritableFile(const std::filesystem::path& path, DWORD access, DWORD creation) {
  // TRUE lets a child inherit the handle, without which it could not use it as a standard stream.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

StartedProcess startWindowsProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                                   const std::filesystem::path& out, const std::filesystem::path& err,
                                   const std::filesystem::path& cwd) {
  std::wstring command;
  for (const std::string& a : argv) command += (command.empty() ? L"" : L" ") + quotedArgument(wideText(a));
  std::wstring block = environmentBlock(env);
  const HANDLE output = inheritableFile(out, GENERIC_WRITE, CREATE_ALWAYS);
  // Equal paths share one handle and so one file position; two handles would write over each
  // other's text.
  const HANDLE errors = err == out ? output : inheritableFile(err, GENERIC_WRITE, CREATE_ALWAYS);
  // Reading from NUL gives the end of the file at once, so the child cannot wait for typed input.
  const HANDLE input = inheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION info{};
  // The command line is passed as a writable buffer because CreateProcessW may change it. The flag
  // tells it that the environment block is in wide characters.
  const bool started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                        block.data(), cwd.empty() ? nullptr : cwd.c_str(), &startup, &info);
  ::CloseHandle(output);
  // The child holds its own handles by now. A shared handle must not be closed twice.
  if (errors != output) ::CloseHandle(errors);
  ::CloseHandle(input);
  // Thrown only after the three files are closed, so that a failed start releases them too.
  if (!started) throw std::runtime_error("cannot start " + argv[0]);
  ::CloseHandle(info.hThread);
  return {info.hProcess, static_cast<int>(info.dwProcessId)};
}

std::optional<int> waitForWindowsProcess(void* process, unsigned long limitMs) {
  // After a timeout the process goes on running and its handle stays open, so it can be waited for
  // again.
  if (::WaitForSingleObject(process, limitMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  return static_cast<int>(code);
}

}  // namespace qm::test
