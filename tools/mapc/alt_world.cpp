// The alternative world's derivation: enemies re-placed and added by the shape of each kind and
// the cells of the map, and the box contents trimmed along the story while the key tally keeps
// its margin. Deterministic: the same maps always give the same alternative world.
#include "tools/mapc/alt_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string_view>
#include <utility>

#include "enemies/enemy_catalogue.h"
#include "tools/mapc/sequence.h"
#include "tools/mapc/script_text.h"
#include "tools/mapc/world_gen.h"

namespace altworld {
namespace {

namespace fs = std::filesystem;

constexpr int kNewGameKeys = 5;
constexpr int kKeySetPrice = 60, kKeysPerSet = 3;
constexpr int kKeyBox = 8;
constexpr int kCoinsOfContent[] = {1, 5, 20, 30, 50, 100, 200, 300};  // box contents 0-7
constexpr int kLifePotion = 9, kMagicPotion = 10;
// The derivation leaves a little more room than the content check asks for: the check also
// counts locked doors that the engine's edits draw.
constexpr int kTrimMarginPercent = kAltKeyMarginPercent + 2;

// Enemies keep clear of the side edges (where the player arrives) and of icons, boxes and gates.
constexpr int kFirstEnemyColumn = 8, kLastEnemyColumn = 67;
constexpr int kIconClearance = 4;
constexpr int kArrivalClearanceColumns = 6, kArrivalClearanceRows = 4;
// A player left standing by a move is not reached sooner than this: fast runners keep as many
// columns away from the arrival as they cover in that time (flyers as many rows, too).
constexpr int kArrivalStandFrames = 125;
constexpr int kEnemySpacingColumns = 5, kEnemySpacingRows = 4;
constexpr int kSpotTries = 400;

using mapseq::HashText;
using mapseq::Sequence;

std::string PrefixOf(const std::string& name) { return name.size() > 3 ? name.substr(0, name.size() - 3) : name; }

int AttrAt(const MapData& map, int column, int row) {
  if (column < 0 || column >= kFieldColumns || row < 0 || row >= kFieldRows) return kAttrSolid + 3;
  const int id = map.tiles.cells[column * kMapRows + row];
  return id >= 0 && id < kTileIdCount ? map.attrs.attr[id] : 0;
}

// ---- enemies ----------------------------------------------------------------------------------

enum class Role {
  kOrdinary,  // may be moved and copied
  kFighter,   // a boss or an elemental guardian: its room was built for that fight, once
  kFixed,     // a needle trap, or a slot the set leaves empty: left where it is
};

struct EnemyShape {
  Role role = Role::kFixed;
  bool flying = false;
  int width = 2, height = 2;  // tiles
  int reach = kArrivalClearanceColumns;  // tiles covered while a player stands after a move
};

EnemyShape ShapeOf(int set, int slot) {
  EnemyShape shape;
  const std::span<const EnemySetEntry> list = EnemySetList(set);
  if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot].kind == nullptr) return shape;
  const EnemyKindInfo* kind = FindEnemyKind(list[slot].kind);
  const EnemyVariantInfo* variant = FindEnemyVariant(list[slot].kind, list[slot].variant);
  if (kind == nullptr || variant == nullptr) return shape;
  const bool guardian = std::string_view(list[slot].kind) == "ガーディアン";
  const bool boss = variant->bossIndex.normal >= 0 || variant->bossIndex.alt >= 0;
  shape.role = guardian || boss ? Role::kFighter : Role::kOrdinary;
  shape.flying = kind->flying != 0;
  const int scale = std::max(variant->scale.normal, variant->scale.alt);
  const int cellWidth = std::max(kind->cellWidth, kind->altCellWidth);
  shape.width = (cellWidth * scale + kTilePixels - 1) / kTilePixels;
  shape.height = (kind->cellHeight * scale + kTilePixels - 1) / kTilePixels;
  const double speed = std::max(variant->moveSpeed.normal, variant->moveSpeed.alt);
  shape.reach = std::max(kArrivalClearanceColumns,
                         static_cast<int>(std::ceil(speed * kArrivalStandFrames / kTilePixels)));
  return shape;
}

