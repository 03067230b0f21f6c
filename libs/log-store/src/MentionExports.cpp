#include "libs/log-store/src/Ostrel.h"
#include "libs/log-store/src/OwnFolder.h"

int32_t first_mention(const char* subject) {
  if (subject == nullptr) return 0;
  try {
    return ostrel::FirstMention(subject) ? 1 : 0;
  } catch (...) {
    return 1;  // better said twice than not at all
  }
}
