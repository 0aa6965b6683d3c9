#pragma once
// Registers every engine and game type with the type registry, once per process.

void registerGameTypes();
