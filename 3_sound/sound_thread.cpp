#include "3_sound/sound_thread.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "1_platform/thread_start.h"
#include "3_sound/wave_list.h"

// The game keeps only the newest thread (in SoundThread) and drops the older
// ones while they may still be playing. Every object is registered here so
// shutdown can wait for all of them. An object the game dropped is released
// by the first pick-up that starts after its sound has ended and after a
// newer one took its place, or else by shutdown (JoinAll).
namespace {
std::mutex g_registry_mutex;
std::vector<tsound*> g_registry;
const tsound* g_newest = nullptr;  // the one the game still holds
std::atomic<uint64_t> g_started{0};

// Takes out of the registry the dropped objects that `pick` accepts.
std::vector<tsound*> TakeDropped(bool (*pick)(const tsound*)) {
  std::lock_guard lock(g_registry_mutex);
  std::vector<tsound*> taken;
  for (tsound* t : g_registry)
    if (t != g_newest && pick(t)) taken.push_back(t);
  return taken;
}
}  // namespace

tsound::tsound(TDXWaveList& waves, int32_t (*randomBelow)(int32_t))
    : waves_(waves), randomBelow_(randomBelow) {
  // The previous thread is still the newest here: the game holds it yet.
  for (tsound* old : TakeDropped([](const tsound* t) { return t->Finished(); })) delete old;
  // Registered only once its thread runs: an object whose thread the system
  // refused is freed by the failed `new`, and shutdown must not see it.
  {
    std::lock_guard lock(g_registry_mutex);
    g_registry.reserve(g_registry.size() + 1);  // the push below cannot fail
  }
  thread_ = StartThread([this] { Execute(); });
  {
    std::lock_guard lock(g_registry_mutex);
    g_registry.push_back(this);
    g_newest = this;
  }
  g_started.fetch_add(1);  // only a thread that runs will draw
}

tsound::~tsound() {
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(g_registry_mutex);
  std::erase(g_registry, this);
  if (g_newest == this) g_newest = nullptr;
}

void tsound::Execute() {
  try {
    const int k = randomBelow_(3);
    waves_.Find("mag" + std::to_string(k)).Play(true);
  } catch (...) {
    // A missing wave or any other failure ends this thread without a word.
  }
  finished_.store(true);
}

void tsound::JoinAll() {
  std::vector<tsound*> all;
  {
    std::lock_guard lock(g_registry_mutex);
    all = g_registry;
  }
  for (tsound* t : all)
    if (t->thread_.joinable()) t->thread_.join();
  for (tsound* old : TakeDropped([](const tsound*) { return true; })) delete old;
}

size_t tsound::RunningCount() {
  std::lock_guard lock(g_registry_mutex);
  return size_t(std::count_if(g_registry.begin(), g_registry.end(),
                              [](const tsound* t) { return !t->Finished(); }));
}

size_t tsound::ObjectCount() {
  std::lock_guard lock(g_registry_mutex);
  return g_registry.size();
}

uint64_t tsound::StartedCount() { return g_started.load(); }
