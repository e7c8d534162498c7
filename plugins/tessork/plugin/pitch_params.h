// The pitch block of parameters that every plug-in following a pitch offers: Note (the fixed note
// and key-lock root, shown and typed as a note name), Key lock and Follow bends. Built by its own
// constructor and listed as one block. [construction: main; values: any]
#pragma once

#include <vector>

#include "common/dsp/pitch.h"
#include "framework/params/param.h"
#include "framework/params/param_set.h"

namespace tessork {

class PitchParams {
 public:
  PitchParams();

  fw::IntParam note;
  fw::EnumParam scale;
  fw::BoolParam bends;

  // note, scale, bends, in that order.
  void list(std::vector<fw::ParamEntry>& entries);
  // An out-of-range Note is brought into 12..72 and an unknown Key lock index means off, so a
  // restored state cannot hand the engine a pitch it refuses.
  dsp::Pitch to_pitch() const;
};

}  // namespace tessork
