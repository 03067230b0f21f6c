// GLib builds its locks on futexes, which ThreadSanitizer cannot see. These stand in front of GLib's
// functions and tell it about the order that they establish.

#include <dlfcn.h>
#include <glib.h>
#include <sanitizer/tsan_interface.h>

/// GLib's own definition of `function`.
#define REAL(function)                                                                           \
  [] {                                                                                           \
    static const auto real = reinterpret_cast<decltype(&function)>(dlsym(RTLD_NEXT, #function)); \
    return real;                                                                                 \
  }()

namespace {

// The order matters: only once the lock is held has the previous holder announced its release,
// which this acquire then picks up.
template <typename Lock>
void Acquire(void (*lock)(Lock*), Lock* object) {
  lock(object);
  __tsan_acquire(object);
}

template <typename Lock>
gboolean TryAcquire(gboolean (*tryLock)(Lock*), Lock* object) {
  const gboolean isLocked = tryLock(object);
  // A failed attempt orders nothing, so announcing it would hide real races.
  if (isLocked) __tsan_acquire(object);
  return isLocked;
}

template <typename Lock>
void Release(void (*unlock)(Lock*), Lock* object) {
  // Announced while the lock is still held: after the unlock another thread could acquire at once
  // and miss it.
  __tsan_release(object);
  unlock(object);
}

}  // namespace

// RTLD_NEXT skips the definition made here, so the call reaches GLib and does not recurse.
void g_mutex_lock(GMutex* mutex) { Acquire(REAL(g_mutex_lock), mutex); }
gboolean g_mutex_trylock(GMutex* mutex) { return TryAcquire(REAL(g_mutex_trylock), mutex); }
void g_mutex_unlock(GMutex* mutex) { Release(REAL(g_mutex_unlock), mutex); }

void g_rec_mutex_lock(GRecMutex* mutex) { Acquire(REAL(g_rec_mutex_lock), mutex); }
gboolean g_rec_mutex_trylock(GRecMutex* mutex) { return TryAcquire(REAL(g_rec_mutex_trylock), mutex); }
void g_rec_mutex_unlock(GRecMutex* mutex) { Release(REAL(g_rec_mutex_unlock), mutex); }

// Waiting gives up the mutex and takes it back, so it is announced as an unlock followed by a
// lock.
void g_cond_wait(GCond* condition, GMutex* mutex) {
  __tsan_release(mutex);
  REAL(g_cond_wait)(condition, mutex);
  __tsan_acquire(mutex);
}

gboolean g_cond_wait_until(GCond* condition, GMutex* mutex, gint64 deadline) {
  __tsan_release(mutex);
  const gboolean isSignalled = REAL(g_cond_wait_until)(condition, mutex, deadline);
  // Unconditional, unlike in TryAcquire, because the mutex is held again after a timeout too.
  __tsan_acquire(mutex);
  return isSignalled;
}
