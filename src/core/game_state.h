#pragma once
// The one game-state object: every table, flag and value of the engine with
// its documented name, size, element width and start value.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/screen_types.h"

namespace qm {

constexpr int kTileBlockBytes = 260;     // ImageBlock of 16x16
constexpr int kPortraitSlotBytes = 8000;  // one portraits slot
constexpr int kActorSlots = 16;

enum Direction : int16_t { kDown = 0, kRight = 1, kUp = 2, kLeft = 3 };

// Fixed-length text: stored bytes, zero bytes until set.
template <size_t N>
using FixedText = std::array<char, N>;

template <size_t N>
FixedText<N> fixedText(std::string_view text, char pad = ' ') {
  FixedText<N> out;
  out.fill(pad);
  for (size_t i = 0; i < N && i < text.size(); ++i) out[i] = text[i];
  return out;
}

template <size_t N>
std::string_view view(const FixedText<N>& text) {
  return std::string_view(text.data(), N);
}

struct Actor {
  int16_t tileX = 0;
  int16_t tileY = 0;
  int16_t pixelX = 0;
  int16_t pixelY = 0;
  int16_t moveX = 0;
  int16_t moveY = 0;
  int16_t walkCounter = 0;
  int16_t clipFrameCount = 0;
  int16_t clipFrame = 0;
  int16_t direction = 0;
  int16_t sheet = 0;
  FixedText<6> mode{};
  int16_t avoidance = 0;
  int16_t speed = 0;
  int16_t health = 0;
  int16_t stamina = 0;
  int16_t strength = 0;
  int16_t dexterity = 0;
  int16_t resistance = 0;
  int16_t knockdown = 0;
  int16_t maxHealth = 0;
  int16_t maxStamina = 0;
  int16_t maxStrength = 0;
  int16_t maxDexterity = 0;
  int16_t maxResistance = 0;
  int16_t maxKnockdown = 0;
  FixedText<12> spriteFile{};
};

// 4 layers of 102 x 102 cells; x and y run from -1 to 100 (the border ring).
struct TileMap {
  static constexpr int kLayers = 4;
  static constexpr int kSide = 102;
  std::array<uint8_t, kLayers * kSide * kSide> cells{};

  static bool inTable(int x, int y, int layer) {
    return layer >= 0 && layer < kLayers && x >= -1 && x <= 100 && y >= -1 && y <= 100;
  }
  // Caller keeps (x, y, layer) inside the table (see inTable).
  uint8_t& at(int x, int y, int layer) { return cells[index(x, y, layer)]; }
  uint8_t at(int x, int y, int layer) const { return cells[index(x, y, layer)]; }
  // Wall layer read that answers "passable" (0) beyond the border ring.
  uint8_t wallAt(int x, int y) const { return inTable(x, y, 3) ? at(x, y, 3) : 0; }
  // The cells of column x of a layer, from y = -1 to 100.
  std::span<const uint8_t, kSide> column(int x, int layer) const {
    return std::span<const uint8_t>(cells).subspan(index(x, -1, layer)).first<kSide>();
  }

