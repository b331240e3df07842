// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/announcement.h"

#include "platform/access/announcementevent.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Stands for an announcement in Qt's accessibility tree as a childless notification under its
// window. The first Announcement constructed installs the factory, which wraps such an object when
// Qt asks for its interface. announce() then stores the sentence and raises the platform's event,
// and the interface reads that stored sentence back as its name. It holds the announcement by a
// guarded pointer, so it turns invalid and answers empty once the object is gone.
class AnnouncementInterface : public QAccessibleInterface {
public:
    explicit AnnouncementInterface(Announcement* announcement)
        : m_announcement(announcement)
    {
    }

    bool isValid() const override { return m_announcement && m_announcement->window(); }
    QObject* object() const override { return m_announcement; }
    QWindow* window() const override { return isValid() ? m_announcement->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return isValid() ? QAccessible::queryAccessibleInterface(m_announcement->window()) : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text kind) const override
    {
        return isValid() && kind == QAccessible::Name ? m_announcement->sentence() : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    // Nothing on screen: no place to point at or to review.
    QRect rect() const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Invisible until the first sentence is set, and again after an empty one.
        state.invisible = !isValid() || m_announcement->sentence().isEmpty();
        return state;
    }

private:
    QPointer<Announcement> m_announcement;
};

QAccessibleInterface* AnnouncementFactory(const QString& className, QObject* object)
{
    // Null leaves the object to the other factories.
    if (className != QLatin1String(Announcement::staticMetaObject.className()))
        return nullptr;
    auto* announcement = qobject_cast<Announcement*>(object);
    return announcement ? new AnnouncementInterface(announcement) : nullptr;
}

} // namespace

Announcement::Announcement(QWidget* window)
    : QObject(window)
{
    // The static's initialiser runs once, so further announcements do not install the factory
    // again.
    static const bool installed = (QAccessible::installFactory(AnnouncementFactory), true);
    Q_UNUSED(installed);
}

QWidget* Announcement::window() const
{
    // The cast holds because the constructor takes only a QWidget as parent.
    return static_cast<QWidget*>(parent());
}

void Announcement::announce(const QString& sentence)
{
    // Stored before the event, since a listener may ask for the name while the event is being
    // raised.
    m_sentence = sentence;
    RaiseAnnouncement(this, sentence);
}

} // namespace platform
