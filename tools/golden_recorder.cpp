// Records the golden replays: live one-player games played by a small steering bot,
// without a window, through the game's own recorder.
//
//     golden_recorder record OUT_DIR
//         plays the games listed in kGoldenGames below, copies each kept replay file
//         into OUT_DIR and writes OUT_DIR/golden.txt, the manifest the replay tests
//         read (file, seed, ticks, score at game over, state hash).
//     golden_recorder explore FIRST_SEED LAST_SEED
//         plays one game per seed and prints how far each got, to choose seeds.
//     golden_recorder search SEED TICKS
//         looks for nudges that keep the bot's firefly in the game of SEED alive for
//         TICKS ticks, with a spark pair (level 6) released on the way, and prints them
//         as a line for kGoldenGames.
//
// Each game runs as a shown game does, tick by tick (update(), then the random draws of
// the frame), in a scratch working directory with an empty "scores/": the game enters
// the empty table, so it keeps its replay "scores/replay-<seed>.dat". A player ends a
// game by pressing a key some time after the table appears; here the scene is
// deleted kEndDelay ticks after game over, which writes the tick count into the file.
//
// Every recording is then played back headless as the tests play it, and the tool
// refuses to write a manifest line unless the playback ends in the very state the
// live game ended in.

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "balls/Spark.h"
#include "input/SteeringLimit.h"
#include "render/Texture.h"
#include "replay/ReplayFile.h"
#include "shell/TimeStep.h"
#include "solo/HeadlessPlayback.h"
#include "solo/SoloMode.h"
#include "solo/StateHash.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

// How the bot plays. Found by trying a few dozen sets on a handful of seeds: the ones
// that live longest approach a ball slowly and cruise at under half speed, because a
// fast firefly outruns its own ink and enters cells where the balls' ink is thin but
// lethal.
struct BotStyle {
  float avoid = 70.0f;   // weight of the balls' ink ahead against the pull to the target
  float sharp = 2.0f;    // extra weight of a cell ahead that is nearly lethal
  float wall = 1.2f;     // weight of heading into the border
  float commit = 30.0f;  // nearer than this to its target the bot aims straight at it...
  float approach = 0.45f;  // ...at no less than this fraction of full steering
  float cruise = 0.45f;    // the fraction of full steering elsewhere
};

// For the ticks from `from` to `to` - 1 the bot turns its chosen heading by `turn`
// radians: the way `search` steers a game past a place where the plain bot dies.
struct Nudge {
  int from, to;
  float turn;
};

// Steers the live game's firefly by looking at the scene each tick: toward the nearest
// active ball, so that the firefly's red ink covers it, and away from negative ink
// ahead and from the border. It reads the scene as it stood after the previous tick,
// which is what a player sees on the screen when pressing keys.
class SteeringBot : public Controller {
 public:
  SteeringBot(BotStyle style, std::vector<Nudge> nudges)
      : style_(style), nudges_(std::move(nudges)) {}

  // The scene this bot plays in; set right after the scene is built.
  void watch(const SoloMode* scene) { scene_ = scene; }

  Steering velocity() override { return current_; }
  void poll() override {
    ++tick_;
    current_ = scene_ == nullptr ? Steering{} : steer(*scene_);
  }
  bool handleEvent(const SDL_Event&) override { return false; }

 private:
  Steering steer(const SoloMode& scene) const {
    const Firefly& f = *scene.firefly;
    const Vector2 target = huntTarget(scene, f);
    const Vector2 toTarget = unitVector(target.x - f.x, target.y - f.y);
    const float distance = length(target.x - f.x, target.y - f.y);
    Vector2 heading;
    float speed;
    if (distance < style_.commit) {
      // Close in on it, slower the nearer, so that the firefly's own ink goes ahead.
      heading = toTarget;
      speed = std::max(style_.approach, distance / style_.commit);
    } else {
      heading = bestHeading(scene, f, toTarget);
      speed = style_.cruise;
    }
    const float turn = nudgeTurn();
    if (turn != 0.0f) {
      const float c = std::cos(turn), s = std::sin(turn);
      heading = {c * heading.x - s * heading.y, s * heading.x + c * heading.y};
    }
    return {heading.x * kSteeringLimit * speed, heading.y * kSteeringLimit * speed};
  }

  float nudgeTurn() const {
    float turn = 0.0f;
    for (const Nudge& nudge : nudges_) {
      if (tick_ >= nudge.from && tick_ < nudge.to) turn = nudge.turn;
    }
    return turn;
  }

