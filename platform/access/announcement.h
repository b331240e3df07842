// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace platform {

// A sentence told to assistive technology without changing what the window
// shows or where the focus is: an accessible notification of the window, with
// the sentence as its name, raised anew each time (announcementevent.h).
// Screen readers speak a notification as it appears; a changed label they
// leave unspoken unless it has the focus.
class Announcement : public QObject {
    Q_OBJECT
public:
    explicit Announcement(QWidget* window);

    void announce(const QString& sentence);
    QString sentence() const { return m_sentence; }
    QWidget* window() const;

private:
    QString m_sentence;
};

} // namespace platform
