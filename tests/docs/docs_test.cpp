// The manual: every relative link leads to a file (and heading) that
// exists, and every program and option shown in a code block is one the
// program's --help lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "gfx/bmp.h"
#include "gfx/palette.h"
#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/picture_writers.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Reads the manual pages as plain text and holds what they say against the source tree and the
// built programs. manualPages feeds each test; linkTargets and anchorsOf serve the link test,
// while codeLines yields the shown commands, which the second test compares with --help output and
// the third really runs on pictures it makes. Each test also counts what it found and fails at
// zero, so a change to the pages or to the parsing can't make it pass by checking nothing.
const fs::path kSource = QM_SOURCE_DIR;

std::vector<fs::path> manualPages() {
  std::vector<fs::path> pages = {kSource / "README.md", kSource / "HACKING.md"};
  for (const fs::directory_entry& e : fs::directory_iterator(kSource / "docs"))
    if (e.path().extension() == ".md") pages.push_back(e.path());
  // Directory order is unspecified; sorting keeps the order of failures the same from run to run.
  std::sort(pages.begin(), pages.end());
  return pages;
}

std::vector<std::string> linesOf(const fs::path& page) {
  std::istringstream in(readText(page));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The anchor a heading gets: lower case, blanks to hyphens, punctuation gone.
std::string anchorOf(const std::string& heading) {
  std::string out;
  for (const char letter : heading) {
    // The cast matters: std::isalnum is undefined for a negative char. "Save states (F5)" becomes
    // "save-states-f5", and bytes from 0x80 up are kept so that UTF-8 letters stay whole.
    const auto c = static_cast<unsigned char>(letter);
    if (std::isalnum(c)) out += char(std::tolower(c));
    else if (c == ' ' || c == '-') out += '-';
    else if (c == '_' || c >= 0x80) out += char(c);
  }
  return out;
}

std::set<std::string> anchorsOf(const fs::path& page) {
  std::set<std::string> anchors;
  for (const std::string& line : linesOf(page))
    if (line.starts_with("#")) anchors.insert(anchorOf(line.substr(line.find_first_not_of('#') + 1)));
  // The + 1 skips the blank after the last #. A line of nothing but # gives npos + 1 = 0, so the
  // whole line is passed and its anchor is empty.
  return anchors;
}

// The lines of fenced blocks and of blocks indented by four blanks.
std::vector<std::string> codeLines(const fs::path& page) {
  std::vector<std::string> code;
  // previousBlank starts true so that an indented block may open on a page's first line.
  bool fenced = false, previousBlank = true, indented = false;
  for (const std::string& line : linesOf(page)) {
    if (line.starts_with("```")) {
      fenced = !fenced;
      continue;
    }
    const bool blank = line.find_first_not_of(' ') == std::string::npos;
    // Four blanks open a block only after a blank line, so an indented continuation of a paragraph
    // is not taken for code. An empty line ends the block, but the next indented line opens it
    // again.
    if (!fenced) indented = line.starts_with("    ") && (indented || previousBlank);
    if (fenced || (indented && !blank)) code.push_back(line);
    previousBlank = blank;
  }
  return code;
}

std::optional<fs::path> builtProgramNamed(const std::string& name) {
  const fs::path binary = QM_BINARY_DIR;
  // Programs lie either at the top of the build folder or one level below tools, as in
  // tools/bmp/quillmarsh-bmp.
  if (fs::exists(binary / name)) return binary / name;
  for (const fs::directory_entry& e : fs::directory_iterator(binary / "tools"))
    if (fs::exists(e.path() / name)) return e.path() / name;
  return std::nullopt;
}

// Whether a CMakeLists.txt of the project makes a program of that name.
bool definedInSource(const std::string& name) {
  std::vector<fs::path> lists = {kSource / "CMakeLists.txt"};
  for (const fs::directory_entry& e : fs::directory_iterator(kSource / "tools"))
    if (fs::exists(e.path() / "CMakeLists.txt")) lists.push_back(e.path() / "CMakeLists.txt");
  for (const fs::path& list : lists) {
    const std::string text = readText(list);
    // The bracket before and the blank or line end after make the match exact: "quillmarsh" is not
    // found in "(quillmarsh-bmp ".
    if (text.find("(" + name + " ") != std::string::npos || text.find("(" + name + "\n") != std::string::npos)
      return true;
  }
  return false;
}

// The targets of "[text](target)" links and "![text](target)" pictures.
std::vector<std::string> linkTargets(const std::string& text) {
  std::vector<std::string> targets;
  for (size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
    // A target ends at the bracket; if a blank or line end comes first, as in a link with a title,
    // it is left out.
    const size_t end = text.find_first_of(") \n", at + 2);
    if (end != std::string::npos && text[end] == ')') targets.push_back(text.substr(at + 2, end - at - 2));
  }
  return targets;
}

// "quillmarsh" or "quillmarsh-NAME", also as the last part of a path.
std::optional<std::string> programOf(const std::string& word) {
  const std::string name = word.substr(word.rfind('/') == std::string::npos ? 0 : word.rfind('/') + 1);
  if (name == "quillmarsh") return name;
  // "quillmarsh-" alone is 11 characters long. Only the letters a to z may follow, so
  // "quillmarsh-bmp" passes while file names such as "quillmarsh-1.png" do not.
  if (!name.starts_with("quillmarsh-") || name.size() == 11) return std::nullopt;
  for (char c : name.substr(11))
    if (c < 'a' || c > 'z') return std::nullopt;
  return name;
}

TEST(Docs, EveryRelativeLinkLeadsToAFileAndHeadingThatExist) {
  size_t links = 0;
  for (const fs::path& page : manualPages()) {
    for (const std::string& target : linkTargets(readText(page))) {
      if (target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:")) continue;
      ++links;
      const size_t hash = target.find('#');
      // "#heading" points into the page itself; other targets are relative to the page's own
      // folder. Without a # the position is npos and substr takes the whole target.
      const fs::path file = hash == 0 ? page : page.parent_path() / target.substr(0, hash);
      EXPECT_TRUE(fs::exists(file)) << page.filename() << ": " << target;
      // EXPECT_TRUE does not stop the test, so existence is asked again before the file is read
      // for its headings.
      if (hash != std::string::npos && fs::exists(file)) {
        EXPECT_EQ(anchorsOf(file).count(target.substr(hash + 1)), 1u) << page.filename() << ": " << target;
      }
    }
  }
  EXPECT_GT(links, 0u);
}

TEST(Docs, EveryProgramAndOptionShownInACodeBlockExists) {
  std::map<std::string, std::string> helpTexts;
  // Runs each program and subcommand pair once and keeps the text. A failing run is kept as an
  // empty text, which the caller takes as "no such subcommand". The returned reference stays valid
  // because later insertions into a std::map don't move its entries.
  auto help = [&](const fs::path& path, const std::string& subcommand) -> const std::string& {
    const std::string key = path.string() + " " + subcommand;
    if (!helpTexts.count(key)) {
      std::vector<std::string> args;
      if (!subcommand.empty()) args.push_back(subcommand);
      args.push_back("--help");
      const ToolRun run = runTool(path, args);
      helpTexts[key] = run.exitCode == 0 ? run.out : "";
    }
    return helpTexts[key];
  };
  size_t commands = 0;
  for (const fs::path& page : manualPages())
    for (const std::string& line : codeLines(page)) {
      std::istringstream in(line);
      std::vector<std::string> words;
      for (std::string w; in >> w;) words.push_back(w);
      // Every word is tried as a program name, so in a pipeline the second program gets its own
      // turn with the options after it.
      for (size_t k = 0; k < words.size(); ++k) {
        const std::optional<std::string> name = programOf(words[k]);
        if (!name) continue;
        ++commands;
        const std::optional<fs::path> path = builtProgramNamed(*name);
        if (!path) {
          // A build may leave a program out (the sanitizer build has no benchmarks).
          EXPECT_TRUE(definedInSource(*name)) << page.filename() << ": no program " << *name << " in: " << line;
          continue;
        }
        std::vector<std::string> options;
        std::string subcommand;
        for (size_t j = k + 1; j < words.size(); ++j) {
          const std::string& word = words[j];
          // Options beyond a pipe, a separator or a shell comment don't belong to this program.
          if (word == "|" || word == "&&" || word == "&" || word == ";" || word.starts_with("#")) break;
          if (word.starts_with("--")) {
            // "--seed=7" is looked up as "--seed".
            options.push_back(word.substr(0, word.find('=')));
          } else if (j == k + 1 && word.find_first_of("/.") == std::string::npos) {
            subcommand = word;
          }
        }
        if (options.empty()) continue;
        std::string text = help(*path, subcommand);
        // The word after the program may be a plain argument and not a subcommand; its help then
        // fails and the general help is searched instead.
        if (text.empty()) text = help(*path, "");
        for (const std::string& option : options)
          EXPECT_NE(text.find(option), std::string::npos)
              << page.filename() << ": " << *name << " " << subcommand << " has no " << option << " in: " << line;
      }
    }
  EXPECT_GT(commands, 0u);
}

// The manual's commands that make a BMP from in.png, run as shown on two
// indexed PNGs: one of 40 colours with black at entries 0 and 1, as the
// sheets have it, and one of 16 colours. What the manual says of them must
// hold: quillmarsh-bmp keeps every palette entry where it is; ImageMagick
// draws the right colours but merges the two blacks, and writes 4 bits a
// pixel for 16 colours.
TEST(Docs, ThePictureCommandsShownDoWhatTheManualSays) {
  QM_LINUX_ONLY("ImageMagick, Pillow and netpbm, run through the shell");
  TempGameDir work;
  HeadlessGame game;
  std::string pal;
  // Entries 0 and 1 are both black, the repeat on which the two converters differ. From 2 on the
  // colours are spread out: entry 2 is 74, 222, 229. Blue goes below zero from entry 20, where -5
  // wraps to 251 in the uint8_t.
  auto colour = [](int k) {
    return k < 2 ? Rgb8{0, 0, 0}
                 : Rgb8{uint8_t(k * 37 % 256), uint8_t((k * 91 + 40) % 256), uint8_t((255 - k * 13) % 256)};
  };
  for (int k = 0; k < 256; ++k) {
    // The palette file needs 256 lines, so entries 40 to 255 are filled with black. Its colours
    // are joined from 6-bit parts, hence the division by 4.
    const Rgb8 c = colour(k < 40 ? k : 0);
    pal += " " + std::to_string(joinColour(c.r / 4, c.g / 4, c.b / 4)) + " \r\n";
  }
  writeText(work.real("tiles.pal"), pal);
  constexpr int kWidth = 40, kHeight = 20;
  // Makes in.png with exactly that many palette entries. Each pixel's index is its column modulo
  // the number of colours, so with 16 colours column 20 has index 4, and the first two pixels have
  // indices 0 and 1, which the checks at the end rely on.
  auto source = [&](int colours) {
    std::vector<uint32_t> bgr;
    for (int k = 0; k < colours; ++k) bgr.push_back(uint32_t(colour(k).b | colour(k).g << 8) | uint32_t(colour(k).r) << 16);
    std::vector<uint8_t> indices;
    for (int i = 0; i < kWidth * kHeight; ++i) indices.push_back(uint8_t(i % kWidth % colours));
    work.write("source.bmp", makeBmp8(kWidth, kHeight, indices, bgr));
    // Pillow is made to cut the palette to three values an entry, 120 for 40 colours, before it
    // saves the PNG.
    const std::string keep = "im = Image.open(sys.argv[1]); im.putpalette(im.getpalette()[:" +
                             std::to_string(3 * colours) + "]); im.save(sys.argv[2])";
    writtenBy(pillow(keep), work.real("source.bmp"), work.real("in.png"));
  };
  // Loads the BMP with the engine's own loader and compares colours, not indices, with in.png as
  // ImageMagick decodes it. A converter may therefore reorder the palette and still pass here.
  // Rows in the frame buffer are 320 pixels apart, though the picture is only 40 wide.
  auto shownByEngine = [&](const std::vector<uint8_t>& bmp) {
    game.dir.write("tiles\\pic.bmp", bmp);
    loadBmp(game.g(), "tiles\\pic.bmp", 0, 0);
    const std::vector<Rgba8> decoded = decodedByImageMagick(work.real("in.png"));
    size_t wrong = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      const Rgba8& d = decoded[size_t(i)];
      wrong += game.g().basePalette[game.g().frameBuffer[size_t(i % kWidth + 320 * (i / kWidth))]] !=
               joinColour(d.r / 4, d.g / 4, d.b / 4);
    }
    return wrong == 0;
  };

  size_t ownTool = 0;
  for (const fs::path& page : manualPages())
    for (std::string line : codeLines(page)) {
      line = line.substr(line.find_first_not_of(' '));
      const bool own = line.starts_with("quillmarsh-bmp "), magick = line.starts_with("convert ");
      if ((!own && !magick) || line.find("in.png") == std::string::npos || line.find("out.bmp") == std::string::npos)
        continue;
      SCOPED_TRACE(page.filename().string() + ": " + line);
      ownTool += own;
      std::string command = line;
      // The names shown in the manual are exchanged for real paths, in single quotes so that the
      // shell keeps a path with blanks in one piece.
      for (const auto& [shown, real] : std::vector<std::pair<std::string, std::string>>{
               {"quillmarsh-bmp ", "'" + builtProgram("tools/bmp/quillmarsh-bmp") + "' "},
               {"in.png", "'" + work.real("in.png").string() + "'"},
               {"out.bmp", "'" + work.real("out.bmp").string() + "'"},
               {"tiles/tiles.pal", "'" + work.real("tiles.pal").string() + "'"}})
        if (command.find(shown) != std::string::npos) command.replace(command.find(shown), shown.size(), real);
      for (int colours : {40, 16}) {
        SCOPED_TRACE(colours);
        source(colours);
        // Without this, a command that wrote nothing could be judged by the file of the round
        // before.
        fs::remove(work.real("out.bmp"));
        ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0) << command;
        const std::vector<uint8_t> bmp = work.read("out.bmp");
        ASSERT_GT(bmp.size(), 30u);
        // A 4-bit file is what the manual warns of, so it is not handed to the engine, and the
        // 8-bit checks below are skipped.
        if (magick && colours == 16) {
          EXPECT_EQ(bmp[28], 4) << "the manual says ImageMagick writes 4 bits a pixel for 16 colours";
          continue;
        }
        ASSERT_EQ(bmp[28], 8);
        EXPECT_TRUE(shownByEngine(bmp));
        // These are the indices the converter gave to the two blacks. Both look the same on
        // screen, so the colour comparison above can't tell whether they were merged.
        const uint8_t first = game.g().frameBuffer[0], second = game.g().frameBuffer[1];  // entries 0 and 1
        if (own) {
          EXPECT_EQ(first, 0);
          EXPECT_EQ(second, 1);
        } else {
          EXPECT_EQ(first, second) << "the manual says ImageMagick merges repeated palette entries";
        }
      }
    }
  EXPECT_GT(ownTool, 0u);
}

}  // namespace
}  // namespace qm::test
