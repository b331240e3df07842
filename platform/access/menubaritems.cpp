// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/menubaritems.h"

#include "platform/access/accesskeymark.h"
#include "platform/access/keyboard.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>

namespace platform {

namespace {

// The keys that really run a menu-bar item: Alt and its letter, or, where a
// button of the window takes that Alt+letter first, F10 and the letter.
QString MenuBarItemKeys(const QMenuBar* bar, const QAction* item)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
    QKeySequence keys = mnemonic;
    // Asked anew on each call, so the answer follows buttons as they are shown, hidden or
    // disabled. The key alone is taken from the mnemonic, without Alt: an item on Alt+C whose
    // letter a button takes gives F10, then a bare C.
    if (!mnemonic.isEmpty() && ButtonWithAccessKey(bar->window(), mnemonic[0].key()))
        keys = QKeySequence(Qt::Key_F10, mnemonic[0].key());
    QStringList all;
    if (!keys.isEmpty())
        all.append(keys.toString(QKeySequence::NativeText));
    if (!item->shortcut().isEmpty())
        all.append(item->shortcut().toString(QKeySequence::NativeText));
    // With the mnemonic Alt+Q and the shortcut Ctrl+Q this gives "Alt+Q;Ctrl+Q"; with neither it
    // is empty. keyBindingsForAction() splits at the same semicolon.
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
        // Qt finds the action methods below only through this cast.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Both pointers are guarded and either object may go first, so the methods that need both
    // check this before using them.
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
        // The item's rectangle is in the menu bar's coordinates, while an accessible rectangle is
        // in screen coordinates. Moving the corner is enough, as the size stays the same.
        const QRect local = m_bar->actionGeometry(m_item);
        return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        // A hidden menu bar hides its items, though each action may still call itself visible.
        state.invisible = !m_bar->isVisible() || !m_item->isVisible();
        state.disabled = !m_item->isEnabled();
        // An action is no widget and cannot hold the focus itself; the item active in the bar
        // counts as focused.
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
        // An item without keys gives an empty string, which would otherwise split into one empty
        // binding.
        return MenuBarItemKeys(m_bar, m_item).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }

private:
    QPointer<QMenuBar> m_bar;
    QPointer<QAction> m_item;
};

QAccessibleInterface* MenuBarItemFactory(const QString& className, QObject* object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // subclass of QAction gets here too.
    if (className != QLatin1String("QAction"))
        return nullptr;
    auto* item = qobject_cast<QAction*>(object);
    if (!item)
        return nullptr;
    const auto owners = item->associatedObjects();
    // An action can sit in several widgets, such as a menu and a menu bar. The first menu bar
    // whose window has the window keys is taken; an action in none is left to the other factories.
    for (QObject* owner : owners) {
        auto* bar = qobject_cast<QMenuBar*>(owner);
        if (bar && HasWindowKeys(bar->window()))
            return new MenuBarItemInterface(bar, item);
    }
    return nullptr;
}

} // namespace

void TellMenuBarItemKeys()
{
    // Installed once, however many windows ask for it.
    static const bool installed = (QAccessible::installFactory(MenuBarItemFactory), true);
    Q_UNUSED(installed);
}

} // namespace platform
