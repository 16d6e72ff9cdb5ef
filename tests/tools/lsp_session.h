#pragma once
// A conversation with `quillmarsh-check --lsp` through its standard input
// and output: the messages framed as the protocol frames them, the
// server's answers read back the same way.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qm::test {

// "Content-Length: N\r\n\r\n" and the message.
std::string framed(const nlohmann::json& message);
std::string framedRaw(const std::string& body);

struct LspReplies {
  int exitCode = -1;
  std::vector<nlohmann::json> messages;  // in the order the server wrote them
  std::string err;
  // The answer to request `id`, or null.
  nlohmann::json answer(int id) const;
  // The diagnostics published last for `uri`.
  nlohmann::json lastDiagnostics(const std::string& uri) const;
};

// Sends `input` (already framed) and reads everything the server writes
// until it ends; a server still running after some seconds is stopped.
// A nonzero `addressSpaceLimit` (bytes) caps the server's memory.
LspReplies converse(const std::string& input, size_t addressSpaceLimit = 0);

// JSON-RPC messages of the usual kinds.
nlohmann::json request(int id, const std::string& method, const nlohmann::json& params = nlohmann::json::object());
nlohmann::json notification(const std::string& method, const nlohmann::json& params = nlohmann::json::object());
nlohmann::json openDocument(const std::string& uri, const std::string& text);
// initialize (id 1) with `rootUri`, then initialized.
std::string opening(const std::string& rootUri = "");
// shutdown (id 99), then exit.
std::string closing();

std::string fileUri(const std::filesystem::path& path);

}  // namespace qm::test
