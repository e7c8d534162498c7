// The few transcendental functions the signal path needs, computed with nothing but IEEE
// additions, multiplications and divisions (plus the exact floor, frexp, ldexp and remainder), so
// every system and C library gives the same bits: glibc's and mingw's float functions differ in
// the last bit for a few inputs in every thousand, and the filters and detector carry such a bit
// into the sound. Each works in double and rounds once: within one unit in the last place of the
// exact value (sin, cos and tan: of the exact value or of 1e-15, whichever is larger). [any]
#pragma once

namespace dsp::portable {

float exp2(float x);
float exp(float x);
float exp10(float x);  // 10^x
float log2(float x);
float log10(float x);
// The angle in radians, as the filter designs give it (a few radians at most); the reduction by
// 2π in double stays accurate up to about 10^6.
float sin(float x);
float cos(float x);
float tan(float x);

}  // namespace dsp::portable
