// Records the golden replays: live one-player games played by a small steering bot,
// without a window, through the game's own recorder.
//
//     golden_recorder record OUT_DIR
//         plays the games listed in kGoldenGames below, copies each kept replay file
//         into OUT_DIR and writes OUT_DIR/golden.txt, the manifest the replay tests
//         read (file, seed, ticks, score at game over, state hash), and
//         OUT_DIR/stats.txt, the statistics of each game's playback.
//     golden_recorder explore FIRST_SEED LAST_SEED [PLAN]
//         plays one game per seed and prints how far each got, to choose seeds.
//     golden_recorder search SEED TICKS [PLAN [NUDGES]]
//         looks for nudges that keep the bot's firefly in the game of SEED alive for
//         TICKS ticks (or until the plan's goal is met), without killing a ball the
//         plan means to leave alone, and prints them as a line for kGoldenGames.
//     golden_recorder play SEED PLAN GIVE_UP_TICK [NUDGES]
//         plays one game as `record` would and prints how far it got and what it went
//         through, to try a search's nudges before listing the game.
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

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/base/SteeringLimit.h"
#include "game/base/TimeStep.h"
#include "game/base/Trig.h"
#include "game/replay/ReplayFile.h"
#include "game/solo/GameStats.h"
#include "game/solo/HeadlessPlayback.h"
#include "game/solo/SoloMode.h"
#include "game/solo/StateHash.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

// How the bot plays. Found by trying a few dozen sets on a handful of seeds: the ones
// that live longest approach a ball slowly and cruise at under half speed, because a
// fast firefly outruns its own ink and enters cells where the balls' ink is thin but
// lethal.
struct BotStyle {
  float avoid = 70.0f;     // weight of the balls' ink ahead against the pull to the target
  float sharp = 2.0f;      // extra weight of a cell ahead that is nearly lethal
  float wall = 1.2f;       // weight of heading into the border
  float commit = 30.0f;    // nearer than this to its target the bot aims straight at it...
  float approach = 0.45f;  // ...at no less than this fraction of full steering
  float cruise = 0.45f;    // the fraction of full steering elsewhere
};

// For the ticks from `from` to `to` - 1 the bot turns its chosen heading by `turn`
// radians: the way `search` steers a game past a place where the plain bot dies.
struct Nudge {
  int from, to;
  float turn;
};

// What the bot is out to show in one game.
struct Plan {
  // Ticks a ball must have been active before the bot hunts it, by level number
  // (index 12: past the last level). Until then the bot keeps away from it, so that
  // balls of each kind live long enough to show what they do. On a level with
  // patience a vortex is never hunted (it ends its own cycle) and sparks are left to
  // meet.
  std::array<int, 13> patience{};
  // The fraction of full steering at which the bot keeps away from the balls it leaves
  // alone, by level number; 0: its cruising speed.
  std::array<float, 13> flight{};
  // From this tick on the bot heads straight into the nearest ball's ink, so that a
  // game it would survive for very long ends; 0: never.
  int giveUpAt = 0;
  // For the search: the game has got what it is for once a ball of this kind has been
  // active this many ticks; 0: only the search's tick count counts.
  BallKind goalKind = BallKind::kMetal;
  int goalAge = 0;
};

// Steers the live game's firefly by looking at the scene each tick: toward the nearest
// active ball it hunts, so that the firefly's red ink covers it, away from the balls
// it leaves alone, and away from negative ink ahead and from the border. It reads the
// scene as it stood after the previous tick, which is what a player sees on the
// screen when pressing keys.
class SteeringBot : public Controller {
 public:
  SteeringBot(BotStyle style, Plan plan, std::vector<Nudge> nudges)
      : style_(style), plan_(plan), nudges_(std::move(nudges)) {}

  // The scene this bot plays in; set right after the scene is built.
  void watch(const SoloMode* scene) { scene_ = scene; }
  // The search changes the nudges of a game in progress; those of past ticks stay as
  // they were played.
  void setNudges(std::vector<Nudge> nudges) { nudges_ = std::move(nudges); }

  Steering velocity() override { return current_; }
  void poll() override {
    ++tick_;
    current_ = scene_ == nullptr ? Steering{} : steer(*scene_);
  }

