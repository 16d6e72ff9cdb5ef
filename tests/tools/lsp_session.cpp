/*
 * Builds a whole conversation as bytes, hands it to the server as its standard input and parses
 * what comes back. The message builders return JSON that framed() turns into bytes, while
 * opening() and closing() are framed already, so a test joins them around its own framed messages
 * and passes the result to converse(). All input is fixed before the server starts; no message can
 * depend on an answer.
 */
#include "tools/lsp_session.h"

#include <fstream>

#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {

namespace fs = std::filesystem;
using nlohmann::json;

// The length counts bytes, not characters, so a two-byte UTF-8 letter adds 2.
std::string framedRaw(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string framed(const json& message) { return framedRaw(message.dump()); }

json request(int id, const std::string& method, const json& params) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
}

json notification(const std::string& method, const json& params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

json openDocument(const std::string& uri, const std::string& text) {
  return notification("textDocument/didOpen",
                      {{"textDocument", {{"uri", uri}, {"languageId", "quillmarsh"}, {"version", 1}, {"text", text}}}});
}

std::string opening(const std::string& rootUri) {
  // An empty URI is sent as JSON null, which the protocol reads as no folder open.
  const json root = rootUri.empty() ? json() : json(rootUri);
  return framed(
             request(1, "initialize", {{"processId", nullptr}, {"rootUri", root}, {"capabilities", json::object()}})) +
         framed(notification("initialized"));
}

std::string closing() { return framed(request(99, "shutdown", nullptr)) + framed(notification("exit")); }

std::string fileUri(const fs::path& path) { return "file://" + path.string(); }

json LspReplies::answer(int id) const {
  // Notifications carry no id, and reading an absent key of a const json is undefined, hence
  // contains() first.
  for (const json& m : messages)
    if (m.contains("id") && m["id"] == id) return m;
  return nullptr;
}

json LspReplies::lastDiagnostics(const std::string& uri) const {
  // Stays null when nothing was published for the URI, which differs from an empty array:
  // published, with no findings.
  json found;
  for (const json& m : messages)
    if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri)
      found = m["params"]["diagnostics"];
  return found;
}

LspReplies converse(const std::string& input, size_t addressSpaceLimit) {
  TempGameDir scratch;
  const fs::path in = scratch.path() / "in";
  std::ofstream(in, std::ios::binary) << input;
  const fs::path tool = fs::path(QM_BINARY_DIR) / "tools/check/quillmarsh-check";
  const std::string limit = addressSpaceLimit ? "prlimit --as=" + std::to_string(addressSpaceLimit) + " " : "";
  // The paths travel as $0 and $1, so blanks in them need no escaping. After 20 seconds timeout
  // ends the server and exits with 124.
  const ToolRun run =
      runTool("/bin/sh", {"-c", "exec " + limit + "timeout 20 \"$0\" --lsp <\"$1\"", tool.string(), in.string()});
  LspReplies replies{run.exitCode, {}, run.err};
  // The server's own framing, read back strictly: any stray byte fails the parse.
  std::string_view out = run.out;
  while (!out.empty()) {
    const size_t end = out.find("\r\n\r\n");
    if (!out.starts_with("Content-Length: ") || end == std::string_view::npos) {
      replies.messages.push_back({{"unframed", std::string(out)}});
      break;
    }
    // 16 is the length of "Content-Length: ".
    const size_t length = std::stoul(std::string(out.substr(16, end - 16)));
    replies.messages.push_back(json::parse(out.substr(end + 4, length)));
    out.remove_prefix(std::min(out.size(), end + 4 + length));
  }
  return replies;
}

}  // namespace qm::test
