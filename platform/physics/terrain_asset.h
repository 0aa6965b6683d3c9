#pragma once
// The "terrain" asset kind: a scene field refers to "terrain:PATH", a JSON file below the
// content folder describing a height grid:
//
//   {"size": [1000, 1000],          metres along X and Z
//    "resolution": 257,             samples per side, or [columns, rows]
//    "heightScale": 40,             metres for a height of 1 (default 1)
//    "heights": [0, 0.5, ...],      columns x rows heights, row by row along Z, X fastest
//    "weights": [1, 0, 0, 0, ...],  optional: four ground-layer weights per sample, in the
//                                   order of the heights (see TerrainData::weights())
//    "noise": {"seed": 7, "octaves": 4, "frequency": 0.01, "persistence": 0.5}}
//
// "heights" and "noise" are alternatives; with neither the terrain is flat. Loaded terrains are
// kept for the life of the process.

namespace platform {

void registerTerrainAssetKind();

}  // namespace platform
