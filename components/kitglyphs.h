#pragma once
// The glyphs the dialogs and menus name by what they show, taken from the bundled icon
// font once, here.
#include "components/iconfont.h"

namespace varnhold::glyphs {

inline vqIconData warning() { return IconFonts::solid(0xF071); }      // a triangle with "!"
inline vqIconData information() { return IconFonts::solid(0xF05A); }  // a circled "i"
inline vqIconData cancel() { return IconFonts::solid(0xF057); }       // a filled circle with a cross
inline vqIconData networkCheck() { return IconFonts::solid(0xF1EB); } // the wifi waves
inline vqIconData ban() { return IconFonts::solid(61534); }           // a circle crossed by a bar
inline vqIconData circledCross() { return IconFonts::regular(0xF057); }
inline vqIconData moreOptions() { return IconFonts::solid(0xF142); }  // a vertical ellipsis

} // namespace varnhold::glyphs
