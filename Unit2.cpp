// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "Unit2.h"

#include "Unit1.h"
#include "platform/access/accessibledialog.h"
#include "platform/access/contrast.h"
#include "platform/access/formcolours.h"
#include "platform/access/systemcolours.h"
#include "platform/boxes/placement.h"
#include "platform/boxes/stayabove.h"
#include "platform/runtime/activation.h"
#include "platform/runtime/formenabling.h"
#include "platform/runtime/formscale.h"
#include "platform/runtime/guard.h"
#include "platform/shape/redraw.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    AboutBox = this;
    platform::ReadAsMessageBox(staticMetaObject); // before anything can ask for its interface
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    // The window system keeps it in front and takes no close request to the main window while it is up.
    setWindowModality(Qt::ApplicationModal);

    // Pixel heights cannot be stored with the form, only points.
    QFont formFont = font();
    formFont.setPixelSize(11);
    setFont(formFont);
    const auto labels = Panel1->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        QFont labelFont = label->font();
        labelFont.setPixelSize(13);
        label->setFont(labelFont);
    }
    // Anew whenever the system's colours change: the box's own, or the system's under high contrast.
    platform::FollowSystemColours(this, [this, labels] {
        platform::Recolour(this, QColor(platform::FormBackground));
        for (QLabel* label : labels) {
            platform::Recolour(label);
            platform::KeepTextReadable(label, QPalette::WindowText, QPalette::Window); // on the form's own colour
        }
    });
    platform::ScaleForm(this, DesignTextHeight);
    for (QLabel* label : labels) {
        if (label != ProgramIcon && !label->wordWrap())
            label->adjustSize();
    }

    platform::OnEvent(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(OKButton); });
    platform::ActivationRecord::Instance().RegisterForm(this, nullptr);
    platform::CentreOnScreenAtFirstShowing(this);
    platform::RedrawWholeOnceMoreWhenShown(this);
}

void TAboutBox::OKButtonClick(QObject*)
{
    // Enabled first: only an enabled window can take the activation back.
    platform::SetFormEnabled(Main, true);
    setAttribute(Qt::WA_Moved); // shown again where it was dismissed
    hide();
    Main->raise();
    Main->activateWindow();
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Decoded at first showing: reading the file loads every image-format plugin, which start-up need not wait for.
    if (ProgramIcon->pixmap().isNull())
        ProgramIcon->setPixmap(QPixmap(QStringLiteral(":/pictures/about.png")));
    // It belongs to the main window, as a platform dialog does: kept above it, minimised and brought back with
    // it. Not its child widget, which disabling the main window would disable too.
    platform::StayAbove(this, Main);
    QDialog::showEvent(event);
}

void TAboutBox::closeEvent(QCloseEvent* event)
{
    platform::Guarded(this, [this] { OKButtonClick(this); });
    // Taken, though it has hidden already: a close refused would stop the program from quitting with it.
    event->accept();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
