// SPDX-License-Identifier: MIT
// The main dialog as built from its template: controls, geometry, keyboard, ways out.
#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "app/controls/bitmap_button.h"
#include "app/controls/convert_button.h"
#include "app/controls/shade_frame.h"
#include "app/dialog_builder.h"
#include "app/help_window.h"
#include "app/translator_app.h"
#include "resources/dialog_100.h"
#include "tests/app/scripted_backend.h"
#include "verbalix/version.h"

namespace verbalix::detail {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Checks the unit scaling alone, then a live main dialog that the fixture gets from
// TranslatorApp::start(), with a scripted backend in place of the desktop. The tests compare the
// built controls with the rows of kDialog100Controls, then drive the dialog by keys, clicks and
// accessibility queries. Answers for the file dialog are queued in backend.files before the action
// that uses them, and backend.log then shows which boxes were asked for. The window has to be
// active before a test begins, since the focus and key tests depend on it.
struct UnitCase {
    DialogRect units;
    DialogBaseUnits base;
    QRect pixels;
};

// x * base.x / 4 and y * base.y / 8, each rounded, halves away from zero.
TEST(DialogUnits, ScaleByTheFontMetrics) {
    // The five rows cover exact results, values just above and below a whole pixel, and halves. In
    // the third, y is 69 * 13 / 8 = 112.125 and gives 112, while x is 115 * 6 / 4 = 172.5 and
    // gives 173.
    const UnitCase cases[] = {
        {{17, 16, 32, 20}, {8, 16}, QRect(34, 32, 64, 40)},      // the old screen's font
        {{17, 16, 32, 20}, {7, 15}, QRect(30, 30, 56, 38)},      // 29.75, 30, 56, 37.5
        {{115, 69, 88, 56}, {6, 13}, QRect(173, 112, 132, 91)},  // 172.5, 112.1, 132, 91
        {{0, 0, 1, 1}, {2, 4}, QRect(0, 0, 1, 1)},               // 0.5 rounds up
        {{221, 143, 0, 0}, {9, 18}, QRect(497, 322, 0, 0)},      // 497.25, 321.75
    };
    for (const UnitCase& c : cases) {
        EXPECT_EQ(dialogUnitsToPixels(c.units, c.base), c.pixels)
            << c.units.x << "," << c.units.y << " at " << c.base.x << "x" << c.base.y;
    }
    // The table has no negative values. Here -5 * 3 / 2 is -7.5, which must go to -8; plain
    // integer division would give -7.
    EXPECT_EQ(mulDiv(-5, 3, 2), -8);
}

class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the app is built, because the constructor is handed these options.
        options.backend = &backend;
        app = std::make_unique<TranslatorApp>(options);
        // A fatal failure in SetUp skips the test body, so no test goes on with a dialog that was
        // not started.
        ASSERT_EQ(app->start(), 0);
        dialog = app->mainDialog();
        // Possible only now: the dialog does not exist before start().
        backend.expectedOwner = dialog;
        dialog->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the keyboard tests
        // send their keys to that widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // An id alone is not enough to find a control: 9 is both the Help button and a shade frame.
    QWidget* widget(int id, ControlKind kind) { return dialog->control(id, kind); }

    // Declared before app, so that it is destroyed after it; the options hold a pointer to this
    // object.
    test::ScriptedBackend backend;
    AppOptions options;
    std::unique_ptr<TranslatorApp> app;
    // Not owned. It belongs to the current app and must be fetched again whenever app is replaced.
    MainDialog* dialog = nullptr;
};

