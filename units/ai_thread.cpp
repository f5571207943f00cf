#include "units/ai_thread.h"

// Placeholder until the enemy lands.
void StartAIThread() {}
void StopAIThread() {}