  // The best of kDirections headings: along the way to the target, clear of the
  // balls' ink ahead and not into the border.
  Vector2 bestHeading(const SoloMode& scene, const Firefly& f, Vector2 toTarget) const {
    constexpr int kDirections = 24;
    float bestScore = 0.0f;
    Vector2 best;
    for (int k = 0; k < kDirections; ++k) {
      const float angle = 2 * kPi * static_cast<float>(k) / kDirections;
      const Vector2 d{std::cos(angle), std::sin(angle)};
      const float score = (d.x * toTarget.x + d.y * toTarget.y) -
                          style_.avoid * dangerAhead(scene, f, d) - style_.wall * wallAhead(f, d);
      if (k == 0 || score > bestScore) {
        bestScore = score;
        best = d;
      }
    }
    return best;
  }

  // The nearest active ball, or the middle of the field when there is none.
  static Vector2 huntTarget(const SoloMode& scene, const Firefly& f) {
    Vector2 target{kSoloStartX, kSoloStartY};
    float best = 0.0f;
    bool found = false;
    for (const auto& ball : scene.balls) {
      if (!ball->isActive()) continue;
      const Vector2 p = ball->position();
      const float d = length(p.x - f.x, p.y - f.y);
      if (!found || d < best) {
        target = p;
        best = d;
        found = true;
      }
    }
    return target;
  }

  // Negative ink in a band ahead of the firefly along `d`, the nearer the heavier.
  float dangerAhead(const SoloMode& scene, const Firefly& f, Vector2 d) const {
    constexpr int kSteps = 8;
    constexpr float kStride = 1.5f;
    constexpr float kNearlyLethal = -0.0015f;  // half the ink that hits
    float danger = 0.0f;
    for (int s = 1; s <= kSteps; ++s) {
      const float along = kStride * static_cast<float>(s);
      for (float side : {-2.0f, 0.0f, 2.0f}) {
        const float x = f.x + along * d.x - side * d.y;
        const float y = f.y + along * d.y + side * d.x;
        const float v = scene.flow->ink.valueAt(x, y);
        if (v < 0.0f) danger -= v / static_cast<float>(s);
        if (v < kNearlyLethal) danger += style_.sharp / static_cast<float>(s);
      }
    }
    return danger;
  }

  // How far 20 units along `d` would lead into a 20-unit margin along the border.
  static float wallAhead(const Firefly& f, Vector2 d) {
    constexpr float kMargin = 20.0f;
    const float x = f.x + kMargin * d.x, y = f.y + kMargin * d.y;
    float into = 0.0f;
    if (x < kPlayLeft + kMargin) into += (kPlayLeft + kMargin - x) / kMargin;
    if (x > kPlayRight - kMargin) into += (x - kPlayRight + kMargin) / kMargin;
    if (y < kPlayBottom + kMargin) into += (kPlayBottom + kMargin - y) / kMargin;
    if (y > kPlayTop - kMargin) into += (y - kPlayTop + kMargin) / kMargin;
    return into;
  }

  BotStyle style_;
  std::vector<Nudge> nudges_;
  const SoloMode* scene_ = nullptr;  // not owned: the scene that owns this bot
  int tick_ = 0;                     // polls so far: the tick being played
  Steering current_;
};

// A game still runs this many ticks after the table appears, as a player looks at it
// before pressing a key.
constexpr int kEndDelay = 45;
// A game the bot survives for longer than this is abandoned (it would never end).
constexpr int kMaxTicks = 40000;

struct GoldenGame {
  std::uint32_t seed;
  std::vector<Nudge> nudges;
};

// The golden games. Each list of nudges was printed by `golden_recorder search`.
const std::vector<GoldenGame> kGoldenGames = {
    // Level 11, with the sparks of level 6 on the way.
    {1004,
     {{1377, 1412, 1.153f}, {1665, 1675, 0.997f}, {1690, 1710, -2.202f}, {1717, 1752, -1.710f},
      {1768, 1818, -2.308f}, {2068, 2078, 2.263f}, {2247, 2267, 2.533f}, {2261, 2311, 1.047f},
      {2374, 2394, 1.466f}, {2520, 2530, 1.451f}}},
    // A short game that ends in level 2: the one the replay tests change to see the
    // check fail.
    {1007, {}},
};

// What a live game came to.
struct GameReport {
  std::uint32_t seed = 0;
  int ticks = 0;           // the scene's life: one record per tick
  int deathTick = 0;       // 0 if the firefly never died
  int levelAtDeath = 0;    // the level number when the firefly died (or at the end)
  int removals = 0;        // balls destroyed, or sparks that vanished
  int longestChain = 0;    // the highest combo
  int sparksAt = 0;        // the tick at which the first spark pair was out, or 0
  std::int32_t score = 0;  // at game over
  std::uint64_t hash = 0;  // of the state when the scene was deleted
  bool over = false;
  std::string replay;  // the kept replay file, under the scratch directory
};

