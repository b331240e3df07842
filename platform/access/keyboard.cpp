// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/keyboard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>

namespace platform {

namespace {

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

class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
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

    QWidget* m_window;
    bool m_enteringMenuBar = false;
    bool m_altChord = false; // a key has gone down with the Alt now held
};

bool HasWindowKeys(const QWidget* window)
{
    const QObjectList children = window->children();
    return std::any_of(children.begin(), children.end(),
                       [](const QObject* child) { return dynamic_cast<const WindowKeys*>(child) != nullptr; });
}

// The keys that really run a menu-bar item: Alt and its letter, or, where a
// button of the window takes that Alt+letter first, F10 and the letter.
QString MenuBarItemKeys(const QMenuBar* bar, const QAction* item)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
    QKeySequence keys = mnemonic;
    if (!mnemonic.isEmpty() && ButtonWithAccessKey(bar->window(), mnemonic[0].key()))
        keys = QKeySequence(Qt::Key_F10, mnemonic[0].key());
    QStringList all;
    if (!keys.isEmpty())
        all.append(keys.toString(QKeySequence::NativeText));
    if (!item->shortcut().isEmpty())
        all.append(item->shortcut().toString(QKeySequence::NativeText));
    return all.join(QLatin1Char(';'));
}

// A menu-bar item as assistive technology sees it, with the keys that reach it.
class MenuBarItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuBarItemInterface(QMenuBar* bar, QAction* item)
        : m_bar(bar)
        , m_item(item)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    bool isValid() const override { return m_bar && m_item; }
    QObject* object() const override { return m_item; }
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override { }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            return WithoutAccessKeyMark(m_item->text());
        case QAccessible::Accelerator:
            return MenuBarItemKeys(m_bar, m_item);
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_bar->actionGeometry(m_item);
        return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.invisible = !m_bar->isVisible() || !m_item->isVisible();
        state.disabled = !m_item->isEnabled();
        state.focused = m_bar->activeAction() == m_item;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (isValid() && name == pressAction() && m_item->isEnabled())
            m_item->trigger();
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (!isValid() || name != pressAction())
            return {};
        return MenuBarItemKeys(m_bar, m_item).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }

private:
    static QString WithoutAccessKeyMark(const QString& text)
    {
        QString plain;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&') && i + 1 < text.size())
                ++i;
            plain.append(text[i]);
        }
        return plain;
    }

    QPointer<QMenuBar> m_bar;
    QPointer<QAction> m_item;
};

QAccessibleInterface* MenuBarItemFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QAction"))
        return nullptr;
    auto* item = qobject_cast<QAction*>(object);
    if (!item)
        return nullptr;
    const auto owners = item->associatedObjects();
    for (QObject* owner : owners) {
        auto* bar = qobject_cast<QMenuBar*>(owner);
        if (bar && HasWindowKeys(bar->window()))
            return new MenuBarItemInterface(bar, item);
    }
    return nullptr;
}

} // namespace

void InstallWindowKeys(QWidget* window)
{
    static const bool installed = (QAccessible::installFactory(MenuBarItemFactory), true);
    Q_UNUSED(installed);
    new WindowKeys(window);
}

} // namespace platform
