// SPDX-License-Identifier: MIT
// Start-up: whether a display can be reached, and the failure report of code 1.
#include <gmock/gmock.h>

#include "app/display_check.h"
#include "app/translator_app.h"
#include "tests/app/scripted_backend.h"

namespace verbalix::detail {
namespace {

using ::testing::ElementsAre;

// Checks what must hold before a main window can exist. One table pairs platform strings and
// display variables with the expected verdict: with no platform set either display will do, a list
// such as "wayland;xcb" passes with ":1" alone, and "offscreen" needs neither. The other tests
// load the bundled pictures, then run the application with a prefix that holds none and read the
// outcome from the scripted backend's log.
TEST(DisplayConfigured, NeedsTheDisplayOfAPlatformThatWillBeTried) {
    const struct {
        const char* platform;
        const char* display;
        const char* wayland;
        bool configured;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},    {"", "", "", false},
        {nullptr, ":0", nullptr, true},        {nullptr, nullptr, "wayland-0", true},
        {"xcb", nullptr, "wayland-0", false},  {"xcb", ":1", nullptr, true},
        {"wayland", ":1", nullptr, false},     {"wayland-egl", nullptr, "wayland-1", true},
        {"wayland;xcb", ":1", nullptr, true},  {"xcb:nograb", nullptr, nullptr, false},
        {"offscreen", nullptr, nullptr, true}, {"vnc:size=800x600", nullptr, nullptr, true},
    };
    // An unset value prints differently from an empty one, which tells the first two rows apart.
    for (const auto& c : cases) {
        EXPECT_EQ(displayConfigured(c.platform, c.display, c.wayland), c.configured)
            << (c.platform ? c.platform : "(unset)") << " " << (c.display ? c.display : "-") << " "
            << (c.wayland ? c.wayland : "-");
    }
}

TEST(BundledResources, PictureAndIconLoad) {
    const std::optional<DialogResources> resources = loadDialogResources(":/verbalix");
    ASSERT_TRUE(resources.has_value());
    // QIcon does not enlarge a pixmap, so an oversized request returns the picture's own size.
    EXPECT_EQ(resources->picture.actualSize(QSize(1000, 1000)), QSize(174, 112));
    EXPECT_TRUE(resources->windowIcon.availableSizes().contains(QSize(32, 32)));
    const QImage icon = resources->windowIcon.pixmap(32, 32).toImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
}

TEST(FailureReport, MissingResourcesShowTheOwnerlessBoxAndEndWithZero) {
    test::ScriptedBackend backend;
    AppOptions options;
    options.resourcePrefix = ":/nothing-bundled-here";
    options.backend = &backend;
    TranslatorApp app(options);
    EXPECT_EQ(app.run(), 0);
    // The entry reads caption, style 16, text; ElementsAre also rejects any further prompt.
    EXPECT_THAT(backend.log, ElementsAre("box Hello! 16 BWCC.DLL not found."));
    EXPECT_FALSE(backend.wrongOwner);  // expectedOwner is null: no owner window
    EXPECT_EQ(app.mainDialog(), nullptr);
}

}  // namespace
}  // namespace verbalix::detail
