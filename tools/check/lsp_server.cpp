/*
 * Serves an editor over a pair of streams: it publishes the checker's findings for open scripts
 * and answers hover and completion requests. Each frame is parsed and validated; a message with an
 * id then goes to answer, one without goes to notice and gets no direct reply. Both work on one
 * map of open documents, keyed by URI, whose texts are already in the engine's single bytes.
 * Requests other than initialize are refused before it and after shutdown, and exit ends the loop.
 */
#include "lsp_server.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/lower_case.h"
#include "core/printable_text.h"
#include "core/program_version.h"
#include "files/game_files.h"
#include "keyword_docs.h"
#include "lsp_documents.h"
#include "lsp_framing.h"
#include "script/script_runner.h"
#include "script_completion.h"
#include "script_findings.h"

namespace qm::tools {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// JSON-RPC and language server error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
// A client opening ever more documents is not given ever more memory.
constexpr size_t kMostDocuments = 64;
constexpr int kDeepestNesting = 32;
// An editor is not flooded: the checker on the command line lists everything.
constexpr size_t kMostDiagnostics = 1000;

struct RequestError {
  int code;
  std::string message;
};

// A document without a place stays in the map: it is not checked, but hover and completion still
// work on its text.
struct Document {
  std::string text;  // single bytes, as the engine reads the file
  std::optional<ScriptPlace> place;
};

class LanguageServer {
 public:
  // Keeps a reference, so the stream must outlive the server.
  explicit LanguageServer(std::ostream& out) : out_(out) {}

  // False once the editor has said "exit".
  bool handle(const FramedMessage& framed) {
    // A refused message has been answered inside messageOf, so the loop simply goes on to the next
    // one.
    const std::optional<json> message = messageOf(framed);
    // Without a method it answers a request of ours, and none are sent.
    if (!message || !message->contains("method")) return true;
    const std::string method = message->at("method");
    // Handled ahead of the state checks, so it works before initialize and after shutdown too.
    if (method == "exit") return false;
    static const json kNoParams = json::object();
    // Both choices are existing objects, so this refers to the message's own params and copies
    // nothing.
    const json& params = message->contains("params") ? message->at("params") : kNoParams;
    // The presence of the field decides, not its value: a message with a null id is treated as a
    // request.
    const bool isRequest = message->contains("id");
    const json id = message->value("id", json());
    try {
      if (isRequest) {
        if (std::optional<json> result = answer(method, params, id))
          send({{"jsonrpc", "2.0"}, {"id", id}, {"result", *result}});
      } else if (initialized_ && !shutDown_) {
        notice(method, params);
      }
    } catch (const json::exception& e) {
      // The handlers read fields with at() and get(), which throw on a missing field or a wrong
      // type, and rely on this catch to turn that into an error reply. It must stand before the
      // std::exception one, which would otherwise take these too. A failing notification is
      // dropped silently.
      if (isRequest) sendError(id, kInvalidParams, "Invalid params: " + printableText(e.what()));
    } catch (const std::exception& e) {
      if (isRequest) sendError(id, kInternalError, printableText(e.what()));
    }
    return true;
  }

  bool shutDown() const { return shutDown_; }

 private:
  // The JSON-RPC message of a frame, or nothing when an error has been sent instead.
  std::optional<json> messageOf(const FramedMessage& framed) {
    if (framed.kind != FramedMessage::Kind::Body) {
      // The id is unknown when the body was not read, so the error carries a null id, as JSON-RPC
      // has it.
      sendError(nullptr, framed.kind == FramedMessage::Kind::TooLarge ? kInvalidRequest : kParseError,
                "refused " + framed.problem);
      return std::nullopt;
    }
    json message;
    bool tooDeep = false;
    try {
      // Values nested deeper than any message needs are dropped while they are read, so that
      // no part of the server walks a tree a stranger made as deep as the limit allows.
      message = json::parse(framed.body, [&tooDeep](int depth, json::parse_event_t, json&) {
        // Remembered across calls, because dropping the deep values leaves a message that parses
        // well but lacks parts.
        tooDeep = tooDeep || depth > kDeepestNesting;
        return depth <= kDeepestNesting;
      });
    } catch (const json::exception& e) {
      sendError(nullptr, kParseError, "Parse error: " + printableText(e.what()));
      return std::nullopt;
    }
    if (tooDeep) {
      sendError(nullptr, kInvalidRequest, "Invalid Request: nested deeper than " + std::to_string(kDeepestNesting));
      return std::nullopt;
    }
    const json id = message.is_object() ? message.value("id", json()) : json();
    // The callers build on this: a message that passes is an object, and its method, if present,
    // is a string. An array, which is how JSON-RPC sends a batch, is refused here.
    if (!message.is_object() || !(id.is_null() || id.is_number_integer() || id.is_string()) ||
        (message.contains("method") && !message["method"].is_string())) {
      sendError(nullptr, kInvalidRequest, "Invalid Request: not a JSON-RPC 2.0 request or notification");
      return std::nullopt;
    }
    return message;
  }

