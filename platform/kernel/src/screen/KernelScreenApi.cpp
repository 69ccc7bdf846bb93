// The host's side of the screen and of input: the Kernel calls that reach the screen module.
#include "kernel/Kernel.h"

#include "KernelState.h"
#include "screen/ScreenModule.h"

#include <unitgraphics/PngCodec.h>

#include <fstream>

namespace unitkernel {

void Kernel::touch(TouchKind kind, int x, int y) { m_screen->input().touch(kind, x, y); }

void Kernel::key(bool down, std::uint32_t virtualKey) { m_screen->input().key(down, virtualKey); }

int Kernel::screenWidth() const { return m_screen->buffer().width(); }

int Kernel::screenHeight() const { return m_screen->buffer().height(); }

std::uint64_t Kernel::screenSerial() const { return m_screen->serial(); }

bool Kernel::copyScreen(std::uint64_t knownSerial, std::vector<std::uint32_t>& pixels, std::uint64_t& serial) const
{
    std::uint64_t now = m_screen->serial();
    if (now == knownSerial)
        return false;
    // The serial is taken before the copy: a drawing that lands during the copy moves it on
    // again, so the reader comes back for it.
    m_screen->buffer().copyPixels(pixels);
    serial = now;
    return true;
}

std::uint32_t Kernel::screenPixel(int x, int y) const { return m_screen->buffer().pixel(x, y); }

std::vector<std::uint8_t> Kernel::screenshotPng() const { return gfx::PngCodec::encode(m_screen->buffer().snapshot()); }

bool Kernel::writeScreenshot(const std::filesystem::path& file, std::string* error) const
{
    std::vector<std::uint8_t> png = screenshotPng();
    if (png.empty()) {
        if (error)
            *error = "the screen could not be encoded as PNG";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
        if (error)
            *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace unitkernel
