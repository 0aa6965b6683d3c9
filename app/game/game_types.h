#pragma once
// Registers every engine and game type with the game-wide type registry (each module once)
// and connects the packages' hooks to the game.

void registerGameTypes();
