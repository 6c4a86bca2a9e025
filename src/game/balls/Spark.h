#pragma once

#include <array>
#include <memory>
#include <utility>

#include "game/balls/Ball.h"

namespace inkfly {

// One of a pair of linked sparks, shown as a crackle of random yellowish lines. Each
// spark stirs the flow toward its partner and rides it, so the two are pulled
// together; if they meet they set off a ring of the balls' ink and vanish without
// score. Destroying one spark with positive ink defuses the pair: it scores 5 and its
// partner, left alone, vanishes at its next check without score.
//
// The partner references always point at each other or are both cleared.
class Spark : public Ball {
 public:
  // Two sparks at (x, y) and (qx, qy), each the other's partner.
  static std::pair<std::unique_ptr<Spark>, std::unique_ptr<Spark>> makePair(float x, float y,
                                                                            float qx, float qy);

  Spark(float x, float y);
  // Leaves its partner alone: clears the partner's reference.
  ~Spark() override;

  void update(SoloMode& scene) override;
  // True after the meeting, when left without a partner, or by the ink kill test.
  bool isDestroyed(SoloMode& scene) override;
  // True only for the player's kill: not met and still paired.
  bool burstsOnDeath() const override;
  int points() const override;
  // Any ball but its partner is accepted; touching its partner is the meeting, which
  // is refused.
  bool acceptLink(Ball& other, const Link& link, SoloMode& scene) override;

  // The crackle of the frame about to be shown: 16 draws of the game's generator, one
  // vertex angle each in order, kept in crackleAngles for the drawing to read. The
  // game makes them at the end of every tick for every active spark, so a game draws
  // the same numbers whether it is shown or not.
  void crackle();

  Spark* partner = nullptr;  // not owned: the other spark of the pair, in the same ball list
  bool met = false;          // has met its partner and released the blast
  // The vertex angles of its crackle for this frame, in radians; (0, ...) until the
  // first tick it is active.
  std::array<float, 16> crackleAngles{};

 private:
  // Releases the white ring of the balls' ink at this spark and unpairs both.
  void meet(SoloMode& scene);
};

}  // namespace inkfly