  // The result of a request, or nothing when an error has been sent instead.
  std::optional<json> answer(const std::string& method, const json& params, const json& id) {
    // Stands before the state checks, since it is the request that lifts the first of them. The
    // workspace is stored here because scriptPlaceOf needs it for every document opened later.
    if (method == "initialize") {
      initialized_ = true;
      workspace_ = workspaceOf(params);
      // Change 1 asks the editor for the whole text on each change, not for edits; notice depends
      // on that.
      return json{{"capabilities",
                   {{"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", true}}},
                    {"hoverProvider", true},
                    {"completionProvider", {{"triggerCharacters", {" ", "("}}}}}},
                  {"serverInfo", {{"name", "quillmarsh-check"}, {"version", programVersion()}}}};
    }
    if (!initialized_) {
      sendError(id, kServerNotInitialized, "the server is not initialized");
      return std::nullopt;
    }
    if (shutDown_) {
      sendError(id, kInvalidRequest, "the server is shut down");
      return std::nullopt;
    }
    if (method == "shutdown") {
      shutDown_ = true;
      // A null value still fills the optional, so the request gets a reply with a null result.
      return json();
    }
    if (method == "textDocument/hover") return hover(params);
    if (method == "textDocument/completion") return completion(params);
    sendError(id, kMethodNotFound, "Method not found: " + printableName(method));
    return std::nullopt;
  }

  void notice(const std::string& method, const json& params) {
    if (method == "textDocument/didOpen") {
      const json& doc = params.at("textDocument");
      setText(doc.at("uri").get<std::string>(), doc.at("text").get<std::string>());
    } else if (method == "textDocument/didChange") {
      const json& changes = params.at("contentChanges");
      // Each entry holds a complete text, so the last one replaces all before it.
      if (!changes.empty()) setText(params.at("textDocument").at("uri"), changes.back().at("text").get<std::string>());
    } else if (method == "textDocument/didClose") {
      const std::string uri = params.at("textDocument").at("uri");
      // The empty list clears the marks the editor still shows for the closed document.
      if (documents_.erase(uri) > 0) publish(uri, json::array());
    } else if (method == "textDocument/didSave") {
      // A saved script may be one that the others switch to.
      for (const auto& [uri, document] : documents_) publish(uri, diagnosticsOf(document));
    }
  }

  void setText(const std::string& uri, const std::string& utf8) {
    const auto known = documents_.find(uri);
    // The limit holds back new documents only; those already open keep being updated. A refused
    // one is not stored, but its next change comes through here again and is accepted once another
    // has been closed.
    if (known == documents_.end() && documents_.size() == kMostDocuments) {
      publish(uri, json::array({diagnostic(0, 0, 1,
                                           "quillmarsh-check holds at most " + std::to_string(kMostDocuments) +
                                               " open scripts; close some to check this one")}));
      return;
    }
    Document& document = documents_[uri];
    const std::vector<uint8_t> bytes = singleByteText(utf8);
    document.text.assign(bytes.begin(), bytes.end());
    const std::optional<fs::path> path = pathOfUri(uri);
    // Worked out anew on each change; a URI that is no file path leaves the document without a
    // place.
    document.place = path ? scriptPlaceOf(*path, workspace_) : std::nullopt;
    publish(uri, diagnosticsOf(document));
  }

  json diagnosticsOf(const Document& document) {
    if (!document.place)
      return json::array({diagnostic(0, 0, 3, "not a script of a game folder (GAME/script/NAME.txt), so not checked")});
    if (document.text.size() > kScriptFileLimit)
      return json::array({diagnostic(0, 0, 1, "the script holds more than 4 MiB: the engine refuses to read it")});
    const GameFiles files(document.place->gameDir);
    const std::string gameName = "script\\" + document.place->name;
    const TextLines lines(document.text);
    json list = json::array();
    // The checker is handed the text held in memory, so changes not yet saved count.
    const std::vector<uint8_t> bytes(document.text.begin(), document.text.end());
    size_t more = 0;
    for (const Finding& f : scriptFindings(files, document.place->name, bytes)) {
      // Findings can name other files too, but the list is published under this document's URI,
      // where their line numbers would mean nothing.
      if (f.file != gameName) continue;
      if (list.size() == kMostDiagnostics) {
        ++more;
        continue;
      }
      const size_t line = f.line > 0 ? f.line - 1 : 0;
      list.push_back(
          diagnostic(line, lines.line(line).size(), f.severity == Severity::Error ? 1 : 2, printableText(f.message)));
    }
    // The summary comes on top of the limit, so a full list has 1001 entries.
    if (more > 0)
      list.push_back(diagnostic(0, 0, 3, std::to_string(more) + " more findings; quillmarsh-check lists them all"));
    return list;
  }

  // Marks one line from its first column up to endCharacter. Severity uses the protocol's numbers:
  // 1 error, 2 warning, 3 information.
  static json diagnostic(size_t line, size_t endCharacter, int severity, const std::string& message) {
    return {{"range",
             {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", line}, {"character", endCharacter}}}}},
            {"severity", severity},
            {"source", "quillmarsh-check"},
            {"message", message}};
  }

  // Each publication replaces what the editor showed for this URI, so callers pass the full list
  // every time.
  void publish(const std::string& uri, json diagnostics) {
    send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", uri}, {"diagnostics", std::move(diagnostics)}}}});
  }

  // The document a position names, its line and the column, kept inside the line.
  struct At {
    // Null when the URI is not an open document; the line is then empty too.
    const Document* document = nullptr;
    std::string_view line;
    size_t column = 0;
  };
  At at(const json& params) const {
    const auto found = documents_.find(params.at("textDocument").at("uri").get<std::string>());
    const json& position = params.at("position");
    const size_t line = position.at("line").get<size_t>();
    const size_t column = position.at("character").get<size_t>();
    if (found == documents_.end()) return {};
    // The TextLines object is gone after this statement, but the view points into the stored
    // document's text and holds until that text changes.
    const std::string_view text = TextLines(found->second.text).line(line);
    return {&found->second, text, std::min(column, text.size())};
  }

  json hover(const json& params) const {
    const At where = at(params);
    const size_t start = where.line.find_first_not_of(" \t");
    // Only the first word of a line has a hover text, so a position in the indentation gives a
    // null result, as does a blank line.
    if (!where.document || start == std::string_view::npos || where.column < start) return json();
    const size_t end = std::min(where.line.find(' ', start), where.line.size());
    // The column just behind the word still counts. In "  lokal (3)=1" the word runs from 2 to 7,
    // and columns 2 to 7 all show its text.
    if (where.column > end) return json();
    const std::string text = keywordDoc(lowerCased(where.line.substr(start, end - start)));
    if (text.empty()) return json();
    const json line = params.at("position").at("line");
    return {
        {"contents", {{"kind", "markdown"}, {"value", text}}},
        {"range", {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}}}};
  }

  json completion(const json& params) const {
    const At where = at(params);
    if (!where.document) return json::array();
    std::optional<fs::path> gameDir;
    if (where.document->place) gameDir = where.document->place->gameDir;
    // Only the text left of the cursor is used; what follows it has no influence on the proposals.
    const Completions found = completionsFor(where.line.substr(0, where.column), gameDir);
    json items = json::array();
    for (const Completion& c : found.items) {
      // The protocol's item kinds: 14 is a keyword, 12 a value, 17 a file.
      const int kind = c.kind == Completion::Kind::Keyword ? 14 : c.kind == Completion::Kind::Value ? 12 : 17;
      json item = {{"label", c.label}, {"kind", kind}};
      if (!c.detail.empty()) item["detail"] = c.detail;
      // Left out when empty, in which case the editor inserts the label.
      if (!c.insertText.empty()) item["insertText"] = c.insertText;
      items.push_back(std::move(item));
    }
    return {{"isIncomplete", found.incomplete}, {"items", std::move(items)}};
  }

  // The first workspace folder, else the root; a field of the wrong kind counts as absent.
  static fs::path workspaceOf(const json& params) {
    auto text = [](const json& object, const char* key) {
      return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>()
                                                                                   : std::string();
    };
    const json folders = params.is_object() ? params.value("workspaceFolders", json()) : json();
    std::string uri = folders.is_array() && !folders.empty() ? text(folders[0], "uri") : std::string();
    if (uri.empty()) uri = text(params, "rootUri");
    // A URI that is present but unusable gives an empty path, and rootPath is then not tried. An
    // empty workspace makes scriptPlaceOf go by the document's own folder alone.
    if (!uri.empty()) return pathOfUri(uri).value_or(fs::path());
    return text(params, "rootPath");
  }

  void sendError(const json& id, int code, const std::string& message) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
  }

  void send(const json& message) {
    // Strings may hold bytes that are not valid UTF-8; with the default handler dump would throw
    // on them.
    writeFramedMessage(out_, message.dump(-1, ' ', false, json::error_handler_t::replace));
  }

  std::ostream& out_;
  bool initialized_ = false;
  bool shutDown_ = false;
  fs::path workspace_;
  std::map<std::string, Document> documents_;
};

}  // namespace

int serveLanguage(std::istream& in, std::ostream& out) {
  LanguageServer server(out);
  for (;;) {
    const FramedMessage message = readFramedMessage(in);
    if (message.kind == FramedMessage::Kind::End) break;
    // handle runs first, so the editor is told about a bad header before the loop ends. An
    // oversized message does not end it.
    if (!server.handle(message) || message.kind == FramedMessage::Kind::BadHeader) break;
  }
  // Zero needs a shutdown request beforehand, whether the loop ended by exit, by the end of the
  // input or by a bad header.
  return server.shutDown() ? 0 : 1;
}

}  // namespace qm::tools
