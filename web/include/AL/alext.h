// The OpenAL extensions the host's sound backend names, for emscripten's OpenAL (which ships
// al.h and alc.h alone). The values are those of the extensions' own definitions; the page
// has float samples (AL_EXT_float32) and no loopback device, which the backend asks about
// before it uses one.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

// AL_EXT_float32
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011

// ALC_SOFT_loopback
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
typedef ALCdevice*(*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* device_name);
typedef void(*LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer,
                                                   ALCsizei samples);

// ALC_SOFT_HRTF
#define ALC_HRTF_SOFT 0x1992

// ALC_SOFT_output_limiter
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
