// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

namespace app {

// The desktop style with the program's platform defaults: hints appear after
// 500 ms, and Alt (or F10) takes the keyboard to the menu bar. The icon of the
// menu bar's overflow button is read only when that button is first drawn:
// every menu bar asks for it, and reading it loads every image-format plugin.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace app
