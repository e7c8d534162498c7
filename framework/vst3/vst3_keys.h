// The keys VST3 hosts pass to IPlugView::onKeyDown and onKeyUp, as the editor takes them: the
// key's X11 keysym (the editor's key slots are named by keysym on every system), its modifiers and
// the character it types. [any]
#pragma once

#include "framework/editor/editor_session.h"
#include "framework/vst3/interfaces/key_codes.h"

namespace fw::vst3_front {

// A key with neither a code the editor knows nor a character gives keysym 0 and types nothing.
OfferedKey offered_key(vst3::char16 key, vst3::int16 code, vst3::int16 modifiers, bool down);

}  // namespace fw::vst3_front