 private:
  static size_t index(int x, int y, int layer) {
    return (static_cast<size_t>(layer) * kSide + static_cast<size_t>(x + 1)) * kSide + static_cast<size_t>(y + 1);
  }
};

struct ClipEntry {
  double time = 0.0;   // seconds
  uint8_t frame = 0;   // 255 = no change
};

struct ParticlePoint {
  int16_t x = 0;
  int16_t y = 0;
};

struct PreparedScript;  // script/prepared_script.h

// One of the two script file slots: the file as prepared for running, and
// the read position in it.
struct ScriptFileSlot {
  bool open = false;
  std::string name;
  std::shared_ptr<const PreparedScript> script;
  size_t nextLine = 0;   // the prepared line to read next
  size_t position = 0;   // the byte where reading goes on
  size_t lineStart = 0;  // where the script line read last begins (for messages)
  size_t linesCountedTo = 0, lineAtCounted = 1;  // line numbers found so far in this reading
};

struct KeyboardVector {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// The parts the state is made of. Their fields keep their flat names in
// GameState, so a function that needs one part only can take that part.

// The characters, the map and the camera.
struct WorldState {
  std::array<Actor, kActorSlots> actors{};
  int16_t actorCount = 0;  // slots of actors in use; 5 from start-up on
  int16_t partySize = 0;   // actors 0..partySize-1 have portraits and are on the status screen
  TileMap tileMap{};
  std::array<ParticlePoint, 300> overlayParticles{};
  std::array<std::array<uint8_t, kActorSlots>, 12> walkFrames{};  // [walk image][character]: frame of its sheet
  int16_t ghostMode = 0;     // 1: walls stop nobody
  int16_t selectedTile = 0;  // the tile the editor keys place
  int16_t keyColour = 0;     // transparent colour of character frames
  int16_t cameraX = 0;       // the map cell at the screen's top left before the pixel scroll
  int16_t cameraY = 0;
  int16_t scrollX = 0;  // pixel scroll of the view, from the player's pixelX, pixelY
  int16_t scrollY = 0;
};

// The frame being drawn, the image tables and the palettes.
struct PictureState {
  Screen frameBuffer{};
  std::array<uint8_t, 128 * kTileBlockBytes> mapTiles{};
  std::array<uint8_t, 252 * kTileBlockBytes> characterFrames{};  // 7 sheets of 36 frames
  std::array<uint8_t, 3 * kPortraitSlotBytes> portraits{};
  Palette basePalette{};  // the scene's colours
  Palette workPalette{};  // what fades and the status screen change
};

// The font and the colours text is drawn in.
struct FontState {
  std::array<std::string, 75> glyphChars{};      // the character each glyph draws
  std::array<int16_t, 75 * 8 * 8> glyphTable{};  // glyph * 64 + column * 8 + row
  std::array<int16_t, 4> textGradient{};         // the ink when textInk is -1, two columns each
  int16_t textInk = 0;                           // -1: the textGradient
  int16_t textBackground = 0;                    // 0: none
  int16_t textSpacing = 0;                       // extra pixels between character cells
};

struct TextBoxState {
  std::array<FixedText<32>, 24> textLines{};
  int16_t textBoxOpen = 0;
  int16_t textScroll = 0;  // pixels the text is scrolled up
  int16_t textAtEnd = 0;   // 1: the last line is in view, so the box may be closed
};

// The talk between the player and a character.
struct TalkState {
  int16_t talkTarget = 0;    // the actor the talk key found in front of the player, 0: none
  int16_t talkPartner = 0;   // the actor that talks now, whose mode savedMode holds
  FixedText<6> savedMode{};  // the talk partner's mode, given back when its text box closes
};

struct ClipState {
  std::array<std::array<ClipEntry, kActorSlots>, 100> clipTable{};  // [step][character]
  int16_t clipRunning = 0;
  int16_t clipTick = 0;    // passes of the clip so far
  int16_t clipLength = 0;  // the clip's last tick
};

struct ScriptRunState {
  std::array<uint8_t, 100> lokal{};  // the script's variables, lokal(0)..lokal(99)
  int16_t currentActor = 0;          // the character (1-based) script commands address, 0: none yet
  int16_t gameJustStarted = 0;       // 1 until the first "ifgamestarts" is evaluated
  std::string scriptName;            // the script the main loop runs, in the script folder
  std::string mainScriptName;        // the script scriptName returns to after a switched one
  int16_t blockDepth = 0;            // if-lines read less end-lines read; never reset
  int16_t scriptExecuting = 0;       // 1: command and if-lines are carried out, 0: skipped
  int16_t inSwitchedScript = 0;      // 1 while a switched script runs (from script file 2)
  int16_t scriptPassToggle = 0;      // 0, 1, -1: the script runs on every second qualifying pass
  std::array<ScriptFileSlot, 2> scriptFiles{};  // script file 1 and 2
};

// The keyboard hook and what it and the port reads leave.
struct KeyboardState {
  std::array<int16_t, 128> keyDown{};    // by scan code: 1 while the key is held
  int16_t keyboardEnabled = 0;           // 0: the player's keys but Esc are ignored
  int16_t scanCode = 0;                  // the byte read from the keyboard port last
  int16_t previousScanCode = 0;          // scanCode before that read
  int16_t keyboardHandlerInstalled = 0;  // -1 once the hook is installed; never set back
  KeyboardVector savedKeyboardVector{};  // the interrupt vector the hook replaced
};

// The status screen, reset each time it opens, and its menu.
struct StatusScreenState {
  std::array<std::string, 4> statusMenu{};
  int16_t statusMenuCount = 0;
  int16_t statusColumn = 0;       // 1: portraits, 2: menu
  int16_t selectedCharacter = 0;  // 1..partySize
  int16_t selectedEntry = 0;      // 1..statusMenuCount
  int16_t keysReleased = 0;       // 1 once a pass has seen no key held since the last cursor action
  int16_t statusHighlightColour = 0;  // read from the background in every pass
  int16_t statusFocusColour = 0;
};

// The day and night clock.
struct ClockState {
  std::array<int16_t, 100> dayMinutes{};  // by hour: the last minute of day, from the clock file
  int16_t tickCounter = 0;                // main-loop passes within the current minute, 0..359
  int16_t clockMinute = 0;
  int16_t clockHour = 0;
  char dayNightState = 0;                 // the palette put on last: 'd', 'n', or 0 before the first
  int16_t minutesPerHour = 0;
  int16_t hoursPerDay = 0;
};

// The developer settings, fixed at start-up; as the shipped program has them.
struct DeveloperSettings {
  int16_t editorMode = 0;
  int16_t convertTilesAtStart = 0;  // convert the sheets and end
  int16_t dottedPlayer = 0;         // the player drawn as a lattice of dots
  int16_t overlayColour = 0;        // the particles' colour, 0: no overlay
  int16_t cameraLocked = 0;         // the view ignores the pixel scroll and the camera stays
  int16_t speedFactor = 1;          // multiplies every step and the walk animation
};

struct TitleState {
  std::string versionText;  // shown after "V." on the title screen
};

// The game state: the tables, flags and values of the game, nothing of the
// run that plays it (that is RunContext), so that it can be copied whole.
struct GameState : WorldState,
                   PictureState,
                   FontState,
                   TextBoxState,
                   TalkState,
                   ClipState,
                   ScriptRunState,
                   KeyboardState,
                   StatusScreenState,
                   ClockState,
                   DeveloperSettings,
                   TitleState {};

// Start values of start-up step 3 (the tables stay zero-filled otherwise).
void setStartValues(GameState& g, const DeveloperSettings& settings);

}  // namespace qm
