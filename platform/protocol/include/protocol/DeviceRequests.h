// The requests of the unit's devices (registry, device I/O library, wave-out volume, stream
// devices, program start by device path, change notifications), in the same notation as
// ProtocolList.h, which includes them at the end of the request list.
//
// Their replies carry the Win32 result in `error` (the LONG of the Reg* calls, the last error of
// the others). Doubles travel as the 64 bits of their IEEE-754 representation.
#pragma once

#include "protocol/Limits.h"

#define UNIT_DEVICE_REQUESTS(X)                                                                       \
    X(RegOpenKey)                                                                                     \
    X(RegQueryValue)                                                                                  \
    X(RegSetValue)                                                                                    \
    X(RegDeleteValue)                                                                                 \
    X(RegDeleteKey)                                                                                   \
    X(RegCloseKey)                                                                                    \
    X(RegFlushKey)                                                                                    \
    X(DeviceCall)                                                                                     \
    X(SoundPlay)                                                                                      \
    X(StreamOpen)                                                                                     \
    X(StreamControl)                                                                                  \
    X(ChangeWatch)                                                                                    \
    X(ChangeNext)                                                                                     \
    X(ChangeClose)

namespace protocol {

// Value names may be as long as the registry allows (16383 bytes); data up to 1 MiB.
inline constexpr std::uint32_t kMaxRegValueName = 16383;
inline constexpr std::uint32_t kMaxRegData = 1u << 20;
// Input and output of one device I/O control request.
inline constexpr std::uint32_t kMaxIoControlData = 64 * 1024;

// The functions of DeviceCall: the exports of the device I/O library and the wave-out volume.
enum class DeviceFunction : std::uint32_t {
    GetRearCamStatus,
    GetBootloaderVersion,
    GetSDWriteProectStatus,
    SetBootingDone,
    ResetSystem,
    CalibrateTouch,
    SetRemocon,
    SetLCDPower,
    SetBrightness,
    SetAudioSource,
    SetAVIN,
    SetAVINSize,
    SetAVINVolume,
    SetFMTPower,
    SetFMTFrequency,
    WaveOutSetVolume,
    WaveOutGetVolume,
    Count
};

}  // namespace protocol

// ---- registry ----
// key: a predefined root (HKEY_LOCAL_MACHINE ...) or a key handle of the process. create: make
// the key (and the keys on its way) when it is missing.
#define RegOpenKey_REQUEST(F) F(U64, key, 0) F(Str, subKey, protocol::kMaxPath) F(Bool, create, 0)
#define RegOpenKey_REPLY(F) F(U64, key, 0) F(Bool, created, 0)
// The whole value; the caller applies its buffer rules (ERROR_MORE_DATA and so on) itself.
#define RegQueryValue_REQUEST(F) F(U64, key, 0) F(Str, name, protocol::kMaxRegValueName)
#define RegQueryValue_REPLY(F) F(U32, type, 0) F(Bytes, data, protocol::kMaxRegData)
#define RegSetValue_REQUEST(F)                                                                        \
    F(U64, key, 0) F(Str, name, protocol::kMaxRegValueName) F(U32, type, 0) F(Bytes, data, protocol::kMaxRegData)
#define RegSetValue_REPLY(F)
#define RegDeleteValue_REQUEST(F) F(U64, key, 0) F(Str, name, protocol::kMaxRegValueName)
#define RegDeleteValue_REPLY(F)
#define RegDeleteKey_REQUEST(F) F(U64, key, 0) F(Str, subKey, protocol::kMaxPath)
#define RegDeleteKey_REPLY(F)
#define RegCloseKey_REQUEST(F) F(U64, key, 0)
#define RegCloseKey_REPLY(F)
#define RegFlushKey_REQUEST(F) F(U64, key, 0)
#define RegFlushKey_REPLY(F)

// ---- the device I/O library and the wave-out volume ----
// function: a protocol::DeviceFunction; a..d the int arguments in order, real the double one.
#define DeviceCall_REQUEST(F)                                                                         \
    F(Enum, function, static_cast<std::uint32_t>(protocol::DeviceFunction::Count) - 1)                \
    F(I32, a, 0) F(I32, b, 0) F(I32, c, 0) F(I32, d, 0) F(U64, real, 0) F(U32, word, 0)
// result: the int a query returns; word: the wave-out volume; text: the boot-loader version.
#define DeviceCall_REPLY(F) F(I32, result, 0) F(U32, word, 0) F(Str, text, protocol::kMaxName)
#define SoundPlay_REQUEST(F) F(Str, sound, protocol::kMaxPath) F(U32, flags, 0)
#define SoundPlay_REPLY(F) F(Bool, ok, 0)

// ---- stream devices ("COM7:") ----
// handle: a kernel handle of the process (0 when the device cannot be opened).
#define StreamOpen_REQUEST(F)                                                                         \
    F(Str, name, protocol::kMaxName) F(U32, access, 0) F(U32, share, 0) F(U32, disposition, 0) F(U32, flags, 0)
#define StreamOpen_REPLY(F) F(U64, handle, 0)
#define StreamControl_REQUEST(F)                                                                      \
    F(U64, handle, 0)                                                                                 \
    F(U32, code, 0) F(Bytes, input, protocol::kMaxIoControlData) F(U32, outSize, 0) F(Bool, hasOutput, 0)
#define StreamControl_REPLY(F) F(Bool, ok, 0) F(Bytes, output, protocol::kMaxIoControlData) F(U32, returned, 0)

// ---- change notifications ----
// handle: a waitable kernel handle (0 on failure), signalled when a change the filter asks for
// happens in the folder.
#define ChangeWatch_REQUEST(F) F(Str, path, protocol::kMaxPath) F(Bool, subtree, 0) F(U32, filter, 0)
#define ChangeWatch_REPLY(F) F(U64, handle, 0)
#define ChangeNext_REQUEST(F) F(U64, handle, 0)
#define ChangeNext_REPLY(F) F(Bool, ok, 0)
// Forgets the watch; the client then closes the handle itself.
#define ChangeClose_REQUEST(F) F(U64, handle, 0)
#define ChangeClose_REPLY(F) F(Bool, ok, 0)
