#pragma once
// Colours are looked up through palettes. A view's palette maps its colour numbers (from 1)
// to entries of its owner's palette, and so on up the owner chain; the application's
// palette finally holds the attributes. A view without a palette passes numbers through.

#include <cstdint>
#include <span>

namespace korvant {

using Palette = std::span<const uint8_t>;

// What a colour number outside a palette shows: easy to spot while testing.
inline constexpr uint8_t kErrorAttribute = 0x4F;

// Entries of a dialog's palette, which every control inside a dialog maps into.
enum DialogColour : uint8_t {
  kDialogFramePassive = 1,
  kDialogFrameActive,
  kDialogFrameIcon,
  kDialogInterior,
  kDialogStaticText,
  kDialogLabelNormal,
  kDialogLabelFocused,
  kDialogLabelShortcut,
  kDialogButtonNormal,
  kDialogButtonDefault,
  kDialogButtonFocused,
  kDialogButtonDisabled,
  kDialogHighlight,  // entry 13: what a highlighted text shows inside a dialog
  kDialogButtonShortcut,
  kDialogButtonShadow,
  kDialogInputNormal,
  kDialogInputFocused,
  kDialogInputSelection,
  kDialogInputArrows,
  kDialogClusterNormal,
  kDialogClusterFocused,
  kDialogClusterShortcut,
};

// Entries of the application's palette used directly by views of the application.
enum ApplicationColour : uint8_t {
  kAppBackground = 1,
  kAppMenuNormal,
  kAppMenuDisabled,
  kAppMenuShortcut,
  kAppMenuSelected,
  kAppMenuSelectedDisabled,
  kAppMenuSelectedShortcut,
  kAppStatusNormal,
  kAppStatusDisabled,
  kAppStatusShortcut,
  kAppStatusSelected,
  kAppStatusSelectedShortcut,
  kAppHighlight,  // entry 13: a highlighted text placed in the application itself
};

// The attributes of the application: grey dialogs with black text, green buttons, blue on
// grey desktop shade.
Palette ApplicationPalette();
// A dialog's entries in the application palette.
Palette DialogPalette();

}  // namespace korvant
