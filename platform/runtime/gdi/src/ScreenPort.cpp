/*
 * Keeps one unowned screen port pointer, published with release and read with acquire ordering.
 */
#include "gdi/ScreenPort.h"

#include <atomic>

namespace gdi {

namespace {
std::atomic<ScreenPort*> g_port{nullptr};
}

void SetScreenPort(ScreenPort* port) { g_port.store(port, std::memory_order_release); }

ScreenPort* GetScreenPort() { return g_port.load(std::memory_order_acquire); }

}  // namespace gdi