// Balls removed in the tick that took the combo from `before` to `after`, the combo
// timer from `timerBefore` to `timerAfter`: each removal sets the timer to 1.5 s, the
// first of a new chain sets the combo to 1 and every further one adds 1.
int removalsBetween(std::int32_t before, std::int32_t after, float timerBefore, float timerAfter) {
  if (timerAfter != 1.5f) return 0;  // no removal this tick: the timer only ran down
  const bool chainGoesOn = timerBefore - kTimeStep > 0.0f;
  return chainGoesOn ? after - before : after;
}

bool hasSpark(const SoloMode& scene) {
  for (const auto& ball : scene.balls) {
    if (dynamic_cast<const Spark*>(ball.get()) != nullptr) return true;
  }
  return false;
}

// Plays one live game in the current working directory, which has a "scores/", to its
// end, or (for the search, with `trial` set) only until the firefly dies or `trial`
// ticks have passed.
GameReport playLiveGame(std::uint32_t seed, const std::vector<Nudge>& nudges, int trial = 0) {
  TextureCache::setHeadless(true);
  auto bot = std::make_unique<SteeringBot>(BotStyle{}, nudges);
  SteeringBot* botView = bot.get();  // not owned: the scene's recorder owns the bot
  auto scene = std::make_unique<SoloMode>(std::move(bot), seed);
  botView->watch(scene.get());

  if (scene->seed != seed) {
    // A replay of this seed was left in the working directory, so the game took the
    // next free seed: not the game that was asked for.
    std::fprintf(stderr, "golden_recorder: seed %" PRIu32 " is taken here\n", seed);
    std::exit(1);
  }
  GameReport report;
  report.seed = seed;
  int overAt = 0;
  while (report.ticks < kMaxTicks && !(overAt > 0 && report.ticks >= overAt + kEndDelay)) {
    const std::int32_t comboBefore = scene->combo;
    const float timerBefore = scene->comboTimer;
    scene->update();
    scene->consumeDrawRandoms();
    ++report.ticks;
    report.removals += removalsBetween(comboBefore, scene->combo, timerBefore, scene->comboTimer);
    if (scene->combo > report.longestChain) report.longestChain = scene->combo;
    if (!scene->dead) report.levelAtDeath = scene->levelNumber;
    if (scene->dead && report.deathTick == 0) report.deathTick = report.ticks;
    if (report.sparksAt == 0 && hasSpark(*scene)) report.sparksAt = report.ticks;
    if (scene->isOver() && overAt == 0) overAt = report.ticks;
    if (trial > 0 && (report.deathTick > 0 || report.ticks >= trial)) break;
  }
  report.over = scene->isOver();
  report.score = scene->scoreAtGameOver;
  report.hash = hashState(*scene);
  report.replay = replayFileName(report.seed);
  scene.reset();  // the recorder writes the tick count; a game in the table keeps its file
  return report;
}

// A fresh empty working directory with its own "scores/", left and removed again.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "inkfly-golden-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("golden_recorder: mkdtemp");
      std::exit(1);
    }
    path_ = pattern;
    fs::current_path(path_);
    fs::create_directory("scores");
  }
  ~ScratchDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

 private:
  fs::path previous_;
  fs::path path_;
};

void printReport(const GameReport& r) {
  std::printf("seed %" PRIu32 ": %d ticks, died at %d in level %d, %d balls removed, "
              "longest chain %d, sparks at %d, score at game over %" PRId32 "%s\n",
              r.seed, r.ticks, r.deathTick, r.levelAtDeath, r.removals, r.longestChain,
              r.sparksAt, r.score, r.over ? "" : " (never over)");
  std::fflush(stdout);
}

int explore(std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t seed = first; seed <= last; ++seed) {
    ScratchDirectory scratch;
    printReport(playLiveGame(seed, {}));
  }
  return 0;
}

