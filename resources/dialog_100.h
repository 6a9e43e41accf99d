// SPDX-License-Identifier: MIT
// Dialog 100, the main window: two convert buttons with their labels, Help, Exit, the
// picture and the shade frames around them, in template order (which is the tab order).
#pragma once

#include <array>

#include "resources/dialog_template.h"
#include "verbalix/version.h"

namespace verbalix::detail {

inline constexpr int kIdOldFashioned = 6;
inline constexpr int kIdModern = 7;
inline constexpr int kIdExit = 8;
inline constexpr int kIdHelp = 9;
inline constexpr int kIdPicture = 100;

inline constexpr std::string_view kOldFashionedLabel = "Convert text to old-fashioned style";
inline constexpr std::string_view kModernLabel =
    "Convert text to modern (politically correct) style";

inline constexpr std::array<ControlTemplate, 11> kDialog100Controls{{
    {6, ControlKind::pushButton, "", {17, 16, 32, 20}, 0x50010001},
    {7, ControlKind::pushButton, "", {17, 40, 32, 20}, 0x50010000},
    {9, ControlKind::pushButton, "Help", {21, 74, 34, 16}, 0x50010000},
    {8, ControlKind::pushButton, "Exit", {61, 74, 33, 16}, 0x50010000},
    {101, ControlKind::shadeFrame, "", {9, 9, 204, 126}, 0x50000001},
    {kNoId, ControlKind::staticText, kOldFashionedLabel, {52, 22, 117, 8}, 0x50020000},
    {kNoId, ControlKind::staticText, kModernLabel, {52, 46, 155, 8}, 0x50020000},
    {100, ControlKind::bitmapButton, "Button", {115, 69, 88, 56}, 0x50008000},
    {9, ControlKind::shadeFrame, "", {111, 65, 95, 64}, 0x50000001},
    {10, ControlKind::shadeFrame, "", {17, 65, 82, 64}, 0x50000001},
    {kNoId, ControlKind::staticText, kVersionLabel, {49, 95, 16, 8}, 0x50020000},
}};

inline constexpr DialogTemplate kDialog100{
    100,        "Verbalix Translator", "bordlgverbalix", {36, 28, 221, 143},
    0x80CE0000, kDialog100Controls};

inline constexpr int kPictureBitmapId = kIdPicture + kBitmapIdOffset;  // 1100

// Every control is a visible child, and the shade frames, texts and picture are no tab
// stops, so that Tab visits exactly the four push buttons.
constexpr bool everyControlIsVisibleChild() {
    for (const ControlTemplate& c : kDialog100Controls) {
        if ((c.style & (kWsChild | kWsVisible)) != (kWsChild | kWsVisible)) return false;
    }
    return true;
}
constexpr int tabStopCount() {
    int n = 0;
    for (const ControlTemplate& c : kDialog100Controls) n += (c.style & kWsTabStop) ? 1 : 0;
    return n;
}
static_assert(everyControlIsVisibleChild());
static_assert(tabStopCount() == 4);
static_assert(kDialog100.style ==
              (kWsPopup | kWsCaption | kWsSysMenu | kWsThickFrame | kWsMinimizeBox));

}  // namespace verbalix::detail