class EnemyPlacer {
 public:
  EnemyPlacer(const MapData& map, uint64_t seed, std::vector<Arrival> arrivals)
      : map_(map), seq_(seed), arrivals_(std::move(arrivals)) {}

  void Keep(const PlacedEnemy& enemy) { placed_.push_back(enemy); }

  // A free spot for the shape, or false when none was found.
  bool Place(int slot, const EnemyShape& shape) {
    for (int tries = 0; tries < kSpotTries; ++tries) {
      const int c = kFirstEnemyColumn + seq_.Below(kLastEnemyColumn - kFirstEnemyColumn - shape.width + 2);
      const int r = 1 + seq_.Below(kFieldRows - 1 - shape.height);
      if (!Fits(c, r, shape)) continue;
      placed_.push_back({c, r, slot});
      return true;
    }
    return false;
  }

  const std::vector<PlacedEnemy>& Placed() const { return placed_; }

 private:
  bool Fits(int c, int r, const EnemyShape& shape) const {
    const int margin = shape.flying ? 1 : 0;
    for (int x = c - margin; x < c + shape.width + margin; ++x) {
      for (int y = r - margin; y < r + shape.height + margin; ++y) {
        if (AttrAt(map_, x, y) != 0) return false;
      }
    }
    if (!shape.flying) {
      for (int x = c; x < c + shape.width; ++x) {
        const int floor = AttrAt(map_, x, r + shape.height);
        if (floor < 10 || floor == 12) return false;  // on a floor, never on spikes
      }
    }
    for (int x = c - kIconClearance; x < c + shape.width + kIconClearance; ++x) {
      for (int y = r - 3; y < r + shape.height + 3; ++y) {
        const int attr = AttrAt(map_, x, y);
        if (attr >= 1 && attr <= 8 && x >= 0 && x < kFieldColumns && y >= 0 && y < kFieldRows) return false;
      }
    }
    const auto near = [&](int column, int row) {
      return column >= c - 2 && column <= c + shape.width + 1 && row >= r - 2 && row <= r + shape.height + 1;
    };
    for (int i = 0; i < map_.boxCount; ++i) {
      if (near(map_.boxes[i].column, map_.boxes[i].row)) return false;
    }
    for (const MapGateEntry& gate : map_.gates) {
      if (gate.closed == 1 && near(gate.column, gate.row)) return false;
    }
    const int rows = shape.flying ? std::max(kArrivalClearanceRows, shape.reach) : kArrivalClearanceRows;
    for (const Arrival& a : arrivals_) {
      if (a.column + 1 >= c - shape.reach && a.column - 1 <= c + shape.width + shape.reach &&
          a.row + 2 >= r - rows && a.row <= r + shape.height + rows) {
        return false;
      }
    }
    return std::none_of(placed_.begin(), placed_.end(), [&](const PlacedEnemy& e) {
      return std::abs(e.column - c) < kEnemySpacingColumns && std::abs(e.row - r) < kEnemySpacingRows;
    });
  }

  const MapData& map_;
  Sequence seq_;
  std::vector<Arrival> arrivals_;
  std::vector<PlacedEnemy> placed_;
};

// Half as many enemies again. A generated map has every ordinary enemy placed anew; a hand-written
// map keeps the enemies its author placed (a lesson, an ambush) and gets the extra ones beside
// them. A map with a boss or a guardian is a room built for that fight and stays as it is.
void ReplaceEnemies(const NamedMap& base, const std::vector<Arrival>& arrivals, MapData* alt) {
  const MapData& map = base.data;
  std::vector<PlacedEnemy> ordinary;
  std::vector<Arrival> here;
  std::copy_if(arrivals.begin(), arrivals.end(), std::back_inserter(here),
               [&](const Arrival& a) { return a.map == base.name; });
  EnemyPlacer placer(map, HashText(base.name) ^ 0xe4e3ULL, std::move(here));
  for (int i = 0; i < map.enemyCount; ++i) {
    const PlacedEnemy& enemy = map.enemies[i];
    const Role role = ShapeOf(map.enemySet, enemy.templateSlot).role;
    if (role == Role::kFighter) return;
    if (role == Role::kOrdinary) ordinary.push_back(enemy);
    if (role == Role::kFixed || !base.generated) placer.Keep(enemy);
  }
  if (ordinary.empty()) return;
  const int n = static_cast<int>(ordinary.size());
  const int count = (base.generated ? n : 0) + (n + 1) / 2;
  for (int k = 0; k < count; ++k) {
    const int slot = ordinary[k % n].templateSlot;
    placer.Place(slot, ShapeOf(map.enemySet, slot));
  }
  const std::vector<PlacedEnemy>& placed = placer.Placed();
  alt->enemyCount = std::min(static_cast<int>(placed.size()), kMaxPlacedEnemies);
  std::copy_n(placed.begin(), alt->enemyCount, alt->enemies.begin());
}