TEST_F(MainDialogTest, HasTheTemplatesControlsInOrderAtTheirScaledPlaces) {
    EXPECT_EQ(dialog->windowTitle(), "Verbalix Translator");
    // The expected places come from the font the dialog really has, so the test holds on a machine
    // with other fonts. With base units of 8 x 16, for example, the dialog would be 442 x 286
    // pixels.
    const DialogBaseUnits base = dialogBaseUnits(dialog->font());
    EXPECT_EQ(dialog->size(), dialogUnitsToPixels({0, 0, 221, 143}, base).size());
    EXPECT_FALSE(dialog->windowIcon().isNull());

    const auto& built = dialog->controls();
    // Has to stop the test on a mismatch, as the loop uses one index for both lists.
    ASSERT_EQ(built.size(), kDialog100Controls.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        const ControlTemplate& row = kDialog100Controls[i];
        QWidget* w = built[i].widget;
        SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(row.id));
        // Compares addresses: a built control refers to its row in the template table itself, not
        // to a copy.
        EXPECT_EQ(built[i].item, &row);
        EXPECT_EQ(w->parentWidget(), dialog);
        EXPECT_TRUE(w->isVisible());
        const QRect expected = dialogUnitsToPixels(row.rect, base);
        EXPECT_EQ(w->pos(), expected.topLeft());
        // Only the height is checked for every kind. The width is left to the cases below, since a
        // static text may be wider than its box.
        EXPECT_EQ(w->height(), expected.height());
        switch (row.kind) {
            case ControlKind::pushButton:
                ASSERT_NE(qobject_cast<QPushButton*>(w), nullptr);
                // For ids 6 and 7 the row's text is empty, so this also requires that the builder
                // puts no label on them.
                EXPECT_EQ(static_cast<QPushButton*>(w)->text().toStdString(), row.text);
                EXPECT_EQ(w->width(), expected.width());
                break;
            case ControlKind::staticText:
                ASSERT_NE(qobject_cast<QLabel*>(w), nullptr);
                EXPECT_EQ(static_cast<QLabel*>(w)->text().toStdString(), row.text);
                // At least its box, and never cut: its whole text fits (in a font made
                // smaller when the box is too narrow for it).
                EXPECT_GE(w->width(), expected.width());
                // A label that was widened must still end inside the dialog.
                EXPECT_LE(w->x() + w->width(), dialog->width());
                EXPECT_GE(w->width(),
                          w->fontMetrics().horizontalAdvance(static_cast<QLabel*>(w)->text()));
                // Limits how far a label's font may shrink to fit: with a 10 point dialog font, to
                // no less than 8.5 points.
                EXPECT_GE(w->font().pointSizeF(), dialog->font().pointSizeF() * 0.85);
                break;
            case ControlKind::shadeFrame:
                EXPECT_NE(dynamic_cast<ShadeFrame*>(w), nullptr);
                EXPECT_EQ(w->width(), expected.width());
                // Frame 10 encloses both Help and Exit in the template and comes after them, so it
                // must let the mouse through to them.
                EXPECT_TRUE(w->testAttribute(Qt::WA_TransparentForMouseEvents));
                break;
            case ControlKind::bitmapButton:
                EXPECT_NE(dynamic_cast<BitmapButton*>(w), nullptr);
                EXPECT_EQ(w->width(), expected.width());
                break;
        }
    }
    // The texts that the template gives.
    auto* help = static_cast<QPushButton*>(widget(kIdHelp, ControlKind::pushButton));
    auto* exit = static_cast<QPushButton*>(widget(kIdExit, ControlKind::pushButton));
    EXPECT_EQ(help->text(), "Help");
    EXPECT_EQ(exit->text(), "Exit");
    // Reached by its index, the last row, because three static texts share kNoId.
    EXPECT_EQ(static_cast<QLabel*>(built[10].widget)->text(),
              "v" + QString::fromUtf8(kShortVersion.data(),
                                      static_cast<qsizetype>(kShortVersion.size())));
}

TEST_F(MainDialogTest, ConvertButtonsHaveFacesTooltipsAndNamesButNoText) {
    const struct {
        int id;
        ConvertFace face;
        const char* what;
    } cases[] = {
        {kIdOldFashioned, ConvertFace::oldFashioned, "Convert text to old-fashioned style"},
        {kIdModern, ConvertFace::modern, "Convert text to modern (politically correct) style"},
    };
    for (const auto& c : cases) {
        auto* button = dynamic_cast<ConvertButton*>(widget(c.id, ControlKind::pushButton));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->face(), c.face);
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_EQ(button->toolTip(), c.what);
        EXPECT_EQ(button->accessibleName(), c.what);
        // The face is drawn: the button's picture is not just its bare bevel.
        const QImage drawn = button->grab().toImage();
        QPushButton bare;
        // QImage counts images of different sizes as unequal, so the bare button needs the same
        // size for the comparison to say something about the face.
        bare.resize(button->size());
        EXPECT_NE(drawn, bare.grab().toImage());
    }
}

