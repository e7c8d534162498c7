// The numbers the harmonic band display shows besides geometry: the pitch its Hz labels are
// computed from, and each band's total gain. [any]
#pragma once

namespace tessork {

// Frequencies stand on the band pitch while one is known, otherwise on 55 Hz (A1), so the labels
// read sensibly before the first note.
inline constexpr float kPitchBeforeFirstNote = 55.0f;
float label_pitch(float band_pitch);

// A band's gain after its compressor and band gain, scaled by Depth in the linear domain, in dB.
// A non-finite input (a damaged state, a broken record) shows as 0 dB rather than as a bar
// drawn at a NaN coordinate.
float shown_gain_db(float compressor_db, float band_gain_db, float depth_percent);

}  // namespace tessork
