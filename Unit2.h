// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The About box: shown without a modal loop while the main window is disabled.
#pragma once

#include "ui_Unit2.h"

#include <QDialog>

class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The layout is stored for this text height of the box's font.
    static constexpr int DesignTextHeight = 13;

    void OKButtonClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TAboutBox* AboutBox;
