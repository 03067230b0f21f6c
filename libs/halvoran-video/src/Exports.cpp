/*
 * Opens the log, if a directory is given, before asking for the shared engine, so that the
 * engine's first messages can reach it.
 */
#include "libs/halvoran-common/src/Singleton.h"
#include "libs/halvoran-video/src/Log.h"
#include "libs/halvoran-video/src/VideoDeviceEngine.h"

HALVORAN_VIDEO::IVideoDeviceEngine* CreateVideoDeviceManager(const char* logDir, int logVersion) {
  if (logDir) HALVORAN_VIDEO::kLog.Create(logVersion, logDir);
  return HALVORAN_COMMON::Singleton<HALVORAN_VIDEO::VideoDeviceEngine>::GetInstance();
}

void DestroyVideoDeviceManager() {}
