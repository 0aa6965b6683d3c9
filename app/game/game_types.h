#pragma once
// Registers every engine and game type with the type registry, and connects the packages'
// hooks to the game, once per process.

void registerGameTypes();