// Backtracking by replaying: when the bot dies at tick T, a nudge turning it for the
// last few ticks before T is tried, with growing windows and various turns, each time
// replaying the whole game from its start (a game is a function of its seed and
// steering, so the ticks before the nudge replay exactly). A nudge is kept when the
// bot then lives clearly longer. The goal: the firefly alive at tick `until`, with a
// spark pair released on the way. The nudges' own choices come from a generator of
// this tool, never from the game's.
int search(std::uint32_t seed, int until) {
  constexpr int kProgress = 30;  // ticks a nudge must add to the bot's life
  constexpr int kAttempts = 24;  // per death, before giving up
  constexpr int kWindows[] = {10, 20, 35, 50, 70, 100};
  std::mt19937 choices(seed);
  // Turns in whole sixteenths of a radian, from 0.375 to 2.8125: printed with four
  // decimals they are exact, so the game listed in kGoldenGames is the game found.
  std::uniform_int_distribution<int> sixteenths(6, 45);
  const auto reached = [](const GameReport& r) { return r.deathTick == 0 && r.sparksAt > 0; };
  std::vector<Nudge> nudges;
  ScratchDirectory scratch;
  GameReport best = playLiveGame(seed, nudges, until);
  printReport(best);
  while (!reached(best)) {
    // A game that lives to the end without sparks cannot be nudged toward them here.
    if (best.deathTick == 0) break;
    bool moved = false;
    for (int attempt = 0; attempt < kAttempts && !moved; ++attempt) {
      const int window = kWindows[attempt * std::size(kWindows) / kAttempts];
      const float turn =
          (choices() % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(sixteenths(choices)) / 16.0f;
      std::vector<Nudge> tried = nudges;
      tried.push_back({std::max(1, best.deathTick - window), best.deathTick, turn});
      const GameReport report = playLiveGame(seed, tried, until);
      if (reached(report) || (report.deathTick > best.deathTick + kProgress)) {
        nudges = tried;
        best = report;
        moved = true;
        std::printf("  nudge {%d, %d, %.4ff}: ", tried.back().from, tried.back().to, turn);
        printReport(report);
      }
    }
    if (!moved) {
      std::printf("no nudge gets past tick %d\n", best.deathTick);
      break;
    }
  }
  std::printf("{%" PRIu32 ", {", seed);
  for (const Nudge& n : nudges) std::printf("{%d, %d, %.4ff}, ", n.from, n.to, n.turn);
  std::printf("}},\n");
  return reached(best) ? 0 : 1;
}

int record(const fs::path& outDir) {
  fs::create_directories(outDir);
  const fs::path out = fs::absolute(outDir);
  std::ofstream manifest(out / "golden.txt");
  manifest << "# Golden replays, written by golden_recorder (see README.md).\n"
              "# file seed ticks score-at-game-over state-hash\n";
  for (const GoldenGame& game : kGoldenGames) {
    GameReport report;
    fs::path file;
    {
      ScratchDirectory scratch;
      report = playLiveGame(game.seed, game.nudges);
      printReport(report);
      if (!report.over || !fs::exists(report.replay)) {
        std::fprintf(stderr, "golden_recorder: seed %" PRIu32 " left no finished replay\n",
                     game.seed);
        return 1;
      }
      file = out / fs::path(report.replay).filename();
      fs::copy_file(report.replay, file, fs::copy_options::overwrite_existing);
    }
    const PlaybackOutcome outcome = playBackHeadless(file.string(), kDefaultMaxTicks);
    if (!outcome.result) {
      std::fprintf(stderr, "golden_recorder: %s\n", outcome.error.c_str());
      return 1;
    }
    const PlaybackResult& played = *outcome.result;
    if (played.ticks != report.ticks || played.hash != report.hash ||
        played.scoreAtGameOver != report.score) {
      std::fprintf(stderr,
                   "golden_recorder: the playback of %s does not end as the live game did "
                   "(%" PRId64 " ticks, hash %016" PRIx64 " against %d, %016" PRIx64 ")\n",
                   file.c_str(), played.ticks, played.hash, report.ticks, report.hash);
      return 1;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s %" PRIu32 " %" PRId64 " %" PRId32 " %016" PRIx64 "\n",
                  file.filename().c_str(), played.seed, played.ticks, played.scoreAtGameOver,
                  played.hash);
    manifest << line;
  }
  return manifest ? 0 : 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: golden_recorder record OUT_DIR\n"
               "       golden_recorder explore FIRST_SEED LAST_SEED\n"
               "       golden_recorder search SEED TICKS\n");
  return 2;
}

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 3 && command == "record") return record(argv[2]);
  if (argc == 4 && command == "explore") {
    return explore(static_cast<std::uint32_t>(std::stoul(argv[2])),
                   static_cast<std::uint32_t>(std::stoul(argv[3])));
  }
  if (argc == 4 && command == "search") {
    return search(static_cast<std::uint32_t>(std::stoul(argv[2])), std::stoi(argv[3]));
  }
  return usage();
}
