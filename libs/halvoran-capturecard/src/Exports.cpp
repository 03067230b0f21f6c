/*
 * The C entry points, through which every client gets the same manager; the logger is created
 * before the manager is first asked for.
 */
#include "libs/halvoran-capturecard/src/CaptureCardManager.h"
#include "libs/halvoran-capturecard/src/Log.h"
#include "libs/halvoran-common/src/Singleton.h"

HALVORAN_CAPTURECARD::IHalvoranCaptureCardManager* CreateCaptureCardManager(const char* logDir, int logType) {
  if (logDir) HALVORAN_CAPTURECARD::kLog.Create(logType, logDir);
  return HALVORAN_COMMON::Singleton<HALVORAN_CAPTURECARD::CaptureCardManager>::GetInstance();
}

void DestroyCaptureCardManager() {}
