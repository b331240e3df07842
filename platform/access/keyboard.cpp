// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/keyboard.h"

#include "platform/access/menubaritems.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>

namespace platform {

QAbstractButton* ButtonWithAccessKey(QWidget* window, Qt::Key key)
{
    const auto buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key)
            return button;
    }
    return nullptr;
}

namespace {

class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now->window() == m_window && !qobject_cast<QMenuBar*>(now))
                m_control = now;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate && watched == m_window) {
            ControlTakesTheKeyboardBack();
            return false;
        }
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::ShortcutOverride && !m_enteringMenuBar && IsAlt(key)) {
            if (key->spontaneous()) {
                m_altChord = false; // Alt goes down
            } else if (m_altChord) {
                event->accept();
                return true;
            }
        } else if (type == QEvent::ShortcutOverride && key->modifiers() & Qt::AltModifier) {
            m_altChord = true;
        }
        if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            if (type != QEvent::KeyPress)
                return false;
            QAction* item = ItemToRun(bar, key);
            if (!item)
                return false;
            // Out of the menu bar first, so that the focus is back in its control when the item's box closes.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &escape);
            item->trigger();
            return true;
        }

        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            if (type == QEvent::KeyPress)
                EnterMenuBar(widget);
            event->accept();
            return true;
        }
        QAbstractButton* button = ButtonFor(key, widget);
        if (!button)
            return false;
        // Accepting the override keeps the menu bar's access key from making the shortcut ambiguous.
        if (type == QEvent::KeyPress)
            button->animateClick();
        event->accept();
        return true;
    }

private:
    // While a screen reader listens, the accessibility bridge holds each key event back and sends a copy
    // once the reader has seen it, interleaved with the keys that come after. A copy of an Alt press that
    // went with another key must not reach the menu bar: it would take the Alt release that ends Alt+C
    // for a lone Alt and open itself. A lone Alt's copy still does, as the menu bar needs.
    static bool IsAlt(const QKeyEvent* key) { return key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta; }

    QAbstractButton* ButtonFor(const QKeyEvent* key, QWidget* focus) const
    {
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool alt = modifiers == Qt::AltModifier;
        const bool plainOnButton = modifiers == Qt::NoModifier && qobject_cast<QAbstractButton*>(focus);
        if (!alt && !plainOnButton)
            return nullptr;
        return ButtonWithAccessKey(m_window, Qt::Key(key->key()));
    }

    // In the menu bar's keyboard mode, an item without a submenu runs on Enter, or at once on its
    // access key when no other item shares it.
    static QAction* ItemToRun(QMenuBar* bar, const QKeyEvent* key)
    {
        if (!bar->hasFocus())
            return nullptr;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        QAction* item = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (modifiers == Qt::NoModifier)
                item = bar->activeAction();
        } else if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            const auto items = bar->actions();
            for (QAction* candidate : items) {
                const QKeySequence mnemonic = QKeySequence::mnemonic(candidate->text());
                if (mnemonic.isEmpty() || mnemonic[0].key() != Qt::Key(key->key()) || !candidate->isVisible()
                    || !candidate->isEnabled())
                    continue;
                if (item)
                    return nullptr; // shared: the menu bar moves between them
                item = candidate;
            }
        }
        if (!item || item->menu() || !item->isEnabled())
            return nullptr;
        return item;
    }

    // The menu bar enters its keyboard mode on a lone Alt press and release.
    void EnterMenuBar(QWidget* focus)
    {
        const QScopedValueRollback entering(m_enteringMenuBar, true);
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &release);
    }

    // The menu bar holds the keyboard only in its keyboard mode, which a window taking the keyboard anew is never
    // in. Qt leaves the focus on it when another window takes the activation meanwhile: a box opened by the close
    // request that comes after the lone Alt a window manager leaves of Alt+F4, taking the F4 for itself. Given
    // before Qt hands the window its focus, so the menu bar never takes it.
    void ControlTakesTheKeyboardBack()
    {
        if (qobject_cast<QMenuBar*>(m_window->focusWidget()) && m_control && m_control->isEnabled()
            && m_control->isVisible())
            m_control->setFocus(Qt::ActiveWindowFocusReason);
    }

    QWidget* m_window;
    QPointer<QWidget> m_control; // the window's control that last had the focus
    bool m_enteringMenuBar = false;
    bool m_altChord = false; // a key has gone down with the Alt now held
};

} // namespace

bool HasWindowKeys(const QWidget* window)
{
    const QObjectList children = window->children();
    return std::any_of(children.begin(), children.end(),
                       [](const QObject* child) { return dynamic_cast<const WindowKeys*>(child) != nullptr; });
}

void InstallWindowKeys(QWidget* window)
{
    TellMenuBarItemKeys();
    new WindowKeys(window);
}

} // namespace platform