 private:
  Steering steer(const SoloMode& scene) const {
    const Firefly& f = *scene.firefly;
    if (plan_.giveUpAt > 0 && tick_ >= plan_.giveUpAt) return intoTheBalls(scene, f);
    // Hunting nothing, a patient bot keeps away from the balls; the plain one waits
    // in the middle of the field.
    const bool patient = patienceNow(scene) > 0;
    std::optional<Vector2> prey = huntTarget(scene, f);
    if (!prey && !patient) prey = Vector2{kSoloStartX, kSoloStartY};
    const Vector2 target = prey ? *prey : refuge(scene, f);
    const Vector2 toTarget = unitVector(target.x - f.x, target.y - f.y);
    const float distance = length(target.x - f.x, target.y - f.y);
    Vector2 heading;
    float speed;
    if (prey && distance < style_.commit) {
      // Close in on it, slower the nearer, so that the firefly's own ink goes ahead.
      heading = toTarget;
      speed = std::max(style_.approach, distance / style_.commit);
    } else {
      heading = bestHeading(scene, f, toTarget);
      const float flight =
          plan_.flight[static_cast<std::size_t>(std::clamp(scene.levelNumber, 1, 12))];
      speed = !prey && flight > 0.0f ? flight : style_.cruise;
    }
    const float turn = nudgeTurn();
    if (turn != 0.0f) {
      const float c = trig::cos(turn), s = trig::sin(turn);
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
      const Vector2 d{trig::cos(angle), trig::sin(angle)};
      const float score = (d.x * toTarget.x + d.y * toTarget.y) -
                          style_.avoid * dangerAhead(scene, f, d) - style_.wall * wallAhead(f, d);
      if (k == 0 || score > bestScore) {
        bestScore = score;
        best = d;
      }
    }
    return best;
  }

  // The nearest active ball the bot hunts now; none when it hunts none.
  std::optional<Vector2> huntTarget(const SoloMode& scene, const Firefly& f) const {
    std::optional<Vector2> target;
    float best = 0.0f;
    for (const auto& ball : scene.balls) {
      if (!ball->isActive() || !hunts(scene, *ball)) continue;
      const Vector2 p = ball->position();
      const float d = length(p.x - f.x, p.y - f.y);
      if (!target || d < best) {
        target = p;
        best = d;
      }
    }
    return target;
  }

  int patienceNow(const SoloMode& scene) const {
    return plan_.patience[static_cast<std::size_t>(std::clamp(scene.levelNumber, 1, 12))];
  }

  bool hunts(const SoloMode& scene, const Ball& ball) const {
    const int patience = patienceNow(scene);
    if (patience == 0) return true;
    const BallKind kind = ballKind(ball);
    if (kind == BallKind::kVortex || kind == BallKind::kSpark) return false;
    return ball.age() >= static_cast<float>(patience) * kTimeStep;
  }

  // Where to go while hunting nothing: away from the active balls, the nearer the
  // stronger, and back toward the middle of the field when far from it.
  static Vector2 refuge(const SoloMode& scene, const Firefly& f) {
    float ax = 0.0f, ay = 0.0f;
    for (const auto& ball : scene.balls) {
      if (!ball->isActive()) continue;
      const Vector2 p = ball->position();
      const float dx = f.x - p.x, dy = f.y - p.y;
      const float d2 = std::max(dx * dx + dy * dy, 1.0f);
      ax += dx / d2;
      ay += dy / d2;
    }
    const Vector2 away = unitVector(ax, ay);
    const Vector2 home = unitVector(kSoloStartX - f.x, kSoloStartY - f.y);
    const float homeWeight = std::min(length(kSoloStartX - f.x, kSoloStartY - f.y) / 100.0f, 1.0f);
    return {f.x + 20.0f * (away.x + homeWeight * home.x),
            f.y + 20.0f * (away.y + homeWeight * home.y)};
  }