// ---- the economy ------------------------------------------------------------------------------

int StoryIndex(const std::string& prefix) {
  const std::vector<std::string>& order = AreaStoryOrder();
  const auto at = std::find(order.begin(), order.end(), prefix);
  return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

bool TallyKeepsMargin(const std::vector<NamedMap>& maps, int fromArea, int percent) {
  const std::vector<KeyTally> tally = TallyKeys(maps);
  for (size_t i = static_cast<size_t>(fromArea); i < tally.size(); ++i) {
    if (tally[i].Keys() * 100 < tally[i].Needed() * (100 + percent)) return false;
  }
  return true;
}

// Fewer keys and coins for the same boxes: along the story, every third key box holds a potion
// instead and every second coin box one step less, as far as the tally keeps its margin at every
// area from there on.
void TrimEconomy(std::vector<NamedMap>* maps, const std::vector<bool>& derived) {
  struct Box {
    size_t map;
    int box;
  };
  for (int area = 0; area < static_cast<int>(AreaStoryOrder().size()); ++area) {
    std::vector<Box> keyBoxes, coinBoxes;
    for (size_t m = 0; m < maps->size(); ++m) {
      const NamedMap& map = (*maps)[m];
      if (!derived[m] || StoryIndex(PrefixOf(map.name)) != area) continue;
      for (int i = 0; i < map.data.boxCount; ++i) {
        const int content = map.data.boxes[i].contents;
        if (content == kKeyBox) keyBoxes.push_back({m, i});
        if (content >= 1 && content <= 7) coinBoxes.push_back({m, i});
      }
    }
    const auto attempt = [&](const Box& b, int content) {
      int& slot = (*maps)[b.map].data.boxes[b.box].contents;
      const int before = slot;
      slot = content;
      if (!TallyKeepsMargin(*maps, area, kTrimMarginPercent)) slot = before;
      return slot != before;
    };
    int potions = 0;
    for (size_t k = 2; k < keyBoxes.size(); k += 3) {
      if (attempt(keyBoxes[k], potions % 2 == 0 ? kLifePotion : kMagicPotion)) ++potions;
    }
    for (size_t k = 1; k < coinBoxes.size(); k += 2) {
      const Box& b = coinBoxes[k];
      attempt(b, (*maps)[b.map].data.boxes[b.box].contents - 1);
    }
  }
}

bool ReadWhole(const fs::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  *out = text.str();
  return true;
}

std::vector<fs::path> TextFilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ignored)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace
}  // namespace altworld

const std::vector<std::string>& AreaStoryOrder() {
  static const std::vector<std::string> order = {"Practice_", "Home_",  "Slime_",   "Main_",   "Blue_",
                                                 "Dark_",     "Tower_", "Ruins_",   "Seal_",   "Stone_",
                                                 "Fantasy_",  "Temple_", "Earth_", "Demo_"};
  return order;
}

int KeyTally::Keys() const {
  return altworld::kNewGameKeys + keyBoxKeys + coins / altworld::kKeySetPrice * altworld::kKeysPerSet;
}

