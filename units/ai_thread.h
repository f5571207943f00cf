#pragma once
// The enemy's pacing thread: hands one turn at a time to the main thread.
class tAI {};

// FormCreate's step: create, set to idle priority, resume.
void StartAIThread();
// Shutdown: ask the thread to end and wait until its loop has ended, so no
// turn runs on sprites that are being destroyed.
void StopAIThread();
