#include "platform/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace platform {

namespace {

class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* window)
        : QObject(window), m_window(window)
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
    QAbstractButton* ButtonFor(const QKeyEvent* key, QWidget* focus) const
    {
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool alt = modifiers == Qt::AltModifier;
        const bool plainOnButton = modifiers == Qt::NoModifier && qobject_cast<QAbstractButton*>(focus);
        if (!alt && !plainOnButton)
            return nullptr;
        const auto buttons = m_window->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(key->key()))
                return button;
        }
        return nullptr;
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
    void EnterMenuBar(QWidget* focus) const
    {
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &release);
    }

    QWidget* m_window;
};

} // namespace

void InstallWindowKeys(QWidget* window)
{
    new WindowKeys(window);
}

} // namespace platform