std::vector<KeyTally> TallyKeys(const std::vector<NamedMap>& maps) {
  const std::vector<std::string>& order = AreaStoryOrder();
  std::vector<KeyTally> areas(order.size());
  for (size_t i = 0; i < order.size(); ++i) areas[i].prefix = order[i];
  for (const NamedMap& map : maps) {
    const int area = altworld::StoryIndex(altworld::PrefixOf(map.name));
    if (area < 0) continue;
    KeyTally& t = areas[area];
    for (int c = 0; c < kFieldColumns; ++c) {
      for (int r = 0; r < kFieldRows; ++r) t.doors += altworld::AttrAt(map.data, c, r) == 8 ? 1 : 0;
    }
    for (int i = 0; i < map.data.boxCount; ++i) {
      const int content = map.data.boxes[i].contents;
      ++t.boxes;
      if (content == altworld::kKeyBox) t.keyBoxKeys += altworld::kKeysPerSet;
      if (content >= 0 && content <= 7) t.coins += altworld::kCoinsOfContent[content];
    }
  }
  for (size_t i = 1; i < areas.size(); ++i) {
    areas[i].boxes += areas[i - 1].boxes;
    areas[i].doors += areas[i - 1].doors;
    areas[i].keyBoxKeys += areas[i - 1].keyBoxKeys;
    areas[i].coins += areas[i - 1].coins;
  }
  return areas;
}

std::vector<NamedMap> DeriveAltWorld(const std::vector<NamedMap>& base,
                                     const std::map<std::string, MapData>& overrides,
                                     const std::vector<Arrival>& arrivals) {
  std::vector<NamedMap> alt;
  std::vector<bool> derived;
  for (const NamedMap& map : base) {
    const auto own = overrides.find(map.name);
    if (own != overrides.end()) {
      alt.push_back({map.name, own->second, false});
      derived.push_back(false);
      continue;
    }
    NamedMap made = map;
    altworld::ReplaceEnemies(map, arrivals, &made.data);
    alt.push_back(std::move(made));
    derived.push_back(true);
  }
  altworld::TrimEconomy(&alt, derived);
  return alt;
}

bool BuildAltWorld(const std::filesystem::path& contentDir, const TileCatalogue* tiles,
                   std::vector<NamedMap>* out, std::string* error) {
  std::vector<NamedMap> base;
  std::map<std::string, MapData> overrides;
  for (const std::filesystem::path& path : altworld::TextFilesIn(contentDir / "maps")) {
    std::string text;
    if (!altworld::ReadWhole(path, &text)) {
      *error = path.string() + ": cannot be read";
      return false;
    }
    MapData data;
    if (!ParseMapText(text, path.filename().string(), tiles, &data, error)) return false;
    const std::string stem = path.stem().string();
    if (stem.rfind(kAltMapPrefix, 0) == 0) {
      overrides[stem.substr(std::string_view(kAltMapPrefix).size())] = data;
    } else {
      base.push_back({stem, data, false});
    }
  }
  std::vector<ScriptFile> scripts;
  for (const std::filesystem::path& path : altworld::TextFilesIn(contentDir / "text")) {
    std::string text;
    if (!altworld::ReadWhole(path, &text)) {
      *error = path.string() + ": cannot be read";
      return false;
    }
    if (!ParseScriptSource(text, path.filename().string(), path.stem().string(), &scripts, error)) return false;
  }
  for (const std::filesystem::path& path : altworld::TextFilesIn(contentDir / "world")) {
    std::string plan;
    if (!altworld::ReadWhole(path, &plan)) {
      *error = path.string() + ": cannot be read";
      return false;
    }
    GeneratedArea area;
    if (!GenerateArea(plan, path.filename().string(), &area, error, true)) return false;
    for (const GeneratedText& map : area.maps) {
      MapData data;
      if (!ParseMapText(map.text, map.name + " (generated, alternative)", tiles, &data, error)) return false;
      base.push_back({map.name, data, true});
    }
    for (const GeneratedText& source : area.scripts) {
      if (!ParseScriptSource(source.text, source.name + " (generated)", source.name, &scripts, error)) return false;
    }
  }
  for (const auto& entry : overrides) {
    const std::string& name = entry.first;
    const bool known = std::any_of(base.begin(), base.end(), [&](const NamedMap& m) { return m.name == name; });
    if (!known) {
      *error = std::string(kAltMapPrefix) + name + ".txt: there is no map " + name + " for it to stand in for";
      return false;
    }
  }
  std::vector<Arrival> arrivals;
  for (const ScriptFile& script : scripts) {
    if (script.kind != ScriptKind::kMove || script.lines.size() < 3) continue;
    arrivals.push_back({script.lines[0], std::atoi(script.lines[1].c_str()), std::atoi(script.lines[2].c_str())});
  }
  *out = DeriveAltWorld(base, overrides, arrivals);
  return true;
}
