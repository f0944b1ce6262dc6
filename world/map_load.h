// Loading the map named by currentMapName into the world records, and moving to the
// neighbouring map when the player walks off the field.
#pragma once

#include "shell/text_buffer.h"
#include "world/map_file.h"

// Player positions beyond which the neighbouring map is looked for (pixels).
constexpr int kEdgeLeft = -32;
constexpr int kEdgeRight = 2400;
constexpr int kEdgeTop = -64;
constexpr int kEdgeBottom = 1504;

// "<start directory>\map\" + name + ".map", with "[U]" before the name in the alternative mode.
TextBuffer MapFilePath(const TextBuffer& name);

// Loads the map named by currentMapName. Returns 1 when it loaded. A missing file, a name that
// would leave the map folder or a file that breaks the format rules loads nothing: the world
// is left empty (no tiles, attributes, objects or flags), the pictures and music of the
// previous map stay, the area and stage do not change, and mapRecord.loadStatus says why.
int LoadMap();

// What LoadMap would make of the named map (kOk, or why it would refuse it), without loading it.
MapFileStatus MapLoadStatus(const TextBuffer& name);
// 1 when the named map is a safe name whose file exists and passes every check LoadMap makes,
// so that a move can be refused before it changes anything.
int MapCanLoad(const TextBuffer& name);

// keepName 0: the map beside the current one in the direction the player left the field;
// keepName 1: currentMapName as a caller has just written it. Does nothing and returns 0 when
// that map file does not exist. A neighbour that exists but fails LoadMap's checks is not
// entered either: it is said on standard error (once while on this map), the player is put back
// at the edge they crossed, and 0 is returned. Otherwise loads the map, wraps the player to the
// opposite edge and returns 1.
int ChangeMapAtEdge(int keepName);
