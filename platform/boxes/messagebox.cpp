// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/boxes/messagebox.h"

#include "platform/boxes/placement.h"
#include "platform/boxes/stayabove.h"
#include "platform/runtime/activation.h"
#include "platform/runtime/apptitle.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

QString WithLineFeeds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Runs the box modally; returns the button pressed (the escape button when closed otherwise).
QAbstractButton* Run(QMessageBox& box)
{
    box.setText(WithLineFeeds(box.text()));
    box.setTextFormat(Qt::PlainText);
    const QPointer<QWidget> owner = ActivationRecord::Instance().Current();
    StayAbove(&box, owner);
    ActivationRecord::ModalScope scope(&box);
    CentreOnScreenAtFirstShowing(&box);
    box.exec();
    // The form that had the focus gets it back, as a modal box's owner does; not every window
    // system hands it back by itself.
    if (owner && owner->isVisible())
        owner->activateWindow();
    return box.clickedButton();
}

// The confirmation box up and not yet answered, and its Yes.
QPointer<QMessageBox> confirmBox;
QPointer<QAbstractButton> confirmYes;

} // namespace

void ShowErrorBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    Run(box);
}

bool ShowConfirmBox(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::NoButton);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    confirmBox = &box;
    confirmYes = yes;
    QObject::connect(&box, &QMessageBox::finished, &box, [] { confirmBox = nullptr; });
    const bool answer = Run(box) == yes;
    confirmBox = nullptr;
    return answer;
}

std::optional<bool> AwaitConfirmBoxAnswer()
{
    if (!confirmBox)
        return std::nullopt;
    const QPointer<QMessageBox> box = confirmBox;
    const QPointer<QAbstractButton> yes = confirmYes;
    QEventLoop loop;
    QObject::connect(box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return box && yes && box->clickedButton() == yes;
}

void ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    Run(box);
}

} // namespace platform
