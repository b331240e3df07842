// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Which form of the program last took the keyboard focus. A form's
// activation runs only when the focus enters it while the record names
// another form or none; a modal box holds the record while it is open, so
// closing one, switching applications or restoring a minimised window does
// not count as an activation.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

class ActivationRecord : public QObject {
    Q_OBJECT
public:
    static ActivationRecord& Instance();

    // The handler runs, guarded, from the event loop after the focus arrived.
    void RegisterForm(QWidget* form, std::function<void()> onActivate);
    QWidget* Current() const { return m_current; }

    // A form shown as the active window takes the record at once, without
    // waiting for the window system to hand it the focus.
    void Activate(QWidget* form);

    // Held by a modal box for as long as it is open.
    class ModalScope {
    public:
        explicit ModalScope(QWidget* box);
        ~ModalScope();
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        QPointer<QWidget> m_saved;
    };

private:
    ActivationRecord();
    void FocusChanged(QWidget* now);

    QPointer<QWidget> m_current;
    int m_modalDepth = 0; // boxes open: no form can take the focus meanwhile
    QList<QPair<QPointer<QWidget>, std::function<void()>>> m_forms;
};

} // namespace platform
