// quillmarsh-check --lsp through its standard input and output: the
// framing, hostile input, each request, and diagnostics of the editor's
// unsaved text checked against the game folder on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "script/commands.h"
#include "script/conditions.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "tools/lsp_session.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The change carries the whole new text and no range, which is the kind of synchronisation the
// server announces. The version has to rise from one change of a document to the next.
json changeDocument(const std::string& uri, int version, const std::string& text) {
  return notification("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                                 {"contentChanges", json::array({{{"text", text}}})}});
}

// Lines and characters count from 0, as the protocol has them, so 0, 0 is the first character of
// the file.
json at(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
}

// "LINE SEVERITY: message" for each diagnostic.
std::vector<std::string> described(const json& diagnostics) {
  // Severity is the protocol's number: 1 an error, 2 a warning, 3 information. "1 2: ..." is thus
  // a warning on the second line of the text. The order of the diagnostics is kept, so comparing
  // whole vectors checks it too.
  std::vector<std::string> out;
  for (const json& d : diagnostics)
    out.push_back(std::to_string(d["range"]["start"]["line"].get<int>()) + " " +
                  std::to_string(d["severity"].get<int>()) + ": " + d["message"].get<std::string>());
  return out;
}

// A set, so the order of the items and repeated labels do not show; a test that cares for the
// order looks at the items themselves.
std::set<std::string> labels(const json& completion) {
  std::set<std::string> out;
  for (const json& item : completion["result"]["items"]) out.insert(item["label"].get<std::string>());
  return out;
}

// The game folder the documents belong to, with a second script beside the main one for
// switchscript and completion to find. What the tests open as mainUri() is the editor's text and
// need not match the file here.
struct Game {
  Game() {
    writeMinimalGame(dir);
    dir.write("script\\inn.txt", "rem the inn\r\n");
  }
  std::string mainUri() const { return fileUri(dir.path() / "script" / "mainscr.txt"); }
  TempGameDir dir;
};

TEST(CheckLsp, InitializeAnnouncesItsServicesAndShutdownThenExitEndsWithZero) {
  QM_LINUX_ONLY("the language server fed through sh");
  // Header names in any case and a Content-Type beside the length, as clients send them.
  const std::string body = request(1, "initialize", {{"rootUri", nullptr}, {"capabilities", json::object()}}).dump();
  // The length is counted in bytes of the dumped body, which is why the body is made first and
  // used unchanged.
  const std::string input = "content-length: " + std::to_string(body.size()) +
                            "\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n" + body +
                            framed(notification("initialized")) + closing();
  const LspReplies replies = converse(input);
  EXPECT_EQ(replies.exitCode, 0);
  // The answers to initialize and to shutdown, and nothing else: notifications such as initialized
  // have no id and get no reply.
  ASSERT_EQ(replies.messages.size(), 2u) << replies.err;
  const json caps = replies.answer(1)["result"]["capabilities"];
  // 1 stands for full synchronisation: each change sends the whole text, as changeDocument does.
  EXPECT_EQ(caps["textDocumentSync"]["change"], 1);
  EXPECT_EQ(caps["textDocumentSync"]["openClose"], true);
  EXPECT_EQ(caps["hoverProvider"], true);
  EXPECT_TRUE(caps.contains("completionProvider"));
  // The null result has to be present, since a reply with neither result nor error is no valid
  // answer.
  EXPECT_EQ(replies.answer(99), json({{"jsonrpc", "2.0"}, {"id", 99}, {"result", nullptr}}));
  // Exit without a shutdown before it counts as a failure, and so does an input that just stops.
  EXPECT_EQ(converse(opening() + framed(notification("exit"))).exitCode, 1);
  EXPECT_EQ(converse(opening()).exitCode, 1);  // the input ends without exit
}

// Each bad input, the error it is answered with, and whether the server
// goes on to answer the initialize request sent after it.
struct HostileCase {
  const char* name;
  std::string input;
  int code;     // of the first error answered
  bool goesOn;  // the initialize after it is answered
};

std::vector<HostileCase> hostileCases() {
  // 33 * 2^20 = 34,603,008 blanks. To answer the initialize behind them the server has to pass
  // over exactly that many bytes.
  const std::string tooLarge(33u << 20, ' ');
  // A million brackets opened and closed again: well-formed JSON, so it is refused with -32600 as
  // a request and not with -32700 as a parse error. A parser that recursed once a bracket could
  // run out of stack here.
  const std::string deep = R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":)" +
                           std::string(1000000, '[') + std::string(1000000, ']') + "}";
  // What decides goesOn is whether the end of the message is known. A bad body of a readable
  // length can be skipped, and the next header is found behind it; without a usable length there
  // is no telling where the next message starts, so the server stops. -32700 is a parse error,
  // -32600 an invalid request, -32002 a request before initialize.
  return {
      {"NestedDeeperThanAnyMessage", framedRaw(deep), -32600, true},
      {"BodyOverTheLimitIsSkippedUnread", framedRaw(tooLarge), -32600, true},
      {"LengthBeyondAnyNumber", "Content-Length: 99999999999999999999999999\r\n\r\n{}", -32600, false},
      {"MalformedJson", framedRaw("{\"jsonrpc\": \"2.0\", \"id\": 3, \"method\": "), -32700, true},
      {"InvalidUtf8", framedRaw("{\"jsonrpc\":\"2.0\",\"method\":\"x\",\"params\":\"\xff\xfe\"}"), -32700, true},
      {"NotAnObject", framedRaw("[1, 2, 3]"), -32600, true},
      {"IdOfNoKind", framedRaw(R"({"jsonrpc":"2.0","id":{"a":1},"method":"shutdown"})"), -32600, true},
      {"RequestBeforeInitialize", framed(request(5, "textDocument/hover", at("file:///x", 0, 0))), -32002, true},
      {"NoContentLength", "Content-Type: text/plain\r\n\r\n{}", -32700, false},
      {"LengthNotANumber", "Content-Length: twelve\r\n\r\n{}", -32700, false},
      {"EndlessHeaderLine", std::string(1u << 20, 'x'), -32700, false},
  };
}

TEST(CheckLsp, HostileInputIsAnsweredWithTheJsonRpcErrorNeverACrashOrHang) {
  QM_LINUX_ONLY("the language server fed through sh");
  for (const HostileCase& c : hostileCases()) {
    // A proper session follows each bad input, so one run shows both the error and whether the
    // server recovered.
    const LspReplies replies = converse(c.input + opening() + closing());
    ASSERT_FALSE(replies.messages.empty()) << c.name;
    const json& first = replies.messages.front();
    EXPECT_EQ(first["jsonrpc"], "2.0") << c.name;
    EXPECT_EQ(first["error"]["code"], c.code) << c.name << ": " << first.dump();
    // A null answer means that no reply with id 1 came, so this holds when the reply is missing
    // exactly where the case expects it to be.
    EXPECT_EQ(replies.answer(1).is_null(), !c.goesOn) << c.name;
    EXPECT_EQ(replies.exitCode, c.goesOn ? 0 : 1) << c.name;
  }
  // A body cut short by the end of the input.
  EXPECT_EQ(converse(opening() + "Content-Length: 500\r\n\r\n{\"jsonrpc\"").exitCode, 1);
}

TEST(CheckLsp, UnknownMethodsAndBadParamsAreRefusedAndTheServerGoesOn) {
  QM_LINUX_ONLY("the language server fed through sh");
  Game game;
  const std::string uri = game.mainUri();
  // Built from a valid position with one field spoilt, so the type of the line is the only thing
  // to object to.
  json badPosition = at(uri, 0, 0);
  badPosition["position"]["line"] = "first";
  // The faulty didOpen is a notification and cannot be answered with an error. That the server got
  // past it shows in request 5, whose hover also proves that the document opened at the start is
  // still held.
  const LspReplies replies = converse(opening() + framed(openDocument(uri, "setcharacter 1\r\n")) +
                                      framed(request(2, "textDocument/definition", at(uri, 0, 0))) +
                                      framed(request(3, "textDocument/hover", badPosition)) +
                                      framed(request(4, "textDocument/hover", json::array())) +
                                      framed(notification("textDocument/didOpen", {{"textDocument", 7}})) +
                                      framed(request(5, "textDocument/hover", at(uri, 0, 2))) + closing());
  // -32601 is an unknown method, -32602 a known one with unusable parameters.
  EXPECT_EQ(replies.answer(2)["error"]["code"], -32601);
  EXPECT_EQ(replies.answer(3)["error"]["code"], -32602);
  EXPECT_EQ(replies.answer(4)["error"]["code"], -32602);
  EXPECT_TRUE(replies.answer(5)["result"]["contents"]["value"].get<std::string>().starts_with("`setcharacter`"));
  EXPECT_EQ(replies.exitCode, 0);
}

TEST(CheckLsp, DiagnosticsFollowTheEditorsTextNotTheFileOnDisk) {
  QM_LINUX_ONLY("the language server fed through sh");
  Game game;  // its main script on disk is clean
  const std::string uri = game.mainUri();
  const LspReplies opened = converse(opening() + framed(openDocument(uri, "rem fine\r\nsetxpos 5\r\n")) + closing());
  const json diagnostics = opened.lastDiagnostics(uri);
  EXPECT_EQ(described(diagnostics),
            std::vector<std::string>{"1 2: setxpos: no character chosen (setcharacter 1..16 first); line ignored"});
  // The end is exclusive and "setxpos 5" has nine characters, so the range runs to the end of the
  // line without its CRLF.
  EXPECT_EQ(diagnostics[0]["range"]["end"], json({{"line", 1}, {"character", 9}}));
  EXPECT_EQ(diagnostics[0]["source"], "quillmarsh-check");

  // Each change is checked anew; closing the document clears what it showed.
  const LspReplies changed =
      converse(opening() + framed(openDocument(uri, "setxpos 5\r\n")) +
               framed(changeDocument(uri, 2, "setcharacter 1\r\nsetxpos 5\r\n")) +
               framed(changeDocument(uri, 3, "setcharacter 1\r\ntextbox\r\nHello\r\n")) + closing());
  // Every publication is kept in order, as the last one alone would not show that each version was
  // checked.
  std::vector<std::vector<std::string>> published;
  for (const json& m : changed.messages)
    if (m.value("method", "") == "textDocument/publishDiagnostics")
      published.push_back(described(m["params"]["diagnostics"]));
  ASSERT_EQ(published.size(), 3u);
  EXPECT_EQ(published[0].size(), 1u);
  EXPECT_TRUE(published[1].empty());
  ASSERT_EQ(published[2].size(), 1u);
  EXPECT_TRUE(published[2][0].starts_with("1 1: textbox without closetextbox")) << published[2][0];
  const LspReplies closed =
      converse(opening() + framed(openDocument(uri, "setxpos 5\r\n")) +
               framed(notification("textDocument/didClose", {{"textDocument", {{"uri", uri}}}})) + closing());
  // An editor keeps showing what it was last sent, so closing has to publish an empty list and not
  // just fall silent.
  EXPECT_EQ(closed.lastDiagnostics(uri), json::array());
}

TEST(CheckLsp, AnEditorIsNotFloodedAndASaveChecksEveryOpenScriptAgain) {
  QM_LINUX_ONLY("the language server fed through sh");
  Game game;
  // Each line gives one finding, 1200 in all, which is more than the server sends for one
  // document.
  std::string many;
  for (int i = 0; i < 1200; ++i) many += "setxpos 5\r\n";
  // The main script takes the first of the 64 places and s0 to s62 the other 63, so s63, the 65th
  // document, is the one turned away.
  std::string input = opening() + framed(openDocument(game.mainUri(), many));
  // More open documents than are kept: the last is told so.
  for (int i = 0; i < 64; ++i)
    input += framed(openDocument(fileUri(game.dir.path() / "script" / ("s" + std::to_string(i) + ".txt")), "rem\r\n"));
  // A picture appears on disk; saving any document checks all again.
  const std::string inn = fileUri(game.dir.path() / "script" / "s0.txt");
  input += framed(changeDocument(inn, 2, "displayimage later\r\n"));
  // The same opening input goes to two separate server runs. The picture is missing during the
  // first and on disk for the second, which also sends the save.
  const LspReplies before = converse(input + closing());
  game.dir.write("tiles\\later.bmp", game.dir.read("tiles\\title.bmp"));
  const LspReplies after =
      converse(input + framed(notification("textDocument/didSave", {{"textDocument", {{"uri", inn}}}})) + closing());

  const json flood = before.lastDiagnostics(game.mainUri());
  // 1000 findings and one line that sums up the rest: 1200 - 1000 = 200.
  ASSERT_EQ(flood.size(), 1001u);
  EXPECT_EQ(flood[1000]["message"], "200 more findings; quillmarsh-check lists them all");
  EXPECT_EQ(
      described(before.lastDiagnostics(fileUri(game.dir.path() / "script" / "s63.txt"))),
      std::vector<std::string>{"0 1: quillmarsh-check holds at most 64 open scripts; close some to check this one"});
  // The one finding is the missing picture; once it is on disk the list has to be empty.
  EXPECT_EQ(before.lastDiagnostics(inn).size(), 1u);
  EXPECT_EQ(after.lastDiagnostics(inn), json::array());
}

TEST(CheckLsp, TheOtherScriptsAndPicturesOfTheGameAreReadFromDisk) {
  QM_LINUX_ONLY("the language server fed through sh");
  Game game;
  const std::string uri = game.mainUri();
  const std::string text = "switchscript (inn.txt)\r\nswitchscript (gone.txt)\r\ndisplayimage title\r\n";
  const LspReplies replies = converse(opening() + framed(openDocument(uri, text)) + closing());
  EXPECT_EQ(
      described(replies.lastDiagnostics(uri)),
      std::vector<std::string>{"1 1: switchscript: script\\gone.txt is not in the game folder; the game ends here"});
}

TEST(CheckLsp, TheGameFolderIsTheScriptFoldersParentOrElseTheWorkspace) {
  QM_LINUX_ONLY("the language server fed through sh");
  Game game;
  // Outside any script folder and with no workspace: told, not checked.
  TempGameDir elsewhere;
  const std::string loose = fileUri(elsewhere.path() / "notes.txt");
  const LspReplies alone = converse(opening() + framed(openDocument(loose, "setxpos 5\r\n")) + closing());
  // The text holds a setxpos without a character, yet the sole message is this one of severity 3:
  // without a game folder no finding is made.
  EXPECT_EQ(described(alone.lastDiagnostics(loose)),
            std::vector<std::string>{"0 3: not a script of a game folder (GAME/script/NAME.txt), so not checked"});
  // The workspace is a game folder: the document is checked as a script of it. The first
  // workspace folder counts, else the root; one of the wrong kind is passed over.
  const std::string gameUri = fileUri(game.dir.path());
  // A fault that can be seen only with a game folder at hand, since it takes the tiles folder to
  // know that the picture is missing.
  const std::string draft = framed(openDocument(loose, "rem draft\r\ndisplayimage nothere\r\n"));
  const json initialized = notification("initialized");
  for (const json& params : {json{{"rootUri", gameUri}},
                             json{{"rootUri", nullptr}, {"workspaceFolders", {{{"uri", gameUri}, {"name", "g"}}}}},
                             json{{"rootUri", gameUri}, {"workspaceFolders", {{{"uri", 5}}}}}}) {
    // opening() is not used here, because the workspace is given in the parameters of initialize
    // and differs from round to round. The initialized notification therefore has to be sent by
    // hand.
    const LspReplies inWorkspace =
        converse(framed(request(1, "initialize", params)) + framed(initialized) + draft + closing());
    EXPECT_TRUE(inWorkspace.answer(1).contains("result")) << params;
    EXPECT_EQ(
        described(inWorkspace.lastDiagnostics(loose)),
        std::vector<std::string>{"1 1: displayimage: tiles\\nothere.bmp is not in the game folder; the game ends here"})
        << params;
  }
  // Percent escapes in the URI name the folder as it is spelt on disk, in any case.
  TempGameDir spaced;
  // The folder has a blank in its name and Script is spelt with a capital, while the path given to
  // switchscript is made in lower case.
  spaced.write("a b\\Script\\mainscr.txt", "rem\r\n");
  const std::string escaped = "file://" + spaced.path().string() + "/a%20b/Script/mainscr.txt";
  const LspReplies spacedReplies = converse(
      opening() + framed(openDocument(escaped, "switchscript (mainscr.txt)\r\ndisplayimage nothere\r\n")) + closing());
  EXPECT_EQ(
      described(spacedReplies.lastDiagnostics(escaped)),
      std::vector<std::string>{"1 1: displayimage: tiles\\nothere.bmp is not in the game folder; the game ends here"});
}

TEST(CheckLsp, TextIsCheckedAsSingleBytesAndNamesReachTheEditorPrintable) {
  QM_LINUX_ONLY("the language server fed through sh");
  Game game;
  const std::string uri = game.mainUri();
  // 32 accented letters are 64 bytes in UTF-8 but 32 in the game's single-byte text. Counting the
  // bytes as sent would fault this row as well as the one of 33.
  std::string accents32, accents33;
  for (int i = 0; i < 32; ++i) accents32 += "\xc3\xa9";  // U+00E9, one byte in the file
  accents33 = accents32 + "\xc3\xa9";
  // The file name holds a raw escape character, 0x1b. In the message it has to arrive as the four
  // characters \x1b, and the J behind it in lower case, as the game folder's names are compared.
  const std::string text =
      "textbox\r\n" + accents32 + "\r\n" + accents33 + "\r\nclosetextbox\r\nswitchscript (a\x1b[2Jb.txt)\r\n";
  const LspReplies replies = converse(opening() + framed(openDocument(uri, text)) + closing());
  const std::vector<std::string> found = described(replies.lastDiagnostics(uri));
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  EXPECT_TRUE(found[0].starts_with("2 2: ")) << found[0];
  EXPECT_NE(found[0].find("33 characters"), std::string::npos) << found[0];
  EXPECT_EQ(found[1], "4 1: switchscript: script\\a\\x1b[2jb.txt is not in the game folder; the game ends here");
}

// The manual's table row of a keyword: its effect cell.
std::string effectInManual(std::string_view keyword) {
  std::ifstream in(fs::path(QM_SOURCE_DIR) / "docs/script-language.md");
  // The backquotes belong to the search, so that a keyword does not match a longer one that merely
  // contains it.
  const std::string quoted = "`" + std::string(keyword) + "`";
  for (std::string line; std::getline(in, line);) {
    // A row starts with a bar, so the search from 1 finds the bar that ends the first cell, and
    // the next one ends the second. The effect lies between that and the last bar of the line.
    // Lines that are no such row are passed over.
    const size_t first = line.find('|', 1), second = line.find('|', first + 1);
    if (!line.starts_with("| `") || second == std::string::npos) continue;
    if (line.substr(0, first).find(quoted) == std::string::npos) continue;
    const std::string effect = line.substr(second + 1, line.rfind('|') - second - 1);
    // Drops the blank on each side of the cell: " Text " becomes "Text".
    return effect.substr(1, effect.size() - 2);
  }
  // Empty stands for a keyword without a row, which the hover test reports by name.
  return {};
}

TEST(CheckLsp, HoverShowsTheManualsLineOfEveryCommandAndCondition) {
  QM_LINUX_ONLY("the language server fed through sh");
  Game game;
  const std::string uri = game.mainUri();
  // Taken from the interpreter's own lists, so a command or condition added there fails this test
  // until the manual has a row for it.
  std::vector<std::string_view> keywords = commandKeywords();
  for (std::string_view k : conditionKeywords()) keywords.push_back(k);
  std::string input = opening() + framed(openDocument(uri, ""));
  // One counter serves as document version and as request id, so the version rises with each
  // change. The checking loop starts again at 10 and goes through the keywords in the same order
  // to pair each with its answer.
  int id = 10;
  for (std::string_view k : keywords) {
    // Two blanks come before the keyword, so column 3 is its second letter. The range in the
    // answer has to start at 2, where the word does, and not at the cursor.
    input += framed(changeDocument(uri, id, "  " + std::string(k) + " 1\r\n"));
    input += framed(request(id++, "textDocument/hover", at(uri, 0, 3)));
  }
  // Mixed case has to find the entry of setxpos. SetXPos covers columns 0 to 6; column 7, just
  // behind it, still counts as the word, while 9 lies behind the argument.
  input += framed(changeDocument(uri, id, "SetXPos 4\r\nif 1\r\n"));
  input += framed(request(200, "textDocument/hover", at(uri, 0, 7)));  // the end of the keyword
  input += framed(request(201, "textDocument/hover", at(uri, 0, 9)));  // its argument
  input += framed(request(202, "textDocument/hover", at(uri, 1, 1)));  // no such condition
  input += framed(request(203, "textDocument/hover", at(uri, 7, 1)));  // past the last line
  const LspReplies replies = converse(input + closing());
  id = 10;
  for (std::string_view k : keywords) {
    const std::string effect = effectInManual(k);
    ASSERT_FALSE(effect.empty()) << k << " has no line in docs/script-language.md";
    const json hover = replies.answer(id++)["result"];
    EXPECT_NE(hover["contents"]["value"].get<std::string>().find(effect), std::string::npos) << k;
    EXPECT_EQ(hover["range"]["start"]["character"], 2) << k;
    // Exclusive end: setxpos, seven letters from column 2, ends at 9.
    EXPECT_EQ(hover["range"]["end"]["character"], 2 + k.size()) << k;
  }
  EXPECT_NE(replies.answer(200)["result"]["contents"]["value"].get<std::string>().find(effectInManual("setxpos")),
            std::string::npos);
  // Nothing to show is a result of null and not an error, so an editor stays quiet when the
  // pointer rests on other text.
  for (int empty : {201, 202, 203}) EXPECT_TRUE(replies.answer(empty)["result"].is_null()) << empty;
}

TEST(CheckLsp, CompletionOffersKeywordsBehavioursCharactersAndTheGamesFileNames) {
  QM_LINUX_ONLY("the language server fed through sh");
  Game game;
  // Three names that need care: one in mixed case, which is offered in lower case, one with a
  // control character and one with a comma, both of which are left out of the list.
  game.dir.write("script\\Upper.TXT", "rem\r\n");
  game.dir.write("script\\bad\x01name.txt", "rem\r\n");
  game.dir.write("script\\a,b.txt", "rem\r\n");
  game.dir.write("tiles\\letter.bmp", makeBmp8(8, 8, std::vector<uint8_t>(64, 1)));
  const std::string uri = game.mainUri();
  const std::string text =
      "se\r\nsetnpc \r\nsetcharacter \r\nifplayertalksto \r\nswitchscript \r\nswitchscript (\r\n"
      "displayimage \r\nsetxpos \r\n";
  std::string input = opening() + framed(openDocument(uri, text));
  // Each column is the length of its line, so the cursor stands where typing would go on: "setnpc
  // " has 7 characters, "ifplayertalksto " 16. The answer for line n has the id 10 + n.
  const int columns[] = {2, 7, 13, 16, 13, 14, 13, 8};
  for (int line = 0; line < 8; ++line)
    input += framed(request(10 + line, "textDocument/completion", at(uri, line, columns[line])));
  const LspReplies replies = converse(input + closing());

  // Just "se" is typed, yet all the keywords have to come back, also those that start otherwise;
  // narrowing them down is left to the editor.
  std::set<std::string> keywords = labels(replies.answer(10));
  for (std::string_view k : commandKeywords()) EXPECT_EQ(keywords.count(std::string(k)), 1u) << k;
  for (std::string_view k : conditionKeywords()) EXPECT_EQ(keywords.count(std::string(k)), 1u) << k;
  EXPECT_EQ(labels(replies.answer(11)), (std::set<std::string>{"circle", "follow", "ghost", "random"}));
  EXPECT_EQ(labels(replies.answer(12)), (std::set<std::string>{"1", "2", "3", "4", "5"}));
  // Character 1, offered for setcharacter, is not offered here.
  EXPECT_EQ(labels(replies.answer(13)), (std::set<std::string>{"2", "3", "4", "5"}));
  const std::set<std::string> scripts = {"inn.txt", "mainscr.txt", "upper.txt"};
  EXPECT_EQ(labels(replies.answer(14)), scripts);
  // The inserted text completes what is there: with no bracket typed it brings both, and behind an
  // open bracket it adds the name and the closing one. Reading item 0 also fixes inn.txt as the
  // first item offered.
  EXPECT_EQ(replies.answer(14)["result"]["items"][0]["insertText"], "(inn.txt)");
  EXPECT_EQ(replies.answer(15)["result"]["items"][0]["insertText"], "inn.txt)");
  // Pictures are offered without folder or extension, the way displayimage takes them. The test
  // looks for single names, since the minimal game may bring pictures of its own.
  const std::set<std::string> pictures = labels(replies.answer(16));
  EXPECT_TRUE(pictures.count("letter") && pictures.count("title")) << ::testing::PrintToString(pictures);
  EXPECT_EQ(pictures.count("tiles"), 1u);  // tiles\tiles.bmp
  // setxpos takes a number, so there is nothing to choose from and the list is empty.
  EXPECT_TRUE(labels(replies.answer(17)).empty());
}

}  // namespace
}  // namespace qm::test
