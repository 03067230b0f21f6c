// What the X clients of one process hold on the server, through the X-Resource extension.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/desktop/linux/Connection.h"

namespace support {

/// The clients of `pid`, their pixmaps' bytes, and each kind of resource that they hold, as
/// "clients 2 pixmap-bytes 4096 window 3 pixmap 1 gc 2". Kinds that the clients hold none of are left out.
std::string ClientResources(const platform::desktop::Connection& x, pid_t pid);

}  // namespace support
