// Every test runs with what start-up connects before anything else: the
// command table's rows and the callback records of the lower layers.
#include "app/shell.h"

namespace {
[[maybe_unused]] const bool gConnected = (APPconnectLayers(), true);
}  // namespace