  // Full speed at the nearest active ball, whatever ink lies in the way.
  static Steering intoTheBalls(const SoloMode& scene, const Firefly& f) {
    std::optional<Vector2> nearest;
    float best = 0.0f;
    for (const auto& ball : scene.balls) {
      const Vector2 p = ball->position();
      const float d = length(p.x - f.x, p.y - f.y);
      if (!nearest || d < best) {
        nearest = p;
        best = d;
      }
    }
    if (!nearest) return {};
    const Vector2 n = unitVector(nearest->x - f.x, nearest->y - f.y);
    return {n.x * kSteeringLimit, n.y * kSteeringLimit};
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
  Plan plan_;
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

// Plans by name, for the command line and the list of golden games.
Plan namedPlan(const std::string& name) {
  Plan plan;
  if (name == "plain") return plan;
  if (name == "patient") {
    // Every ball lives over 300 ticks before it is hunted, up to level 10; level 11
    // is played plainly.
    for (int level = 1; level <= 10; ++level) plan.patience[level] = 320;
    return plan;
  }
  if (name == "showcase" || name == "showcase-meet") {
    // One ball at a time lives over 300 ticks: the metal ball of level 1, the spin
    // ball of level 3, the rocket of level 4, the horn and rocket of level 7, the
    // vortex of level 8 (its whole cycle). With "-meet" the spark pair of level 6 is
    // left alone to meet.
    for (int level : {1, 3, 4, 7, 8}) plan.patience[level] = 320;
    if (name == "showcase-meet") plan.patience[6] = 320;
    return plan;
  }
  if (name == "rocket" || name == "rocket-flight") {
    // The showcase, searched until the rocket of level 4 has lived 310 ticks; with
    // "-flight" the bot keeps away from it at full speed.
    plan = namedPlan("showcase");
    if (name == "rocket-flight") plan.flight[4] = 1.0f;
    plan.goalKind = BallKind::kRocket;
    plan.goalAge = 310;
    return plan;
  }
  std::fprintf(stderr,
               "golden_recorder: no plan called %s (plain, patient, showcase, "
               "showcase-meet, rocket, rocket-flight)\n",
               name.c_str());
  std::exit(2);
}

struct GoldenGame {
  std::uint32_t seed;
  const char* plan;  // a name for namedPlan()
  int giveUpAt;      // Plan::giveUpAt
  std::vector<Nudge> nudges;
};

// The golden games. Each list of nudges was printed by `golden_recorder search`, and
// the give-up tick of the long game chosen with `golden_recorder play`.
const std::vector<GoldenGame> kGoldenGames = {
    // The long game: the metal, spin, horn and vortex balls each live over 300 ticks on
    // their own levels, the vortex through its whole cycle, and the sparks of level 6
    // meet. On level 11, alive past tick 6,000, the bot gives up at tick 6,350 and
    // heads into the balls: on the way it defuses a spark pair and makes a combo of 7.
    {1000,
     "showcase-meet",
     6350,
     {{1485, 1585, 2.7500f},  {1691, 1711, 2.6250f},  {1724, 1824, 2.5000f},
      {1919, 1969, -2.3750f}, {1990, 2025, -0.6875f}, {2020, 2120, -2.5625f},
      {2310, 2330, -1.0625f}, {2462, 2472, 2.3125f},  {2505, 2555, -1.8125f},
      {2934, 2944, 2.5000f},  {3119, 3129, 1.9375f},  {3354, 3364, 0.9375f},
      {3525, 3535, -2.2500f}, {3441, 3541, -2.7500f}, {3585, 3605, 0.5625f},
      {3587, 3637, -2.6250f}, {3674, 3694, -2.3750f}, {3773, 3783, -1.9375f},
      {4142, 4242, -1.9375f}, {4260, 4330, 2.6250f},  {4354, 4424, 1.3750f},
      {4427, 4527, 1.7500f},  {4587, 4622, -0.4375f}, {4645, 4695, -1.0625f},
      {4728, 4778, -1.2500f}, {4845, 4880, 1.0000f},  {5813, 5823, -1.8750f},
      {6001, 6021, 0.8125f},  {6138, 6148, 0.6250f},  {6308, 6328, -2.6250f},
      {6296, 6331, 0.5625f}}},
    // The rocket game: the rocket of level 4, kept away from at full speed, lives over
    // 300 ticks and turns the short way across pi three times; the firefly dies on
    // level 5.
    {1012,
     "rocket-flight",
     0,
     {{840, 910, -2.5625f}, {1279, 1299, 2.1875f}, {1225, 1325, 1.8125f}}},
    // A short game that ends in level 2: the one the replay tests change to see the
    // check fail, and play in the table checks.
    {1007, "plain", 0, {}},
    // A short patient game in which two balls touch and link (`golden_recorder explore`
    // found it among seeds 1041 to 1100); links are rare, and the long game has none.
    {1061, "patient", 0, {}},
};

// What a live game came to.
struct GameReport {
  std::uint32_t seed = 0;
  int ticks = 0;           // the scene's life: one record per tick
  GameStats stats;         // as the scene counted them
  std::int32_t score = 0;  // at game over
  std::uint64_t hash = 0;  // of the state when the scene was deleted
  bool over = false;
  std::string replay;  // the kept replay file, under the scratch directory
};

// Plays one live game in the current working directory, which has a "scores/", to its
// end, or (for the search, with `trial` set) only until the firefly dies or `trial`
// ticks have passed.
GameReport playLiveGame(std::uint32_t seed, const Plan& plan, const std::vector<Nudge>& nudges,
                        int trial = 0) {
  auto bot = std::make_unique<SteeringBot>(BotStyle{}, plan, nudges);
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
    scene->update();
    ++report.ticks;
    if (scene->isOver() && overAt == 0) overAt = report.ticks;
    if (trial > 0 && (scene->dead || report.ticks >= trial)) break;
  }
  report.stats = scene->stats;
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
  const GameStats& s = r.stats;
  std::printf("seed %" PRIu32 ": %d ticks, hit at %" PRId64
              " on level %d, highest level %d, "
              "score at game over %" PRId32 "%s\n",
              r.seed, r.ticks, s.hitTick, s.levelAtHit, s.highestLevel, r.score,
              r.over ? "" : " (never over)");
  std::printf("  longest active:");
  for (int k = 0; k < kBallKinds; ++k) {
    std::printf(" %s %d", kindName(static_cast<BallKind>(k)), s.longestActive[k]);
  }
  std::printf("; vortex cycles %d, sparks met %d defused %d, links %d, across pi %d, combo %d\n",
              s.vortexCyclesEnded, s.sparkPairsMet, s.sparkPairsDefused, s.linksMade,
              s.rocketTurnsAcrossPi, s.highestCombo);
  std::fflush(stdout);
}

// One game as `record` would play it, reported and thrown away: to try a plan, a
// give-up tick or a list of nudges before putting them into kGoldenGames.
int play(std::uint32_t seed, Plan plan, int giveUpAt, const std::vector<Nudge>& nudges) {
  plan.giveUpAt = giveUpAt;
  ScratchDirectory scratch;
  printReport(playLiveGame(seed, plan, nudges));
  return 0;
}

int explore(std::uint32_t first, std::uint32_t last, const Plan& plan) {
  for (std::uint32_t seed = first; seed <= last; ++seed) {
    ScratchDirectory scratch;
    printReport(playLiveGame(seed, plan, {}));
  }
  return 0;
}

// A live game being played by the bot, one tick at a time.
// A plan's patience from which the balls of its level must live that long: the
// search treats the kill of a younger one as a failure, like a death.
constexpr int kLongLife = 300;

struct LiveGame {
  std::unique_ptr<SoloMode> scene;
  SteeringBot* bot = nullptr;  // not owned: the scene's recorder owns it
  Plan plan;
  int ticks = 0;
  // The tick in which the player's ink killed a ball the plan meant to leave alone
  // (younger than its level's patience); 0 while none has been.
  int spoiled = 0;

