// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/sessionclient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

QByteArray& Address()
{
    // Stays empty unless TakeOverSessionManagement() found an address; XsmpClient then opens no
    // connection.
    static QByteArray address;
    return address;
}

// ICE's default handler ends the process. The connection is dropped instead,
// once IceProcessMessages reports the error.
void IgnoreIoError(IceConn)
{
}

// What XSMP asks every client to tell: how to start it again, and whose it is.
void SetProperties(SmcConn connection)
{
    // The property values below point into these locals, so they must live until SmcSetProperties
    // returns.
    QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    const passwd* user = getpwuid(geteuid());
    // A user id without a passwd entry is reported as an empty name.
    QByteArray userName = user ? QByteArray(user->pw_name) : QByteArray();
    char restartStyle = SmRestartIfRunning;
    SmPropValue programValue{static_cast<int>(program.size()), program.data()};
    SmPropValue userValue{static_cast<int>(userName.size()), userName.data()};
    SmPropValue restartStyleValue{1, &restartStyle};
    SmProp properties[] = {
        {const_cast<char*>(SmProgram), const_cast<char*>(SmARRAY8), 1, &programValue},
        {const_cast<char*>(SmRestartCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue},
        {const_cast<char*>(SmCloneCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue},
        {const_cast<char*>(SmUserID), const_cast<char*>(SmARRAY8), 1, &userValue},
        {const_cast<char*>(SmRestartStyleHint), const_cast<char*>(SmCARD8), 1, &restartStyleValue},
    };
    SmProp* list[std::size(properties)];
    for (std::size_t i = 0; i < std::size(properties); ++i)
        list[i] = &properties[i];
    SmcSetProperties(connection, static_cast<int>(std::size(list)), list);
}

// The client proper, a child of the SessionClient.
class XsmpClient : public QObject {
public:
    XsmpClient(SessionClient::Handlers handlers, QObject* parent);
    ~XsmpClient() override;

private:
    // The library calls plain functions, so these are static and get the object back from the
    // client pointer registered with each callback.
    static void SaveYourself(SmcConn connection, SmPointer client, int saveType, Bool shutdown, int interactStyle,
                             Bool fast);
    static void Interact(SmcConn connection, SmPointer client);
    static void Die(SmcConn connection, SmPointer client);
    static void SaveComplete(SmcConn connection, SmPointer client);
    static void ShutdownCancelled(SmcConn connection, SmPointer client);

    void Ask();
    void Done(bool success);
    void ProcessMessages();
    void Drop();

    SessionClient::Handlers m_handlers;
    // Null when no connection was opened, and again after Drop().
    SmcConn m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    bool m_saving = false; // a SaveYourself not yet answered with SaveYourselfDone
    bool m_interacting = false; // an InteractRequest not yet closed by InteractDone
};

} // namespace

void TakeOverSessionManagement()
{
    Address() = qgetenv("SESSION_MANAGER");
    qunsetenv("SESSION_MANAGER");
}

XsmpClient::XsmpClient(SessionClient::Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
{
    // As Qt's own, on X11 only.
    if (Address().isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Set before the connection is opened, so that an I/O error on it never meets ICE's default
    // handler.
    IceSetIOErrorHandler(IgnoreIoError);
    SmcCallbacks callbacks{};
    callbacks.save_yourself = {SaveYourself, this};
    callbacks.die = {Die, this};
    callbacks.save_complete = {SaveComplete, this};
    callbacks.shutdown_cancelled = {ShutdownCancelled, this};
    char error[256] = "";
    char* id = nullptr;
    // With no previous id given, the program registers as a new client at each start. The mask
    // names the same four callbacks that are filled in above.
    m_connection = SmcOpenConnection(Address().data(), nullptr, SmProtoMajor, SmProtoMinor,
                                     SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask
                                         | SmcShutdownCancelledProcMask,
                                     &callbacks, nullptr, &id, sizeof error, error);
    // The library allocates the id for the caller to free; it is not needed again.
    std::free(id);
    if (!m_connection) {
        qWarning("Session management error: %s", error);
        return;
    }
    SetProperties(m_connection);
    // The library does not watch the connection by itself: the notifier brings its messages into
    // Qt's event loop, and the callbacks then run inside ProcessMessages().
    m_notifier
        = new QSocketNotifier(IceConnectionNumber(SmcGetIceConnection(m_connection)), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &XsmpClient::ProcessMessages);
}

XsmpClient::~XsmpClient()
{
    if (m_connection)
        SmcCloseConnection(m_connection, 0, nullptr);
}

void XsmpClient::ProcessMessages()
{
    if (IceProcessMessages(SmcGetIceConnection(m_connection), nullptr, nullptr) == IceProcessMessagesIOError)
        Drop();
}

void XsmpClient::Drop()
{
    // The notifier goes first, so that it never watches a closed descriptor.
    delete m_notifier;
    m_notifier = nullptr;
    // The other end is gone, so closing must not wait to negotiate the shutdown with it.
    IceSetShutdownNegotiation(SmcGetIceConnection(m_connection), False);
    SmcCloseConnection(m_connection, 0, nullptr);
    m_connection = nullptr;
    // With both flags cleared, an Ask() still queued or waiting for the user ends without sending
    // on the closed connection.
    m_saving = m_interacting = false;
}

// Each request accepted here owes the manager one SaveYourselfDone. It is sent at once for a
// checkpoint or where the user may not be asked; otherwise Interact() and Ask() lead to it later.
void XsmpClient::SaveYourself(SmcConn, SmPointer client, int, Bool shutdown, int interactStyle, Bool)
{
    auto* self = static_cast<XsmpClient*>(client);
    // Asked again before answering: the manager awaits one answer for both.
    if (self->m_saving)
        return;
    self->m_saving = true;
    if (!shutdown) { // a checkpoint: the program keeps nothing
        self->Done(true);
        return;
    }
    // If the manager allows no free interaction, or the request cannot be sent, the program
    // decides below without asking the user.
    if (interactStyle == SmInteractStyleAny && SmcInteractRequest(self->m_connection, SmDialogNormal, Interact, self)) {
        self->m_interacting = true;
        return;
    }
    self->Done(self->m_handlers.mayEnd(false));
}

void XsmpClient::Interact(SmcConn, SmPointer client)
{
    // Asked from the event loop, not from within the library's dispatch.
    auto* self = static_cast<XsmpClient*>(client);
    QMetaObject::invokeMethod(self, &XsmpClient::Ask, Qt::QueuedConnection);
}

void XsmpClient::Ask()
{
    // The shut-down may have been cancelled, or the connection dropped, between the queuing and
    // this call.
    if (!m_interacting)
        return;
    // The handler may run an event loop of its own while the user decides, so messages can arrive
    // and change the state; it is checked afresh afterwards.
    const bool mayEnd = m_handlers.mayEnd(true);
    if (!m_connection || !m_saving)
        return; // dropped, or the shut-down was cancelled, while the user was asked
    if (m_interacting) {
        m_interacting = false;
        // The second argument asks the manager to cancel the shut-down. A refusal thus sends True
        // here and then False through Done(), and the interaction is closed before the save is
        // answered.
        SmcInteractDone(m_connection, !mayEnd);
    }
    Done(mayEnd);
}

void XsmpClient::Done(bool success)
{
    // Cleared so that the next SaveYourself is taken as a new request. Callers make sure the
    // connection is still open.
    m_saving = false;
    SmcSaveYourselfDone(m_connection, success);
}

void XsmpClient::Die(SmcConn, SmPointer client)
{
    auto* self = static_cast<XsmpClient*>(client);
    // No answer is owed any more, and an Ask() still queued returns at once.
    self->m_saving = self->m_interacting = false;
    // Queued, so that the program's handler runs outside the library's dispatch; with self as
    // context, the call is dropped if the client is destroyed first.
    QMetaObject::invokeMethod(
        self, [self] { self->m_handlers.die(); }, Qt::QueuedConnection);
}

// The program holds nothing back during a save, so there is nothing to resume.
void XsmpClient::SaveComplete(SmcConn, SmPointer)
{
}

void XsmpClient::ShutdownCancelled(SmcConn, SmPointer client)
{
    auto* self = static_cast<XsmpClient*>(client);
    // A question still queued is then never put to the user; one already open has its answer
    // discarded, because Done() clears m_saving.
    self->m_interacting = false;
    // A save answered before the cancellation owes nothing more.
    if (self->m_saving)
        self->Done(false);
}

SessionClient::SessionClient(Handlers handlers, QObject* parent)
    : QObject(parent)
{
    // Owned by this object, so the connection is closed when the SessionClient is destroyed.
    new XsmpClient(std::move(handlers), this);
}

} // namespace platform
