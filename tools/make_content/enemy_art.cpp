// The table of enemy sheets: file name, cells, cell size, drawing and colours. Every sheet is
// one row of cells; the colour word of the file name picks the creature's colour.
#include "tools/make_content/enemy_art.h"

#include <string>

#include "tools/make_content/pack.h"

namespace content {
namespace {

// One row of the table below: everything needed to draw and save one picture file.
struct EnemySheet {
  const char* file;  // under data\, as the game names it
  // Number of animation cells, laid left to right in a single row; for every drawer but DrawShower
  // the sheet is cells * cellWidth pixels wide and cellHeight tall.
  int cells;
  int cellWidth;
  int cellHeight;
  // Called once per cell with the cell index; a null drawer gives a blank sheet of the full size.
  EnemyDrawer draw;
  // Palette names handed to Pal() in DrawSheet; `body` becomes EnemyPaint::body and `accent`
  // EnemyPaint::accent.
  const char* body;
  const char* accent;
  // Copied into EnemyPaint::strong. Of the drawers shown, only DrawTurtleBoss and DrawTallWitch
  // read it, so on the other kinds it changes nothing in the picture.
  bool strong;
};

// The falling shower is cut both as 32-wide cells and, by the alternative catalogue, as 38-wide
// ones, so its sheet is drawn whole and wide enough for both.
constexpr int kShowerSheetWidth = 114;

// AddEnemyJobs adds one job per row, in this order. For the shower row, `cells` and `cellWidth`
// are not used by DrawSheet, since that sheet is drawn whole at kShowerSheetWidth; 3 cells of 38
// give 114, while 3 cells of 32 would give only 96.
const EnemySheet kSheets[] = {
    {"enemy_スライム_青.png", 5, 64, 64, DrawSlime, "blue", "cyan", false},
    {"enemy_スライム_緑.png", 5, 64, 64, DrawSlime, "green", "yellow", false},
    {"enemy_スライム_赤.png", 5, 64, 64, DrawSlime, "red", "orange", false},
    {"enemy_スライム_金.png", 5, 64, 64, DrawSlime, "gold", "yellow", false},
    {"enemy_スライムボス.png", 5, 64, 64, DrawSlime, "blue", "gold", true},
    {"enemy_スライム_黒.png", 5, 64, 64, DrawSlime, "black", "red", false},
    {"enemy_スライム_紫.png", 5, 64, 64, DrawSlime, "purple", "pink", false},
    {"enemy_スライムボス_赤.png", 5, 64, 64, DrawSlime, "red", "black", true},
    {"enemy_ビー_黄.png", 2, 32, 32, DrawBee, "yellow", "black", false},
    {"enemy_ビー_赤.png", 2, 32, 32, DrawBee, "red", "black", false},
    {"enemy_ビー_青.png", 2, 32, 32, DrawBee, "blue", "black", false},
    {"enemy_ビー_黒.png", 2, 32, 32, DrawBee, "black", "purple", true},
    {"enemy_シェルダー_緑.png", 4, 64, 64, DrawShelder, "green", "sand", false},
    {"enemy_シェルダー_赤.png", 4, 64, 64, DrawShelder, "red", "sand", false},
    {"enemy_シェルダー_青.png", 4, 64, 64, DrawShelder, "blue", "sand", false},
    {"enemy_シェルダー_白.png", 4, 64, 64, DrawShelder, "white", "pink", true},
    {"enemy_タートル_緑.png", 5, 64, 32, DrawTurtle, "green", "moss", false},
    {"enemy_タートル_赤.png", 5, 64, 32, DrawTurtle, "red", "moss", false},
    {"enemy_タートル_青.png", 5, 64, 32, DrawTurtle, "blue", "moss", false},
    {"enemy_タートルボス.png", 5, 96, 64, DrawTurtleBoss, "green", "gold", false},
    {"enemy_タートルボスR.png", 5, 96, 64, DrawTurtleBoss, "black", "red", true},
    {"enemy_クラゲ_青.png", 5, 32, 64, DrawJellyfish, "blue", "cyan", false},
    {"enemy_クラゲ_赤.png", 5, 32, 64, DrawJellyfish, "red", "pink", false},
    {"enemy_ガーディアン_水.png", 5, 96, 96, DrawGuardian, "water", "cyan", false},
    {"enemy_ガーディアン_土.png", 5, 96, 96, DrawGuardian, "earth", "gold", false},
    {"enemy_ガーディアン_風.png", 5, 96, 96, DrawGuardian, "wind", "white", false},
    {"enemy_ガーディアン_火.png", 5, 96, 96, DrawGuardian, "fire", "yellow", false},
    {"enemy_ワーウルフ_茶.png", 5, 64, 64, DrawWerewolf, "brown", "bone", false},
    {"enemy_ワーウルフ_青.png", 5, 64, 64, DrawWerewolf, "blue", "bone", false},
    {"enemy_ワーウルフ_赤.png", 5, 64, 64, DrawWerewolf, "red", "bone", false},
    {"enemy_モグラ_青.png", 4, 64, 64, DrawMole, "blue", "pink", false},
    {"enemy_モグラ_茶.png", 4, 64, 64, DrawMole, "brown", "pink", false},
    {"enemy_モグラ_緑.png", 4, 64, 64, DrawMole, "green", "pink", false},
    {"enemy_バット_灰.png", 3, 32, 32, DrawBat, "grey", "red", false},
    {"enemy_バット_青.png", 3, 32, 32, DrawBat, "blue", "yellow", false},
    {"enemy_バット_茶.png", 3, 32, 32, DrawBat, "brown", "red", false},
    {"enemy_バタフライ.png", 5, 64, 64, DrawButterfly, "pink", "gold", false},
    {"enemy_バタフライR.png", 5, 64, 64, DrawButterfly, "violet", "red", true},
    {"enemy_スネーク_青.png", 3, 64, 64, DrawSnake, "blue", "yellow", false},
    {"enemy_スネーク_茶.png", 3, 64, 64, DrawSnake, "brown", "sand", false},
    {"enemy_スネーク_紫.png", 3, 64, 64, DrawSnake, "purple", "pink", false},
    {"enemy_モノリス_赤.png", 6, 64, 64, DrawMonolith, "red", "stone", false},
    {"enemy_モノリス_緑.png", 6, 64, 64, DrawMonolith, "green", "stone", false},
    {"enemy_モノリス_青.png", 6, 64, 64, DrawMonolith, "blue", "stone", false},
    {"enemy_キャット_茶.png", 5, 64, 32, DrawCat, "brown", "bone", false},
    {"enemy_キャット_青.png", 5, 64, 32, DrawCat, "blue", "white", false},
    {"enemy_ウィッチ2.png", 9, 64, 96, DrawTallWitch, "violet", "gold", false},
    {"enemy_ウィッチ2R.png", 9, 64, 96, DrawTallWitch, "red", "black", true},
    {"enemy_スケルトン_白.png", 5, 64, 64, DrawSkeleton, "bone", "cyan", false},
    {"enemy_スケルトン_青.png", 5, 64, 64, DrawSkeleton, "ice", "blue", false},
    {"enemy_スケルトン_赤.png", 5, 64, 64, DrawSkeleton, "flesh", "red", false},
    {"enemy_リザード_青.png", 4, 64, 64, DrawLizard, "blue", "sand", false},
    {"enemy_リザード_黄.png", 4, 64, 64, DrawLizard, "yellow", "bone", false},
    {"enemy_リザード_紫.png", 4, 64, 64, DrawLizard, "purple", "sand", false},
    {"enemy_目玉_紫.png", 3, 64, 64, DrawEyeball, "purple", "red", false},
    {"enemy_目玉_青.png", 3, 64, 64, DrawEyeball, "blue", "cyan", false},
    {"enemy_シャドウ.png", 8, 64, 64, DrawShadow, "shadow", "yellow", false},
    {"enemy_シャドウR.png", 8, 64, 64, DrawShadow, "black", "red", true},
    {"enemy_ウィスプ_緑.png", 2, 64, 64, DrawWisp, "green", "yellow", false},
    {"enemy_ウィスプ_赤.png", 2, 64, 64, DrawWisp, "red", "yellow", false},
    {"enemy_ウィスプ_青.png", 2, 64, 64, DrawWisp, "blue", "white", false},
    {"enemy_ウィスプボス.png", 3, 64, 64, DrawWispBoss, "magic", "pink", true},
    {"enemy_きのこ_茶.png", 5, 64, 64, DrawMushroom, "brown", "bone", false},
    {"enemy_きのこ_青.png", 5, 64, 64, DrawMushroom, "blue", "bone", false},
    {"enemy_きのこ_緑.png", 5, 64, 64, DrawMushroom, "green", "bone", false},
    {"enemy_ウィッチ.png", 9, 64, 64, DrawWitch, "purple", "orange", false},
    {"enemy_火の玉_赤.png", 4, 32, 32, DrawFireball, "fire", "yellow", false},
    {"enemy_火の玉_緑.png", 4, 32, 32, DrawFireball, "green", "yellow", false},
    {"enemy_火の玉_青.png", 4, 32, 32, DrawFireball, "blue", "white", false},
    {"enemy_キャットバット_茶.png", 5, 64, 64, DrawCatBat, "brown", "black", false},
    {"enemy_ラット_茶.png", 5, 64, 64, DrawRat, "brown", "pink", false},
    {"enemy_ラット_紫.png", 5, 64, 64, DrawRat, "purple", "pink", false},
    {"enemy_ラット_青.png", 5, 64, 64, DrawRat, "blue", "pink", false},
    {"enemy_ドラゴンヘッド.png", 9, 64, 64, DrawDragonHead, "red", "bone", false},
    {"enemy_透明.png", 1, 32, 32, nullptr, "white", "white", false},
    {"enemy_シャワー.png", 3, 32, 160, DrawShower, "water", "ice", false},
    {"enemy_ニードルトラップ.png", 1, 32, 32, DrawNeedleTrap, "steel", "metal", false},
};

// Builds the finished sheet for one row: it resolves the palette names into an EnemyPaint, then
// either hands the whole sheet to the shower drawer or draws each cell on its own canvas and
// places it.
Canvas DrawSheet(const EnemySheet& s) {
  // Pal() is looked up here on every call, so a palette name in the table is resolved only when
  // its sheet is drawn.
  const EnemyPaint paint{&Pal(s.body), &Pal(s.accent), s.strong};
  // The shower is matched by comparing the function pointer, so the row's cell size plays no part
  // in its width; its one call receives frame 0 and draws all three frames.
  if (s.draw == DrawShower) {
    Canvas sheet(kShowerSheetWidth, s.cellHeight);
    DrawShower(sheet, 0, paint);
    return sheet;
  }
  Canvas sheet(s.cells * s.cellWidth, s.cellHeight);
  if (s.draw == nullptr) return sheet;  // the invisible enemy: nothing but the key colour
  // Each cell gets a fresh canvas of exactly cellWidth x cellHeight, so a drawer's coordinates are
  // local to its cell and anything drawn past the edge does not spill into the next cell.
  for (int frame = 0; frame < s.cells; ++frame) {
    Canvas cell(s.cellWidth, s.cellHeight);
    s.draw(cell, frame, paint);
    // The frame index together with the total cell count tells PlaceCell which slot of the row to
    // use; frame 2 of a 5-cell, 64-wide sheet, for example, belongs to the slot starting at x 128.
    PlaceCell(sheet, cell, frame, s.cells);
  }
  return sheet;
}

}  // namespace

// Adds a save job per table row without drawing anything; each sheet is drawn only when its job's
// function is run with a Pack.
void AddEnemyJobs(std::vector<Job>& jobs) {
  for (const EnemySheet& sheet : kSheets) {
    // The lambda keeps a reference to the table row, which points into kSheets; that array has
    // static storage duration, so the reference stays valid for as long as the job exists. The job
    // is named after the output file.
    jobs.push_back({sheet.file, [&sheet](Pack& pack) {
                      pack.SavePicture(sheet.file, DrawSheet(sheet), Key::kGreen);
                    }});
  }
}

}  // namespace content