  LiveGame(std::uint32_t seed, const Plan& p, const std::vector<Nudge>& nudges) : plan(p) {
    auto owned = std::make_unique<SteeringBot>(BotStyle{}, plan, nudges);
    bot = owned.get();
    scene = std::make_unique<SoloMode>(std::move(owned), seed);
    bot->watch(scene.get());
  }

  void tick() {
    const int patience =
        plan.patience[static_cast<std::size_t>(std::clamp(scene->levelNumber, 1, 12))];
    struct Seen {
      const Ball* ball;
      float age;
    };
    std::vector<Seen> before;
    if (patience > 0) {
      for (const auto& ball : scene->balls) before.push_back({ball.get(), ball->age()});
    }
    const int killsBefore = kills();
    scene->update();
    ++ticks;
    // Only the long lives the plan asks for are kept to; shorter patience just spares.
    if (patience < kLongLife || kills() == killsBefore || spoiled != 0) return;
    // A ball gone (or replaced by a new one at its address) that was still young.
    for (const Seen& seen : before) {
      const auto still = std::find_if(scene->balls.begin(), scene->balls.end(),
                                      [&seen](const auto& b) { return b.get() == seen.ball; });
      const bool gone = still == scene->balls.end() || (*still)->age() < seen.age;
      if (gone && seen.age < static_cast<float>(patience) * kTimeStep) spoiled = ticks;
    }
  }

  bool goalMet() const {
    return plan.goalAge > 0 &&
           scene->stats.longestActive[static_cast<std::size_t>(plan.goalKind)] >= plan.goalAge;
  }

  int kills() const {
    int n = 0;
    for (std::int32_t k : scene->stats.killed) n += k;
    return n;
  }

