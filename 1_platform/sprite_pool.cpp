#include "1_platform/sprite_pool.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {
// Under AddressSanitizer every sprite keeps its own heap block, so a use
// after destruction is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kGrain = 64;              // sizes are rounded up to whole cache lines
constexpr size_t kLargest = 1024;          // larger sprites come from the heap
constexpr size_t kChunkBytes = 64 * 1024;  // taken from the heap at a time

struct FreeSlot {
  FreeSlot* next;
};
struct alignas(kGrain) Line {
  unsigned char bytes[kGrain];
};

class SpritePool {
 public:
  void* Allocate(size_t size) {
    const size_t cls = (size + kGrain - 1) / kGrain;
    std::lock_guard<std::mutex> lock(mutex_);
    FreeSlot*& head = free_[cls];
    if (!head) Refill(cls);
    FreeSlot* slot = head;
    head = slot->next;
    return slot;
  }
  void Free(void* p, size_t size) {
    const size_t cls = (size + kGrain - 1) / kGrain;
    std::lock_guard<std::mutex> lock(mutex_);
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = free_[cls];
    free_[cls] = slot;
  }

 private:
  // A new chunk cut into slots, put on the free list lowest address first
  // so that sprites made one after another lie one after another.
  void Refill(size_t cls) {
    const size_t slotBytes = cls * kGrain;
    chunks_.push_back(std::make_unique<Line[]>(kChunkBytes / kGrain));
    auto* base = reinterpret_cast<unsigned char*>(chunks_.back().get());
    const size_t count = kChunkBytes / slotBytes;
    for (size_t i = count; i-- > 0;) {
      auto* slot = reinterpret_cast<FreeSlot*>(base + i * slotBytes);
      slot->next = free_[cls];
      free_[cls] = slot;
    }
  }

  std::mutex mutex_;
  FreeSlot* free_[kLargest / kGrain + 1] = {};
  std::vector<std::unique_ptr<Line[]>> chunks_;
};

// Never destroyed: sprites may outlive every static object.
SpritePool& Pool() {
  static auto* pool = new SpritePool;
  return *pool;
}
}  // namespace

void* AllocateSprite(size_t size) {
  if (!kPooled || size > kLargest || size == 0) return ::operator new(size);
  return Pool().Allocate(size);
}

void FreeSprite(void* p, size_t size) {
  if (!p) return;
  if (!kPooled || size > kLargest || size == 0) {
    ::operator delete(p, size);
    return;
  }
  Pool().Free(p, size);
}
