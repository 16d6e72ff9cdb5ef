// quillmarsh-check on the traps of the language: each a small script, the
// warning it must give, and a near neighbour that must stay clean.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// One script and the complete list of messages the tool must print for it. The script becomes the
// main script of an otherwise minimal game, and the clean cases show that the rest of that game
// draws no message. An empty `expected` therefore demands no output at all, not merely no warning.
struct TrapCase {
  const char* name;
  std::string script;                 // LF line ends; written with CR LF
  // The test cuts each entry at its first colon and the blank after it, so both must follow the
  // line number. The start of a message is enough; a trailing line feed pins its end as well, as
  // in the "dance" case, where "just stands still" must end the line and no "did you mean" may
  // follow. There must be as many entries as lines printed.
  std::vector<std::string> expected;  // "LINE: part of the message" (a warning) or "LINE: note: ...", in order
  // The one case with false mixes CR LF with bare LF; withCrLf would put a second CR into its CR
  // LF pairs and turn the bare LFs into CR LF, erasing the mixture the case tries out.
  bool crLf = true;                   // false: written as it stands, line ends and all
};

// Puts a CR before every LF, even where one already stands, so the text must come with LF alone:
// "a", LF, "b" (3 bytes) becomes "a", CR, LF, "b" (4 bytes). Line numbers stay the same, since no
// LF is added or removed.
std::string withCrLf(const std::string& text) {
  std::string out;
  // Both arms are built as std::string so that the conditional has one type for either result.
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

const TrapCase kCases[] = {
    {"EndAtTheStartOfAText",
     "iflokal (1)=1\ntextbox\nEnd of the trail: the creek.\ncloseTextBox\nend\n",
     {"3: this text line begins with \"end\": whenever the block of the textbox on line 2 is skipped, it is read as "
      "an end-line",
      "3: when every condition fails, blockDepth is -1 after one run of this file and -2 after two, so from then on "
      "the first failing rule of a run silences the rest of the file; the lines that move it: 3, 5"}},
    {"QuotedIfAtTheStartOfAText",
     "ifplayertalksto 2\ntextbox\n\"IF you see Mara, wave.\"\nclosetextbox\nend\n",
     {"1: when every condition fails, blockDepth is 1 after one run of this file and 2 after two",
      "3: this text line begins with \"if\""}},
    {"IfAfterBlanksInsideQuotes", "ifplayertalksto 2\ntextbox\n\"  If you see Mara, wave.\"\nclosetextbox\nend\n", {}},
    {"EndInsideATextOfABoxOutsideAnyBlock", "textbox\nEnd of the trail.\nclosetextbox\n", {}},
    {"EndLaterInAText", "iflokal (1)=1\ntextbox\nThe end of the trail.\nRemember the creek.\nclosetextbox\nend\n", {}},
    {"TwoBoxesOfOneRule",
     "ifplayertalksto 2\ntextbox\nHello.\nclosetextbox\ntextbox\nAgain.\nclosetextbox\nend\n",
     {"5: this textbox can open in the same run as the one on line 2: it writes over that box before it is shown"}},
    {"ABoxOfARuleThatHoldsEveryRun",
     "ifplayertalksto 2\ntextbox\nHello.\nclosetextbox\nend\niflokal (1)=0\ntextbox\nNothing yet.\nclosetextbox\nend\n",
     {"7: this textbox can open in the same run as the one on line 2"}},
    {"ARuleBelowTheOneThatSetsItsValue",
     "iflokal (1)=0\nifplayertalksto 2\nlokal (1)=1\ntextbox\nFirst.\nclosetextbox\nend\nend\n"
     "iflokal (1)=1\ntextbox\nSecond.\nclosetextbox\nend\n",
     {"10: this textbox can open in the same run as the one on line 4"}},
    {"ARuleAboveTheOneThatSetsItsValue",
     "iflokal (1)=1\ntextbox\nSecond.\nclosetextbox\nend\n"
     "iflokal (1)=0\nifplayertalksto 2\nlokal (1)=1\ntextbox\nFirst.\nclosetextbox\nend\nend\n",
     {}},
    {"TalksToTwoCharacters",
     "ifplayertalksto 2\ntextbox\nTwo.\nclosetextbox\nend\nifplayertalksto 3\ntextbox\nThree.\nclosetextbox\nend\n",
     {}},
    {"TheOpeningAndATalk",
     "ifgamestarts\ntextbox\nMorning!\nclosetextbox\nend\nifplayertalksto 3\ntextbox\nThree.\nclosetextbox\nend\n",
     {}},
    {"TheOpeningAndAPlaceThePlayerStandsOn",
     "ifgamestarts\ntextbox\nMorning!\nclosetextbox\nend\nifplayerenters 0;0:5;9\ntextbox\nHere.\nclosetextbox\nend\n",
     {"7: this textbox can open in the same run as the one on line 2"}},
    {"TwoPlacesApart",
     "ifplayerenters 1;1:2;2\ntextbox\nA.\nclosetextbox\nend\nifplayerenters 8;8:9;9\ntextbox\nB.\nclosetextbox\nend\n",
     {}},
    {"TwoPlacesWithThePlayerMovedBetween",
     "ifplayerenters 1;1:2;2\nsetcharacter 1\nsetxpos 8\nsetypos 8\ntextbox\nA.\nclosetextbox\nend\n"
     "ifplayerenters 8;8:9;9\ntextbox\nB.\nclosetextbox\nend\n",
     {"10: this textbox can open in the same run as the one on line 5"}},
    {"ALongTextLine",
     "ifplayertalksto 2\ntextbox\nThis line is far too long for the box.\n\"Exactly thirty-two characters!!\"\nclosetextbox\n"
     "end\n",
     {"3: this text line has 38 characters; the text box shows the first 32 and cuts \"e box.\"; break it into two "
      "lines"}},
    {"AMisspeltBehaviour", "setcharacter 2\nsetnpc folow\n",
     {"2: setnpc \"folow\": the engine knows no such behaviour (only follow, circle, random and ghost), so the "
      "character just stands still; did you mean \"follow\"?"}},
    {"AnUnknownBehaviour", "setcharacter 2\nsetnpc dance\n",
     {"2: setnpc \"dance\": the engine knows no such behaviour (only follow, circle, random and ghost), so the "
      "character just stands still\n"}},
    {"KnownBehaviours", "setcharacter 2\nsetnpc follow\nsetnpc Ghost\nsetnpc\nsetnpc randomly\n", {}},
    {"WordsForStandingStill", "setcharacter 2\nsetnpc wait\nsetcharacter 4\nsetnpc stay\n",
     {"2: note: setnpc \"wait\": the engine keeps the word as the mode, which is no behaviour, so the character "
      "stands still until a script line moves it\n",
      "4: note: setnpc \"stay\": the engine keeps the word as the mode, which is no behaviour, so the character "
      "stands still until a script line moves it; character 4 still steps away from the player who comes within "
      "two cells (its avoidance, which no command changes)\n"}},
    {"AnUnknownBehaviourOfACharacterThatAvoidsThePlayer", "setcharacter 5\nsetnpc dance\n",
     {"2: setnpc \"dance\": the engine knows no such behaviour (only follow, circle, random and ghost), so the "
      "character just stands still; character 5 still steps away from the player"}},
    {"ALokalValueWrittenWithTwoEquals", "iflokal (3)==1\nend\nlokal (3)==1\nlokal (x)=1\niflokal (3)=1\nend\n",
     {"1: iflokal: the value after \")=\" is \"=1\", which is no number, so it reads as 0 and the condition tests "
      "lokal (3) for 0; write a single \"=\" and the number: iflokal (N)=V",
      "3: lokal: the value after \")=\" is \"=1\", which is no number, so it reads as 0 and the line sets lokal (3) "
      "to 0",
      "4: lokal: the index \"x\" is no number, so it reads as 0 and the line sets lokal (0)"}},
    {"PlaceNumbersSplitByCommas", "ifplayerenters 10,20:15,25\nend\nsetcharacter 2, setxpos 4\n",
     {"1: an unquoted comma cuts \"ifplayerenters 10\" short: the engine reads \"20:15\" and \"25\" as lines of "
      "their own, which are no commands and are ignored; ifplayerenters separates its numbers with \";\" and \":\" "
      "(ifplayerenters 10;20:15;25)\n"}},
    {"ACommaInAComment", "rem Mara waits, setcharacter 2\nrem and then, wave\n",
     {"1: an unquoted comma ends this rem line: the engine reads \"setcharacter 2\" as a line of its own and "
      "carries it out; take the comma out of the comment",
      "2: an unquoted comma ends this rem line: the engine reads \"wave\" as a line of its own, which is no command "
      "and is ignored"}},
    {"WordsFarFromEveryKeyword", "wait 5\nstand\nsetxmov 3\nifnight\nend\n",
     {"1: unknown command \"wait\"; the line is ignored\n", "2: unknown command \"stand\"; the line is ignored\n",
      "3: unknown command \"setxmov\" (did you mean \"setxmove\"?); the line is ignored\n",
      "4: unknown condition \"ifnight\"; the block is always skipped\n"}},
    {"APlaceThePlayerStandsOnWhileTalking",
     "ifplayerenters 0;0:9;9\ntextbox\nHere.\nclosetextbox\nend\n"
     "ifplayertalksto 2\ntextbox\nHi.\nclosetextbox\nend\n",
     {"7: this textbox can open in the same run as the one on line 2"}},
    {"APlaceWhoseRuleEndsItself",
     "iflokal (1)=0\nifplayerenters 0;0:9;9\nlokal (1)=1\ntextbox\nHere.\nclosetextbox\nend\nend\n"
     "ifplayertalksto 2\ntextbox\nHi.\nclosetextbox\nend\n",
     {}},
    {"TheTalkKeyAndATalk",
     "ifkeycode 29\ntextbox\nCtrl.\nclosetextbox\nend\nifplayertalksto 2\ntextbox\nHi.\nclosetextbox\nend\n"
     "ifkeycode 50\ntextbox\nM.\nclosetextbox\nend\n",
     {"7: this textbox can open in the same run as the one on line 2"}},
    {"ACutSceneWithLineFeedsAloneBeforeItsBox",
     "iflokal (2)=4\r\nswitchoffkeyboard\r\nstartclip 2.6\r\n\n\ntextbox\r\nMara hurries inside.\r\nclosetextbox\r\n"
     "textbox\r\nThe door stands open.\r\nclosetextbox\r\nend\r\n",
     {"9: this textbox can open in the same run as the one on line 6: it writes over that box"}, false},
    {"CharactersTheGameDoesNotHave",
     "setcharacter 0\nsetcharacter 17\nifplayertalksto 6\nend\nifplayertalksto 0\nend\nifplayertalksto 5\nend\n",
     {"1: setcharacter 0: there is no character 0 (1 is the player, 2 to 16 the others), so the character commands "
      "after it are ignored; use a number from 1 to 5",
      "2: setcharacter 17: there is no character 17",
      "3: ifplayertalksto 6: the game has 5 characters and the player talks only to characters 2 to 5, so the block "
      "never runs",
      "5: ifplayertalksto 0: the game has 5 characters"}},
    {"ACharacterBeyondTheGame", "setcharacter 6\nsetcharacter 5\nsetcharacter 16\n",
     {"1: setcharacter 6: the game has 5 characters, so this one is never drawn or moved; use a number from 1 to 5",
      "3: setcharacter 16: the game has 5 characters"}},
    {"TalkingToThePlayer", "ifplayertalksto 1\nend\nifplayertalksto 1.5\nend\n",
     {"1: ifplayertalksto 1: character 1 is the player, whom nobody talks to"}},
    {"SwitchingInsideABlock", "ifplayertalksto 2\nswitchscript (mainscr.txt)\nend\nswitchscript (mainscr.txt)\n",
     {"2: switchscript inside a block: the other file shares blockDepth with this one, so the first failing rule "
      "there silences the rest of it; hand over outside any block"}},
    {"TooFast", "setcharacter 2\nsetspeed 17\nsetspeed 16\n",
     {"2: setspeed: speed 17 above 16 (a step longer than a tile); line ignored"}},
};

// Holds no state of its own; it ties TrapCase to the suite, so that each row runs as a separate
// test with its own game folder and a failed expectation in one leaves the others running.
class CheckTraps : public ::testing::TestWithParam<TrapCase> {};

// Writes the game, runs the tool once and then compares the exit code, each expected message in
// order, and the number of lines. None is enough alone: the search would overlook an extra
// message, the count a wrong one.
TEST_P(CheckTraps, WarnsWithTheConsequenceOrStaysClean) {
  const TrapCase& c = GetParam();
  TempGameDir dir;
  // The script must be on disk before the tool starts, since the tool is given nothing but the
  // folder's path.
  writeMinimalGame(dir, c.crLf ? withCrLf(c.script) : c.script);
  const ToolRun run = runTool(fs::path(QM_BINARY_DIR) / "tools/check/quillmarsh-check",
                              {"--game-dir", dir.path().string()});
  // Warnings and notes belong on standard output, so any text on standard error fails the case,
  // clean or not.
  EXPECT_EQ(run.err, "");
  // A clean case is compared with the empty string, which is stricter than the count at the end:
  // that one counts line feeds and would let a message without one through.
  if (c.expected.empty()) {
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "");
    return;
  }
  // Starts true and turns false at the first entry that is a warning, as one warning is enough to
  // change the exit code.
  bool onlyNotes = true;
  // An entry is a note when its first colon is the one that opens ": note: ". For "2: note: setnpc
  // ..." both searches give 1; for "3: this text line ..." they give npos and 1. Comparing
  // positions keeps a warning that has these words further on from passing as a note.
  for (const std::string& e : c.expected) onlyNotes = onlyNotes && e.find(": note: ") == e.find(':');
  EXPECT_EQ(run.exitCode, onlyNotes ? 0 : 1) << "notes alone leave the check passed";
  // Where the next search begins; it moves forward only, which is how the order of the messages is
  // tested.
  size_t at = 0;
  for (const std::string& e : c.expected) {
    // The 2 steps over the colon and the blank, leaving the message without its line number.
    const std::string rest = e.substr(e.find(':') + 2);
    // Rebuilds the start of the printed line. "3: this text line" gives "script\mainscr.txt:3:
    // warning: this text line", whereas "2: note: setnpc" gives "script\mainscr.txt:2: note:
    // setnpc", because a note entry already carries its kind.
    const std::string wanted = "script\\mainscr.txt:" + e.substr(0, e.find(':') + 2) +
                               (rest.starts_with("note: ") ? "" : "warning: ") + rest;
    const size_t found = run.out.find(wanted, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << wanted << "\nin:\n" << run.out;
    // One past the start of the match, so the same occurrence cannot serve two entries. After a
    // miss the position stays, and the later entries are still looked for.
    if (found != std::string::npos) at = found + 1;
  }
  // Each message takes one line, so a surplus here is a message that no entry foresaw, which the
  // search above passes over in silence.
  size_t lines = 0;
  for (char ch : run.out) lines += ch == '\n';
  EXPECT_EQ(lines, c.expected.size()) << run.out;
}

// The generator names each test after its row, as in
// Scripts/CheckTraps.WarnsWithTheConsequenceOrStaysClean/TooFast. GoogleTest wants these names
// unique and made of ASCII letters, digits and underscores, so a new row needs a name of that
// form.
INSTANTIATE_TEST_SUITE_P(Scripts, CheckTraps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TrapCase>& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace qm::test