  // Plays on until `until` ticks have passed, or the firefly dies or the plan is
  // spoiled; the tick of whichever came first, or 0.
  int playTo(int until) {
    while (ticks < until && !scene->dead && spoiled == 0 && !goalMet()) tick();
    if (spoiled != 0) return spoiled;
    return scene->dead ? ticks : 0;
  }
};

// How a probe ended: the tick at which the firefly died or the plan was spoiled (0 if
// neither happened), which of the two, and on which level.
struct Failure {
  int tick = 0;
  bool spoiled = false;
  int level = 0;
};

// Plays `game` on, in a forked copy of this process, with `nudges` until tick `until`,
// the firefly's death or the plan spoiled. The game itself stays where it is: the copy
// is thrown away, with whatever it wrote to the scratch recording.
Failure probe(LiveGame& game, const std::vector<Nudge>& nudges, int until) {
  std::fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("golden_recorder: pipe");
    std::exit(1);
  }
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("golden_recorder: fork");
    std::exit(1);
  }
  if (pid == 0) {
    close(fds[0]);
    game.bot->setNudges(nudges);
    Failure failure;
    failure.tick = game.playTo(until);
    failure.spoiled = game.spoiled != 0;
    failure.level = game.scene->levelNumber;
    const ssize_t written = write(fds[1], &failure, sizeof failure);
    _exit(written == sizeof failure ? 0 : 1);
  }
  close(fds[1]);
  Failure failure;
  const ssize_t got = read(fds[0], &failure, sizeof failure);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != sizeof failure) {
    std::fprintf(stderr, "golden_recorder: a probe failed\n");
    std::exit(1);
  }
  return failure;
}

