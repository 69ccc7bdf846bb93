// The main frame's switched-off trace channel: the line is formatted into a 1024-character
// buffer and dropped. The calls and their texts stay, so the channel can be switched on again.
#pragma once

void FrameTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
