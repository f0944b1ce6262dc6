// The magic sword's hit test: enemies in the sword box during the swing's hit window, and enemy
// bullets cut (and, with ReflectSword, sent back as shots).
#pragma once

#include "player/weapon_hits.h"

constexpr int kSwordWeaponClass = 7;

// The sword box of the current swing and facing, map pixels, edges inclusive.
HitBox SwordBox();
// Once per play frame between the shot pass and the bullet pass; acts only while a swing is in
// its hit window (pose steps 1-3).
void SwordHitTest();
// 1 when the sword at its current level cuts bullets of that colour (0, 3, 6, 9).
int SwordCutsColour(int colour);