// Finds nudges that keep the bot's firefly alive for `until` ticks. The game is played
// forward in steps; before each step a forked copy plays on for kHorizon ticks. If the
// copy dies at tick D, nudges turning the bot for a window of ticks before D (not
// before the game's present tick) are tried, each in a forked copy, until one lives
// through the horizon, or clearly longer. A game is a function of its seed and
// steering, so the nudges found play the same game again in `record`. When nothing
// helps, the game is replayed from its start to a tick further back (further each time
// the same failure comes back, as it does when its cause lies earlier). The nudges' own
// choices come from a generator of this tool, never from the game's.
int search(std::uint32_t seed, int until, const Plan& plan, std::vector<Nudge> nudges) {
  constexpr int kHorizon = 240;  // ticks a probe looks ahead
  constexpr int kStep = 60;      // ticks the game moves on after a probe that lived
  constexpr int kProgress = 30;  // ticks a nudge must add to the bot's life
  constexpr int kAttempts = 24;  // per death, before backing up
  constexpr int kBackUp = 150;   // ticks to go back when no nudge helps
  constexpr int kWindows[] = {10, 20, 35, 50, 70, 100};
  std::mt19937 choices(seed);
  // Turns in whole sixteenths of a radian, from 0.375 to 2.8125: printed with four
  // decimals they are exact, so the game listed in kGoldenGames is the game found.
  std::uniform_int_distribution<int> sixteenths(6, 45);
  ScratchDirectory scratch;
  auto game = std::make_unique<LiveGame>(seed, plan, nudges);
  int backUps = 0;
  int lastFailure = 0, repeats = 0;  // the same failure again backs up further each time
  while (game->ticks < until && !game->goalMet()) {
    const int horizon = std::min(until, game->ticks + kHorizon);
    const Failure failure = probe(*game, nudges, horizon);
    const int death = failure.tick;
    if (death == 0) {
      game->playTo(std::min(horizon, game->ticks + kStep));
      continue;
    }
    bool moved = false;
    for (int attempt = 0; attempt < kAttempts && !moved; ++attempt) {
      const int window = kWindows[attempt * std::size(kWindows) / kAttempts];
      const int from = std::max({1, death - window, game->ticks + 1});
      if (from >= death) break;
      const float turn =
          (choices() % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(sixteenths(choices)) / 16.0f;
      std::vector<Nudge> tried = nudges;
      tried.push_back({from, death, turn});
      const int after = probe(*game, tried, horizon).tick;
      if (after == 0 || after > death + kProgress) {
        nudges = tried;
        game->bot->setNudges(nudges);
        moved = true;
        std::printf("  nudge {%d, %d, %.4ff}: %s %d\n", from, death, turn,
                    after == 0 ? "alive at" : "dies at", after == 0 ? horizon : after);
      }
    }
    if (moved) continue;
    // Back up: replay from the start to an earlier tick, dropping the nudges that
    // start after it, so that they can be chosen anew.
    if (++backUps > 40 || game->ticks <= 1) {
      std::printf("no nudge gets past tick %d\n", death);
      break;
    }
    repeats = death == lastFailure ? repeats + 1 : 0;
    lastFailure = death;
    const int back = std::max(1, game->ticks - kBackUp * (1 + repeats));
    std::erase_if(nudges, [back](const Nudge& n) { return n.from > back; });
    std::printf("  backing up from %d to %d (%s at %d on level %d)\n", game->ticks, back,
                failure.spoiled ? "spoiled" : "death", death, failure.level);
    game.reset();
    {
      std::error_code ignored;
      fs::remove(replayFileName(seed), ignored);  // the seed must be free again
    }
    game = std::make_unique<LiveGame>(seed, plan, nudges);
    if (game->playTo(back) != 0) {
      std::printf("the game with these nudges dies before tick %d\n", back);
      break;
    }
  }
  const bool alive = (game->ticks >= until || game->goalMet()) && !game->scene->dead;
  std::printf("%s at tick %d, level %d\n", alive ? "alive" : "dead", game->ticks,
              game->scene->levelNumber);
  std::printf("{%" PRIu32 ", {", seed);
  for (const Nudge& n : nudges) std::printf("{%d, %d, %.4ff}, ", n.from, n.to, n.turn);
  std::printf("}},\n");
  return alive ? 0 : 1;
}

int record(const fs::path& outDir) {
  fs::create_directories(outDir);
  const fs::path out = fs::absolute(outDir);
  std::ofstream manifest(out / "golden.txt");
  manifest << "# Golden replays, written by golden_recorder (see README.md).\n"
              "# file seed ticks score-at-game-over state-hash\n";
  std::ofstream statistics(out / "stats.txt");
  statistics << "# What each golden game goes through, as `replay_runner --stats` prints it;\n"
                "# written by golden_recorder with golden.txt, checked by the replay tests.\n";
  for (const GoldenGame& game : kGoldenGames) {
    Plan plan = namedPlan(game.plan);
    plan.giveUpAt = game.giveUpAt;
    GameReport report;
    fs::path file;
    {
      ScratchDirectory scratch;
      report = playLiveGame(game.seed, plan, game.nudges);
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
    statistics << "\n" << file.filename().string() << "\n" << formatStats(played.stats);
  }
  return manifest && statistics ? 0 : 1;
}

// "{from, to, turn}, ..." as search prints them, to go on from a search's result.
std::vector<Nudge> parseNudges(const char* text) {
  std::vector<Nudge> nudges;
  Nudge n{};
  int used = 0;
  while (std::sscanf(text, " {%d, %d, %ff}, %n", &n.from, &n.to, &n.turn, &used) == 3 && used > 0) {
    nudges.push_back(n);
    text += used;
    used = 0;
  }
  return nudges;
}

int usage() {
  std::fprintf(stderr,
               "usage: golden_recorder record OUT_DIR\n"
               "       golden_recorder explore FIRST_SEED LAST_SEED [PLAN]\n"
               "       golden_recorder search SEED TICKS [PLAN [NUDGES]]\n"
               "       golden_recorder play SEED PLAN GIVE_UP_TICK [NUDGES]\n"
               "PLAN: plain (the default), patient, showcase, showcase-meet, rocket or\n"
               "      rocket-flight\n");
  return 2;
}

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 3 && command == "record") return record(argv[2]);
  if ((argc == 4 || argc == 5) && command == "explore") {
    return explore(static_cast<std::uint32_t>(std::stoul(argv[2])),
                   static_cast<std::uint32_t>(std::stoul(argv[3])),
                   namedPlan(argc == 5 ? argv[4] : "plain"));
  }
  if (argc >= 5 && argc <= 6 && command == "play") {
    return play(static_cast<std::uint32_t>(std::stoul(argv[2])), namedPlan(argv[3]),
                std::stoi(argv[4]), argc == 6 ? parseNudges(argv[5]) : std::vector<Nudge>{});
  }
  if (argc >= 4 && argc <= 6 && command == "search") {
    return search(static_cast<std::uint32_t>(std::stoul(argv[2])), std::stoi(argv[3]),
                  namedPlan(argc >= 5 ? argv[4] : "plain"),
                  argc == 6 ? parseNudges(argv[5]) : std::vector<Nudge>{});
  }
  return usage();
}
