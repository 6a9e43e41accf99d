// SPDX-License-Identifier: MIT
// A dialog template as data: the window and its controls with their ids, kinds, texts,
// positions and sizes in dialog units, and the old window-system style bits.
//
// Dialog units are font relative: one x unit is a quarter of the dialog font's average
// character width, one y unit an eighth of its height. The builder in app/ turns them
// into pixels; nothing here knows about a window system.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace verbalix::detail {

// Window style bits that the builder reads.
inline constexpr std::uint32_t kWsPopup = 0x80000000;
inline constexpr std::uint32_t kWsChild = 0x40000000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
inline constexpr std::uint32_t kWsCaption = 0x00C00000;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000;
inline constexpr std::uint32_t kWsThickFrame = 0x00040000;
inline constexpr std::uint32_t kWsMinimizeBox = 0x00020000;
inline constexpr std::uint32_t kWsGroup = 0x00020000;  // same bit as kWsMinimizeBox, on children
inline constexpr std::uint32_t kWsTabStop = 0x00010000;
// Control-specific low bits.
inline constexpr std::uint32_t kBsDefPushButton = 0x0001;  // push button: the default one
inline constexpr std::uint32_t kBssGroup = 0x0001;         // shade frame: recessed group
inline constexpr std::uint32_t kBbsBitmap = 0x8000;        // library button: shows a bitmap

enum class ControlKind {
    pushButton,    // "Button"
    staticText,    // "Static", left aligned
    shadeFrame,    // "BorShade"
    bitmapButton,  // "BorBtn": shows bitmap (id + 1000)
};

inline constexpr int kNoId = -1;  // static texts that nothing refers to

struct DialogRect {
    int x;
    int y;
    int width;
    int height;
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::string_view text;  // empty: none
    DialogRect rect;
    std::uint32_t style;
};

struct DialogTemplate {
    int resourceId;
    std::string_view caption;
    std::string_view windowClass;
    DialogRect rect;
    std::uint32_t style;
    std::span<const ControlTemplate> controls;  // in template order = tab order
};

// Bitmap resources of library buttons are numbered after the button.
inline constexpr int kBitmapIdOffset = 1000;

}  // namespace verbalix::detail
