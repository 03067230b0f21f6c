#pragma once

/// Marks what a shared library or an addon offers to other modules. Everything else is hidden.
#define HALVORAN_EXPORT __attribute__((visibility("default")))
