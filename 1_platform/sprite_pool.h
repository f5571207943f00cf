#pragma once
// Where sprites live in memory. The engine walks every sprite every frame,
// thousands of them after many rebuilds; taken from the general heap they
// lie between the pieces' collision masks, a page or more apart, and the
// walk waits on the page tables. Taken from here they lie side by side.
#include <cstddef>

void* AllocateSprite(size_t size);
void FreeSprite(void* p, size_t size);
