// The enemy sheets: one drawing function per kind, called once per animation cell.
#pragma once

#include "tools/make_content/art.h"

namespace content {

// The colours of one sheet: `body` from the colour word of its file name, `accent` a second
// colour chosen with it; `strong` marks the big or boss versions of a kind.
struct EnemyPaint {
  const Ramp* body = nullptr;
  const Ramp* accent = nullptr;
  bool strong = false;
};

using EnemyDrawer = void (*)(Canvas& cell, int frame, const EnemyPaint& paint);

// Small creatures (enemy_critters.cpp).
void DrawSlime(Canvas& c, int frame, const EnemyPaint& p);
void DrawBee(Canvas& c, int frame, const EnemyPaint& p);
void DrawBat(Canvas& c, int frame, const EnemyPaint& p);
void DrawFireball(Canvas& c, int frame, const EnemyPaint& p);
void DrawJellyfish(Canvas& c, int frame, const EnemyPaint& p);
void DrawNeedleTrap(Canvas& c, int frame, const EnemyPaint& p);
void DrawWisp(Canvas& c, int frame, const EnemyPaint& p);
void DrawWispBoss(Canvas& c, int frame, const EnemyPaint& p);
void DrawMushroom(Canvas& c, int frame, const EnemyPaint& p);
void DrawEyeball(Canvas& c, int frame, const EnemyPaint& p);
void DrawMonolith(Canvas& c, int frame, const EnemyPaint& p);
void DrawShelder(Canvas& c, int frame, const EnemyPaint& p);

// Beasts (enemy_beasts.cpp).
void DrawTurtle(Canvas& c, int frame, const EnemyPaint& p);
void DrawTurtleBoss(Canvas& c, int frame, const EnemyPaint& p);
void DrawWerewolf(Canvas& c, int frame, const EnemyPaint& p);
void DrawMole(Canvas& c, int frame, const EnemyPaint& p);
void DrawSnake(Canvas& c, int frame, const EnemyPaint& p);
void DrawCat(Canvas& c, int frame, const EnemyPaint& p);
void DrawRat(Canvas& c, int frame, const EnemyPaint& p);
void DrawLizard(Canvas& c, int frame, const EnemyPaint& p);
void DrawSkeleton(Canvas& c, int frame, const EnemyPaint& p);
void DrawCatBat(Canvas& c, int frame, const EnemyPaint& p);

// Bosses and spirits (enemy_bosses.cpp).
void DrawButterfly(Canvas& c, int frame, const EnemyPaint& p);
void DrawGuardian(Canvas& c, int frame, const EnemyPaint& p);
void DrawShadow(Canvas& c, int frame, const EnemyPaint& p);
void DrawWitch(Canvas& c, int frame, const EnemyPaint& p);
void DrawTallWitch(Canvas& c, int frame, const EnemyPaint& p);
void DrawDragonHead(Canvas& c, int frame, const EnemyPaint& p);
void DrawShower(Canvas& c, int frame, const EnemyPaint& p);

}  // namespace content