// As assistive technology reads the dialog: every control it finds there has a name and a
// role that says what it is, and the picture-only buttons are named by their labels.
TEST_F(MainDialogTest, EveryControlHasAnAccessibleNameAndRole) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), "Verbalix Translator");

    // The picture is expected as a graphic and not as a button, which fits that clicking it does
    // nothing.
    const std::map<ControlKind, QAccessible::Role> roles = {
        {ControlKind::pushButton, QAccessible::PushButton},
        {ControlKind::staticText, QAccessible::StaticText},
        {ControlKind::shadeFrame, QAccessible::Grouping},
        {ControlKind::bitmapButton, QAccessible::Graphic},
    };
    // A set, so that a control met twice counts once. Its final size then proves that every
    // control was reached.
    std::set<QWidget*> reached;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        // Null when the child is no widget; the search below then finds no row and the assertion
        // after it fails.
        auto* widget = qobject_cast<QWidget*>(child->object());
        const auto& built = dialog->controls();
        const auto row = std::find_if(built.begin(), built.end(), [widget](const BuiltControl& c) {
            return c.widget == widget;
        });
        ASSERT_NE(row, built.end()) << "a child that is no control of the template";
        // Must stay after the assertion, since it dereferences the row that was found.
        SCOPED_TRACE("control id " + std::to_string(row->item->id));
        EXPECT_EQ(child->role(), roles.at(row->item->kind));
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty());
        reached.insert(widget);
    }
    EXPECT_EQ(reached.size(), dialog->controls().size());

    const struct {
        int id;
        std::string_view name;
    } convert[] = {{kIdOldFashioned, kOldFashionedLabel}, {kIdModern, kModernLabel}};
    for (const auto& c : convert) {
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(widget(c.id, ControlKind::pushButton));
        EXPECT_EQ(button->text(QAccessible::Name).toStdString(), c.name);
        EXPECT_TRUE(button->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
}

TEST_F(MainDialogTest, TabVisitsTheFourButtonsInTemplateOrder) {
    // Template order is 6, 7, 9, 8: Help comes before Exit although its id is higher.
    QWidget* b6 = widget(6, ControlKind::pushButton);
    QWidget* b7 = widget(7, ControlKind::pushButton);
    QWidget* b9 = widget(9, ControlKind::pushButton);
    QWidget* b8 = widget(8, ControlKind::pushButton);
    EXPECT_EQ(QApplication::focusWidget(), b6);
    std::vector<QWidget*> visited;
    for (int i = 0; i < 4; ++i) {
        // The focused widget is asked for anew each time, as every Tab moves it. The fourth press
        // wraps around to the first button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_THAT(visited, ElementsAre(b7, b9, b8, b6));
    EXPECT_EQ(widget(kIdPicture, ControlKind::bitmapButton)->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainDialogTest, EnterOnAFreshDialogStartsTheOldFashionedJob) {
    // Comes from the low bit of style 0x50010001 in the template, kBsDefPushButton; button 7 has
    // the same style without it.
    EXPECT_TRUE(static_cast<QPushButton*>(widget(6, ControlKind::pushButton))->isDefault());
    backend.files.push_back({});  // cancel the file dialog
    QTest::keyClick(dialog, Qt::Key_Return);
    // The job has already run when keyClick returns, and a cancelled file dialog ends it, so
    // nothing else is logged.
    ASSERT_EQ(backend.log.size(), 1u);
    EXPECT_THAT(backend.log[0], StartsWith("file Select Ascii text file to translate"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(MainDialogTest, ThePictureDoesNothing) {
    QWidget* picture = widget(kIdPicture, ControlKind::bitmapButton);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_THAT(backend.log, IsEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->helpWindow(), nullptr);
}

TEST_F(MainDialogTest, HelpIsReachedThroughItsShadeFrame) {
    // Frame 10 lies over Help in the template; the click must still reach the button.
    QWidget* help = widget(kIdHelp, ControlKind::pushButton);
    // Sent to the native window and not to the button, so that Qt itself finds the widget under
    // the point. A click given directly to the button would pass even if the frame blocked it. The
    // button's geometry is relative to the dialog, so its centre serves as the window position.
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, help->geometry().center());
    ASSERT_NE(dialog->helpWindow(), nullptr);
    EXPECT_TRUE(dialog->helpWindow()->isVisible());
    EXPECT_THAT(backend.log, IsEmpty());  // help shows no box of its own
}

// Exit, Close and Escape each end the event loop with status 0, also after a job.
TEST_F(MainDialogTest, EveryWayOutEndsTheProgramWithStatusZero) {
    const std::function<void(MainDialog*)> ways[] = {
        [](MainDialog* d) {
            QTest::mouseClick(d->control(kIdExit, ControlKind::pushButton), Qt::LeftButton);
        },
        [](MainDialog* d) { d->close(); },
        [](MainDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
    };
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE("way " + std::to_string(i));
        // The first round uses the app from SetUp. Later rounds need a new one, since the previous
        // dialog has been closed; the new app is built before the assignment destroys the old one.
        if (i > 0) {
            app = std::make_unique<TranslatorApp>(options);
            ASSERT_EQ(app->start(), 0);
            dialog = app->mainDialog();
            backend.expectedOwner = dialog;
        }
        backend.files.push_back({});
        dialog->command(kIdOldFashioned);  // a (cancelled) job first
        // A zero timer fires only once the event loop runs, so the way out is taken inside exec().
        // Quitting before exec() would have no effect on it.
        QTimer::singleShot(0, dialog, [this, &ways, i] { ways[i](dialog); });
        QTimer hang;  // a dialog that does not end fails instead of hanging
        hang.setSingleShot(true);
        // Status 99 cannot be mistaken for the expected 0. The timer is local to the round, so it
        // never fires in a later one.
        QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        hang.start(10000);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(dialog->isVisible());
    }
}

}  // namespace
}  // namespace verbalix::detail
