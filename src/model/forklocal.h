// One object of a kind for the whole process, made at its first use and never
// destroyed (a thread of its own may outlive the statics), that a forked child
// makes afresh at its first use there: the child has the calling thread alone,
// and a lock of the parent's object may have been held by one of the parent's
// threads at the fork. What the parent's object held is left to the parent.
#pragma once

#include <pthread.h>

namespace korva {

template <class T>
class ForkLocal {
 public:
  static T& get() {
    static const int registered = pthread_atfork(nullptr, nullptr, &forget);
    (void)registered;
    if (!object) object = new T;
    return *object;
  }

 private:
  static void forget() { object = nullptr; }
  static inline T* object = nullptr;
};

}  // namespace korva
