// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "aboutsteps.h"

#include "Unit1.h"
#include "Unit2.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace about {

bool OpenAboutBox()
{
    Main->Info1->trigger();
    if (!QTest::qWaitForWindowActive(AboutBox)) {
        qWarning("the About box did not become active");
        return false;
    }
    // Active does not yet mean focused: callers send keys to whatever holds the focus, so wait up
    // to 5 seconds for OK to have it.
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() == AboutBox->OKButton; }, 5000)) {
        qWarning("the About box's OK button never had the keyboard");
        return false;
    }
    return true;
}

bool DismissAboutBox()
{
    QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
    // Hidden alone is not enough: Main may become active only some events later.
    return QTest::qWaitFor([] { return !AboutBox->isVisible() && Main->isActiveWindow(); }, 5000);
}

} // namespace about
